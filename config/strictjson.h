// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qx40 {

// What Qt's JSON parser lets through and a strict reader refuses, in a document that parser has
// taken: a key given twice in one object (Qt keeps the last, so a hand-made file would quietly
// lose a value) and a control character or NUL standing raw in a text, where JSON requires it
// escaped.
struct JsonLaxity
{
    enum class Kind { DuplicateKey, RawControl };
    Kind kind;
    QString place;  // as a JSON path: "items[12].tokens[3]", "baud_rate"
    QString reason; // what is wrong, without the place
};
std::optional<JsonLaxity> findJsonLaxity(const QByteArray &document);

} // namespace qx40

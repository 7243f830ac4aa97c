// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actiontable.h"

#include <QByteArray>
#include <QString>

namespace qx40 {

// The whole configuration as text: the startup condition, then each item's name and display
// text. Lines end with CR LF; the text is Latin-1, one byte per character.
QByteArray composeSummary(const ActionTable &table, const QString &startupConditionText);

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qx40 {

struct ReplacementFailure
{
    // Whether the new file could not be made at all, or not written and put in place.
    enum class Stage { Create, Write };
    // The system's refusal, or what the save refused, for texts/ to word.
    enum class Why {
        System,
        NameNotUtf8, // it would be written under another name
        Link,
        NotPlainFile,
        PermissionsUnreadable, // those of the file it would replace
        OwnerNotKept,
        PermissionsNotKept,
    };
    Stage stage = Stage::Create;
    Why why = Why::System;
    // The system's own words; empty for a refusal that has none.
    QString systemReason;
};

// Replaces the file at path with data, whole or not at all. The new file is written beside it
// under a temporary name, given the mode, owner and group of the file it replaces (a new file
// gets the mode the umask allows), synced and renamed onto path. The rename replaces whatever
// is at path and never writes through it: a link swapped in at any moment is replaced, not
// followed. A link, or anything but a plain file, already at path is refused.
std::optional<ReplacementFailure> replaceFile(const QString &path, const QByteArray &data);

} // namespace qx40

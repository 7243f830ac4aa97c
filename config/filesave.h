// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/filereplacement.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qx40 {

// The failure numbers of a save: the file could not be made, or not written and put in place.
inline constexpr int kCannotCreate = 20;
inline constexpr int kCannotWrite = 21;

// A save that failed, for texts/ to word: the file as the user reads it, and why.
struct SaveFailure
{
    QString path;
    ReplacementFailure failure;

    int number() const
    {
        return failure.stage == ReplacementFailure::Stage::Create ? kCannotCreate : kCannotWrite;
    }
};

// Saves data at path as the window saves a configuration: whole or not at all, keeping the
// replaced file's mode, owner and group, never through a link, never under a name that is not
// UTF-8 (it would be written under another).
std::optional<SaveFailure> saveFileData(const QString &path, const QByteArray &data);

} // namespace qx40

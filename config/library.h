// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qx40 {

// The library folder: "patternConfigs" in the current working directory, with a trailing
// separator.
QString libraryFolderPath();
// The path of the configuration named name.
QString configurationPath(const QString &name);

// A file name is listed when ".qxc" first occurs at its end (case-sensitive).
bool isListedFileName(const QString &fileName);

// Ascending by character code; the given list is left as it was.
QStringList sortCollection(const QStringList &names);

// Why the library folder gave no listing; texts/ words it.
struct FolderFailure
{
    enum class Kind { CannotCreate, CannotRead };
    Kind kind = Kind::CannotRead;
    QString folder; // as the user reads it
};

struct Listing
{
    QStringList names; // configuration names, sorted, without ".qxc"
    // Configuration files left out of names because their names are not valid UTF-8: such a
    // file can be read, but Qt's save would write it under another name (config/localbytes.h,
    // Document::saveFile). Always 0 on Windows, whose file names are UTF-16.
    int unlistedNames = 0;
    std::optional<FolderFailure> failure;
};
// Creates the folder when missing and lists its configurations.
Listing listConfigurations();

// Why a typed name cannot be saved in the library, for texts/ to word.
struct NameRefusal
{
    // It would leave the folder, or holds control characters.
    enum class Kind { LeavesFolder, ControlCharacter };
    Kind kind = Kind::LeavesFolder;
    QString name;
};
// Nothing for a name that may be saved.
std::optional<NameRefusal> nameRefusal(const QString &name);

} // namespace qx40

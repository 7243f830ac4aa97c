// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/failure.h"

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

struct Listing
{
    QStringList names; // configuration names, sorted, without ".qxc"
    // Configuration files left out of names because their names are not valid UTF-8: such a
    // file can be read, but Qt's save would write it under another name (config/localbytes.h,
    // Document::saveFile). Always 0 on Windows, whose file names are UTF-16.
    int unlistedNames = 0;
    std::optional<Failure> failure; // the folder could not be created or read
};
// Creates the folder when missing and lists its configurations.
Listing listConfigurations();

// Why a typed name cannot be saved in the library (it would leave the folder, or holds control
// characters), or nothing.
std::optional<Failure> nameRefusal(const QString &name);

} // namespace qx40

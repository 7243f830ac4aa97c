// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"

#include <QString>
#include <QStringList>

namespace qx40::cli {

struct ConfigInput
{
    int status = 0; // an ExitStatus
    Configuration configuration;
    bool olderLayout = false;
    // The reader's messages as the window shows them, in order: a compatibility notice, then
    // why the file did not read, if it did not.
    QStringList windowTexts;
    // The same for standard error: every line of each after "qx40-cli: FILE: ".
    QStringList messages;
};

// Reads FILE with the program's reader and leaves the file as it is: an older-layout file is
// rewritten only when the caller asks for it.
ConfigInput readConfigFile(const QString &path);

} // namespace qx40::cli

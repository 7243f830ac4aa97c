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
    // The SHA-256 of the bytes read, in lower-case hex; empty when none could be read.
    QString sha256;
    // The reader's messages as the window shows them, in order: a compatibility notice, then
    // why the file did not read, if it did not.
    QStringList windowTexts;
    // The same for standard error: every line of each after "qx40-cli: FILE: ".
    QStringList messages;
};

// Reads FILE with the program's reader and leaves the file as it is: an older-layout file is
// rewritten only when the caller asks for it.
ConfigInput readConfigFile(const QString &path);

// The configuration's two forms: the window's file and its JSON.
enum class ConfigForm { File, Json };

// By the name's ending: .json is JSON, any other name a configuration file.
ConfigForm formOfName(const QString &path);

// A configuration in either form: by the name's ending, or for "-" standard input, whose form is
// told by its first character other than a blank ({ for JSON). A JSON that is refused says where
// and why after "qx40-cli: FILE: ".
struct FormInput
{
    ConfigForm form = ConfigForm::File;
    ConfigInput input;
};
FormInput readConfigInput(const QString &path);

// How a path is named in messages: standard input for "-".
QString shownName(const QString &path);

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "configinput.h"

#include "config/configfile.h"
#include "config/configfilebytes.h"
#include "exitstatus.h"
#include "messages.h"
#include "texts/usertexts.h"

namespace qx40::cli {

ConfigInput readConfigFile(const QString &path)
{
    ConfigInput input;
    const FileBytes bytes = readConfigurationBytes(path);
    if (bytes.status != FileBytes::Status::Ok) {
        // The window's words for a missing file, else the system's reason.
        input.status = kFileUnreadable;
        input.windowTexts << bytes.reason;
        input.messages = fileMessages(path, input.windowTexts);
        return input;
    }

    ReadOutcome read = readConfiguration(bytes.data);
    input.windowTexts = readMessages(read);
    input.messages = fileMessages(path, input.windowTexts);
    switch (read.status) {
    case ReadOutcome::Status::Ok:
        input.status = kSuccess;
        input.configuration = std::move(read.configuration);
        input.olderLayout = read.olderLayout;
        break;
    case ReadOutcome::Status::NotProper:
        input.status = kNotAConfiguration;
        break;
    case ReadOutcome::Status::Failed:
        input.status = kReadFailure;
        break;
    }
    return input;
}

} // namespace qx40::cli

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
    // The reader's messages, in order: a compatibility notice, then the failure, if any.
    QStringList messages;
};

// Reads FILE with the program's reader and leaves the file as it is: an older-layout file is
// rewritten only when the caller asks for it.
ConfigInput readConfigFile(const QString &path);

} // namespace qx40::cli

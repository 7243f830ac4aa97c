#include "configinput.h"

#include "config/configfile.h"
#include "config/configfilebytes.h"
#include "exitstatus.h"
#include "texts/usertexts.h"

namespace qx40::cli {

ConfigInput readConfigFile(const QString &path)
{
    ConfigInput input;
    const FileBytes bytes = readConfigurationBytes(path);
    switch (bytes.status) {
    case FileBytes::Status::Ok:
        break;
    case FileBytes::Status::Missing:
        input.status = kFileUnreadable;
        input.messages << bytes.reason;
        return input;
    case FileBytes::Status::CannotOpen:
        input.status = kFileUnreadable;
        input.messages << QStringLiteral("Cannot open: %1").arg(bytes.reason);
        return input;
    case FileBytes::Status::CannotRead:
        input.status = kFileUnreadable;
        input.messages << QStringLiteral("Cannot read: %1").arg(bytes.reason);
        return input;
    }

    ReadOutcome read = readConfiguration(bytes.data);
    input.messages = readMessages(read);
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

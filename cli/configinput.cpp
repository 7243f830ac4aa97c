#include "configinput.h"

#include "config/configfile.h"
#include "exitstatus.h"
#include "ui/texts/usertexts.h"

#include <QFile>
#include <QFileInfo>

namespace qx40::cli {

ConfigInput readConfigFile(const QString &path)
{
    ConfigInput input;
    const QFileInfo info(path);
    if (!info.exists()) {
        input.status = kFileUnreadable;
        input.messages << QStringLiteral("file does not exists");
        return input;
    }
    QFile file(path);
    // Only regular files: a pipe or a device would never end.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        input.status = kFileUnreadable;
        input.messages << QStringLiteral("Cannot open: %1")
                              .arg(info.isFile() ? file.errorString()
                                                 : QStringLiteral("not a readable file"));
        return input;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        input.status = kFileUnreadable;
        input.messages << QStringLiteral("Cannot read: %1").arg(file.errorString());
        return input;
    }

    ReadOutcome read = readConfiguration(data);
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

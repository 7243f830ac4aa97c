#include "config/configfilebytes.h"

#include "config/configfile.h"

#include <QFile>
#include <QFileInfo>

namespace qx40 {

namespace {
FileBytes unread(FileBytes::Status status, const QString &reason)
{
    FileBytes bytes;
    bytes.status = status;
    bytes.reason = reason;
    return bytes;
}
} // namespace

FileBytes readConfigurationBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return unread(FileBytes::Status::Missing, QStringLiteral("file does not exists"));
    // Only regular files: a pipe or a device would never end.
    if (!info.isFile())
        return unread(FileBytes::Status::CannotOpen, QStringLiteral("not a readable file"));
    const qint64 largest = largestConfigurationFile();
    const QString tooLarge =
        QStringLiteral("it is larger than any configuration file (%1 bytes at most)").arg(largest);
    if (info.size() > largest)
        return unread(FileBytes::Status::CannotOpen, tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unread(FileBytes::Status::CannotOpen, file.errorString());
    // Bounded even where the size is not known in advance (files that report size 0).
    FileBytes bytes;
    bytes.data = file.read(largest + 1);
    if (file.error() != QFileDevice::NoError)
        return unread(FileBytes::Status::CannotRead, file.errorString());
    if (bytes.data.size() > largest)
        return unread(FileBytes::Status::CannotOpen, tooLarge);
    return bytes;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfilebytes.h"

#include "config/configfile.h"
#include "config/localbytes.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qx40 {

namespace {
FileBytes unread(FileBytes::Status status, const QString &systemReason = QString())
{
    FileBytes bytes;
    bytes.status = status;
    bytes.systemReason = systemReason;
    return bytes;
}

FileBytes missing()
{
    return unread(FileBytes::Status::Missing);
}

FileBytes notReadable()
{
    return unread(FileBytes::Status::NotAFile);
}

FileBytes tooLarge(qint64 largest)
{
    FileBytes bytes = unread(FileBytes::Status::TooLarge);
    bytes.largest = largest;
    return bytes;
}

// Opens a regular file at path for reading; anything else is refused before it is opened: a
// pipe or a device would never end, and opening a serial device moves its lines.
FileBytes open(const QString &path, QFile &file)
{
#ifdef Q_OS_UNIX
    // By the name's own bytes, which Qt's file classes cannot all take.
    const QByteArray name = toLocalBytes(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR
                   ? missing()
                   : unread(FileBytes::Status::CannotOpen, qt_error_string(error));
    }
    if (!S_ISREG(status.st_mode))
        return notReadable();
    // Non-blocking, in case a pipe has taken the file's place since.
    const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (handle < 0)
        return unread(FileBytes::Status::CannotOpen, qt_error_string(errno));
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return notReadable();
    }
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return unread(FileBytes::Status::CannotOpen, file.errorString());
    }
#else
    const QFileInfo info(path);
    if (!info.exists())
        return missing();
    if (!info.isFile())
        return notReadable();
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return unread(FileBytes::Status::CannotOpen, file.errorString());
#endif
    return FileBytes();
}
// Bounded even where the size is not known in advance (files that report size 0, pipes).
FileBytes readUpTo(QFile &file, qint64 largest)
{
    if (file.size() > largest)
        return tooLarge(largest);
    FileBytes bytes;
    for (;;) {
        const QByteArray chunk = file.read(largest + 1 - bytes.data.size());
        if (file.error() != QFileDevice::NoError)
            return unread(FileBytes::Status::CannotRead, file.errorString());
        if (chunk.isEmpty())
            break;
        bytes.data += chunk;
        if (bytes.data.size() > largest)
            return tooLarge(largest);
    }
    return bytes;
}

} // namespace

FileBytes readConfigurationBytes(const QString &path, qint64 largest)
{
    QFile file;
    if (FileBytes opened = open(path, file); opened.status != FileBytes::Status::Ok)
        return opened;
    return readUpTo(file, largest);
}

FileBytes readConfigurationBytes(const QString &path)
{
    return readConfigurationBytes(path, largestConfigurationFile());
}

FileBytes readStandardInput(qint64 largest)
{
    QFile file;
    if (!file.open(stdin, QIODevice::ReadOnly))
        return unread(FileBytes::Status::CannotOpen, file.errorString());
    return readUpTo(file, largest);
}

} // namespace qx40

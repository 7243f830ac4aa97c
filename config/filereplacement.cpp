// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/filereplacement.h"

#include "config/localbytes.h"

#include <QFileInfo>
#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <QTemporaryFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace qx40 {

namespace {

QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

using Why = ReplacementFailure::Why;

ReplacementFailure createFailure(const QString &systemReason, Why why = Why::System)
{
    return {ReplacementFailure::Stage::Create, why, systemReason};
}

ReplacementFailure writeFailure(const QString &systemReason)
{
    return {ReplacementFailure::Stage::Write, Why::System, systemReason};
}

#ifdef Q_OS_UNIX

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives the new file the mode, owner and group of the one at path, looked at without following
// a link. Refuses rather than hand another user's file to this one.
std::optional<ReplacementFailure> keepAttributes(const QString &path, int handle)
{
    struct stat original = {};
    if (::lstat(toLocalBytes(path).constData(), &original) != 0) {
        if (errno != ENOENT)
            return createFailure(systemReason(errno), Why::PermissionsUnreadable);
        if (::fchmod(handle, 0666 & ~currentUmask()) != 0)
            return createFailure(systemReason(errno));
        return std::nullopt;
    }
    if (S_ISLNK(original.st_mode))
        return createFailure({}, Why::Link);
    if (!S_ISREG(original.st_mode))
        return createFailure({}, Why::NotPlainFile);
    struct stat created = {};
    if (::fstat(handle, &created) != 0)
        return createFailure(systemReason(errno));
    // Only what differs is changed: a user may keep a group of their own that they could not
    // give.
    const uid_t owner = original.st_uid == created.st_uid ? uid_t(-1) : original.st_uid;
    const gid_t group = original.st_gid == created.st_gid ? gid_t(-1) : original.st_gid;
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(handle, owner, group) != 0)
        return createFailure(systemReason(errno), Why::OwnerNotKept);
    // After the owner, whose change clears the set-user and set-group bits.
    if (::fchmod(handle, original.st_mode & 07777) != 0)
        return createFailure(systemReason(errno), Why::PermissionsNotKept);
    return std::nullopt;
}

// The rename is on the disk only once its folder is.
void syncFolder(const QString &folder)
{
    const int handle = ::open(toLocalBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

#endif

} // namespace

std::optional<ReplacementFailure> replaceFile(const QString &path, const QByteArray &data)
{
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(path).absolutePath();
    // Made with O_EXCL and mode 0600: nothing else can be at this name, nor read it meanwhile.
    QTemporaryFile file(folder + QStringLiteral("/.qx40-save-XXXXXX"));
    if (!file.open())
        return createFailure(file.errorString());
    const int handle = file.handle();
    if (std::optional<ReplacementFailure> refused = keepAttributes(path, handle))
        return refused;
    errno = 0;
    if (file.write(data) != data.size() || !file.flush())
        return writeFailure(errno != 0 ? systemReason(errno) : file.errorString());
    if (::fsync(handle) != 0)
        return writeFailure(systemReason(errno));
    if (::rename(toLocalBytes(file.fileName()).constData(), toLocalBytes(path).constData()) != 0)
        return writeFailure(systemReason(errno));
    file.setAutoRemove(false);
    syncFolder(folder);
    return std::nullopt;
#else
    // Making a link takes an administrator on Windows; Qt's save file renames its temporary
    // file onto the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return createFailure(file.errorString());
    // Qt 6.4's commit() accepts a file that a failed flush left short (a full disk), so the
    // flush is checked first; without a commit the temporary file is discarded.
    errno = 0;
    const bool written = file.write(data) == data.size() && file.flush();
    const int writeError = errno;
    if (!written || !file.commit())
        return writeFailure(!written && writeError != 0 ? systemReason(writeError)
                                                        : file.errorString());
    return std::nullopt;
#endif
}

} // namespace qx40

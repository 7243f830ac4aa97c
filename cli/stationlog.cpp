// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stationlog.h"

#include "config/localbytes.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace qx40::cli {

namespace {

StationLog::Append failedAppend(const QString &reason)
{
    return {StationLog::Append::Result::Failed, reason};
}

} // namespace

#ifdef Q_OS_WIN

namespace {

QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    const QString reason =
        text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(error);
    LocalFree(text);
    return reason;
}

// FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does. A pipe's name
// opens at once or fails; it never waits for a reader.
HANDLE openForAppending(const QString &path, DWORD disposition)
{
    return CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
                       FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// NUL, CON, a pipe: no record stays there.
std::optional<QString> unfit(HANDLE file)
{
    if (GetFileType(file) == FILE_TYPE_DISK)
        return std::nullopt;
    return QStringLiteral("not a regular file but a device or a pipe");
}

// The open log, or INVALID_HANDLE_VALUE with the reason and the system's error (0 for a file
// refused).
HANDLE openLog(const QString &path, DWORD disposition, QString &reason, DWORD &error)
{
    error = 0;
    const HANDLE file = openForAppending(path, disposition);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        reason = systemReason(error);
        return file;
    }
    if (const auto why = unfit(file)) {
        reason = *why;
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

} // namespace

std::optional<QString> StationLog::check(Creation creation) const
{
    QString reason;
    DWORD error = 0;
    const HANDLE file =
        openLog(m_path, creation == Creation::Create ? OPEN_ALWAYS : OPEN_EXISTING, reason, error);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return std::nullopt;
    }
    if (creation == Creation::LeaveMissing && error == ERROR_FILE_NOT_FOUND) {
        const QString folder = QFileInfo(m_path).absolutePath();
        const DWORD attributes =
            GetFileAttributesW(reinterpret_cast<const wchar_t *>(folder.utf16()));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::nullopt;
        return systemReason(ERROR_PATH_NOT_FOUND);
    }
    return reason;
}

StationLog::Append StationLog::tryAppend(const QByteArray &line) const
{
    QString reason;
    DWORD error = 0;
    const HANDLE file = openLog(m_path, OPEN_ALWAYS, reason, error);
    if (file == INVALID_HANDLE_VALUE)
        return failedAppend(reason);
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole)) {
        error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return {Append::Result::Held, QString()};
        return failedAppend(systemReason(error));
    }
    QByteArray bytes = line;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        OVERLAPPED last{};
        last.Offset = DWORD((size.QuadPart - 1) & 0xffffffff);
        last.OffsetHigh = DWORD(size.QuadPart >> 32);
        char byte = '\n';
        DWORD read = 0;
        if (ReadFile(file, &byte, 1, &read, &last) && read == 1 && byte != '\n')
            bytes.prepend('\n');
    }
    Append append;
    DWORD written = 0;
    if (!WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) ||
        written != DWORD(bytes.size()) || !FlushFileBuffers(file))
        append = failedAppend(systemReason(GetLastError()));
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    return append;
}

#else

namespace {

QString systemReason(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_LINUX
// Where the kernel makes its files up: a line written there is a setting, not a record.
bool isKernelFileSystem(const struct statfs &system)
{
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BINFMTFS_MAGIC:
        return true;
    default:
        return false;
    }
}
#endif

// Why a file is no place for records; nothing for a regular file on a disk.
std::optional<QString> unfit(const struct stat &status, bool kernelFile)
{
    const mode_t type = status.st_mode & S_IFMT;
    if (type == S_IFREG)
        return kernelFile ? std::optional<QString>(
                                QStringLiteral("a file the kernel makes up, not one on a disk"))
                          : std::nullopt;
    if (type == S_IFIFO)
        return QStringLiteral("not a regular file but a FIFO");
    if (type == S_IFCHR || type == S_IFBLK)
        return QStringLiteral("not a regular file but a device");
    if (type == S_IFDIR)
        return QStringLiteral("not a regular file but a folder");
    if (type == S_IFSOCK)
        return QStringLiteral("not a regular file but a socket");
    return QStringLiteral("not a regular file");
}

// Looked at before it is opened, so that a FIFO is not opened at all; nothing for a file that
// is missing or cannot be looked at, which opening then reports.
std::optional<QString> unfitPath(const QByteArray &name)
{
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt;
    bool kernelFile = false;
#ifdef Q_OS_LINUX
    struct statfs system
    {
    };
    kernelFile = ::statfs(name.constData(), &system) == 0 && isKernelFileSystem(system);
#endif
    return unfit(status, kernelFile);
}

// And again once open: another file may have taken the name meanwhile.
std::optional<QString> unfitOpen(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return systemReason();
    bool kernelFile = false;
#ifdef Q_OS_LINUX
    struct statfs system
    {
    };
    kernelFile = ::fstatfs(fd, &system) == 0 && isKernelFileSystem(system);
#endif
    return unfit(status, kernelFile);
}

// The open log, or -1 with the reason and the system's error number (0 for a file refused).
// O_NONBLOCK: a FIFO swapped in after the look is not waited on for a reader.
int openLog(const QByteArray &name, int flags, QString &reason, int &error)
{
    error = 0;
    if (const auto why = unfitPath(name)) {
        reason = *why;
        return -1;
    }
    const int fd =
        ::open(name.constData(), flags | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno;
        reason = systemReason(error);
        return -1;
    }
    if (const auto why = unfitOpen(fd)) {
        reason = *why;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the log's last byte ends a line; an empty log does.
bool endsWithNewline(const QByteArray &name, off_t size)
{
    if (size == 0)
        return true;
    const int reader = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (reader < 0)
        return true;
    char byte = '\n';
    const bool read = ::pread(reader, &byte, 1, size - 1) == 1;
    ::close(reader);
    return !read || byte == '\n';
}

} // namespace

std::optional<QString> StationLog::check(Creation creation) const
{
    const QByteArray name = toLocalBytes(m_path);
    QString reason;
    int error = 0;
    const int fd =
        openLog(name, creation == Creation::Create ? O_WRONLY | O_CREAT : O_WRONLY, reason, error);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (creation == Creation::LeaveMissing && error == ENOENT) {
        // Missing is fine where it could be made.
        const QByteArray folder = toLocalBytes(QFileInfo(m_path).absolutePath());
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0)
            return std::nullopt;
        return systemReason();
    }
    return reason;
}

StationLog::Append StationLog::tryAppend(const QByteArray &line) const
{
    const QByteArray name = toLocalBytes(m_path);
    QString reason;
    int error = 0;
    const int fd = openLog(name, O_WRONLY | O_CREAT, reason, error);
    if (fd < 0)
        return failedAppend(reason);
    // Another writer's line is whole before this one looks at the log's end: a line it writes
    // in parts under the lock is not taken for one cut short.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {Append::Result::Held, QString()};
        return failedAppend(systemReason(error));
    }
    QByteArray bytes = line;
    struct stat status
    {
    };
    if (::fstat(fd, &status) == 0 && !endsWithNewline(name, status.st_size))
        bytes.prepend('\n');
    Append append;
    ssize_t written = -1;
    do {
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written != ssize_t(bytes.size()))
        append = failedAppend(written < 0 ? systemReason()
                                          : QStringLiteral("the disk took part of the line"));
    else if (::fsync(fd) != 0)
        append = failedAppend(systemReason());
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return append;
}

#endif

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stationlog.h"

#include "config/localbytes.h"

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

namespace qx40::cli {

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

// FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does.
HANDLE openForAppending(const QString &path)
{
    return CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
                       FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::optional<QString> StationLog::check() const
{
    const HANDLE file = openForAppending(m_path);
    if (file == INVALID_HANDLE_VALUE)
        return systemReason(GetLastError());
    CloseHandle(file);
    return std::nullopt;
}

std::optional<QString> StationLog::append(const QByteArray &line) const
{
    const HANDLE file = openForAppending(m_path);
    if (file == INVALID_HANDLE_VALUE)
        return systemReason(GetLastError());
    OVERLAPPED whole{};
    std::optional<QString> failure;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        failure = systemReason(GetLastError());
        CloseHandle(file);
        return failure;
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
    DWORD written = 0;
    if (!WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr) ||
        written != DWORD(bytes.size()) || !FlushFileBuffers(file))
        failure = systemReason(GetLastError());
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    return failure;
}

#else

namespace {

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

int openForAppending(const QString &path)
{
    return ::open(toLocalBytes(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// Whether the log's last byte ends a line; an empty log does.
bool endsWithNewline(const QString &path, off_t size)
{
    if (size == 0)
        return true;
    const int reader = ::open(toLocalBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (reader < 0)
        return true;
    char byte = '\n';
    const bool read = ::pread(reader, &byte, 1, size - 1) == 1;
    ::close(reader);
    return !read || byte == '\n';
}

} // namespace

std::optional<QString> StationLog::check() const
{
    const int fd = openForAppending(m_path);
    if (fd < 0)
        return systemReason();
    ::close(fd);
    return std::nullopt;
}

std::optional<QString> StationLog::append(const QByteArray &line) const
{
    const int fd = openForAppending(m_path);
    if (fd < 0)
        return systemReason();
    std::optional<QString> failure;
    // Another command's line is whole before this one's looks at the log's end.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            failure = systemReason();
            ::close(fd);
            return failure;
        }
    }
    QByteArray bytes = line;
    struct stat status
    {
    };
    if (::fstat(fd, &status) == 0 && !endsWithNewline(m_path, status.st_size))
        bytes.prepend('\n');
    ssize_t written = -1;
    do {
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written != ssize_t(bytes.size()))
        failure = written < 0 ? systemReason() : QStringLiteral("the disk took part of the line");
    else if (::fsync(fd) != 0)
        failure = systemReason();
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return failure;
}

#endif

} // namespace qx40::cli

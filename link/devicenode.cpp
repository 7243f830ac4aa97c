// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/devicenode.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace qx40 {

namespace {
#ifdef Q_OS_UNIX
// Only a character device gives a node; file system, inode and device number together tell a
// retargeted link or a reused name from the node first seen.
std::optional<DeviceNode> nodeOf(const struct stat &status)
{
    if (!S_ISCHR(status.st_mode))
        return std::nullopt;
    return DeviceNode{quint64(status.st_dev), quint64(status.st_ino), quint64(status.st_rdev)};
}
#endif
} // namespace

std::optional<DeviceNode> deviceNodeAt(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    // stat() follows links, so the node is that of the target; an empty path is refused before any
    // call.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return nodeOf(status);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

std::optional<DeviceNode> deviceNodeOf(qintptr handle)
{
#ifdef Q_OS_UNIX
    struct stat status = {};
    // The handle is taken as a file descriptor.
    if (::fstat(int(handle), &status) != 0)
        return std::nullopt;
    return nodeOf(status);
#else
    Q_UNUSED(handle);
    return std::nullopt;
#endif
}

bool isPseudoTerminal(const QString &path)
{
#ifdef Q_OS_LINUX
    // Unix98 pseudo-terminals take the eight majors from 136.
    constexpr unsigned kFirstMajor = 136;
    constexpr unsigned kLastMajor = 143;
    // The major is taken from the device number the node reaches, so a link to a pseudo-terminal
    // counts too.
    const auto node = deviceNodeAt(path);
    return node && major(dev_t(node->number)) >= kFirstMajor &&
           major(dev_t(node->number)) <= kLastMajor;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qx40 {

// Which device a name reaches, which the name alone does not tell: a link can be pointed at
// another adapter, and the name of an adapter unplugged is given to the next one plugged in.
struct DeviceNode
{
    quint64 fileSystem = 0;
    quint64 inode = 0;
    quint64 number = 0; // the device number

    friend bool operator==(const DeviceNode &a, const DeviceNode &b)
    {
        return a.fileSystem == b.fileSystem && a.inode == b.inode && a.number == b.number;
    }
    friend bool operator!=(const DeviceNode &a, const DeviceNode &b) { return !(a == b); }
};

// The character device that path reaches, links followed; nothing for anything else, and on
// Windows, where a port's name is all there is.
std::optional<DeviceNode> deviceNodeAt(const QString &path);
// The character device an open handle is on.
std::optional<DeviceNode> deviceNodeOf(qintptr handle);

// A pseudo-terminal's far side: a simulator's line, or a bridge to a port elsewhere.
bool isPseudoTerminal(const QString &path);

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace qx40 {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 16;

// "COM3": a port's name on Windows, and the number as both programs show it.
QString comPortName(int n);
// The COM number from "3", "COM3" or "com3"; nothing unless it is 1 to 16.
std::optional<int> parseComPort(const QString &text);

// On Linux a folder of links named com1 to com16 pins any device to a COM number; it is
// consulted before the fixed rule of portDevice(). The default is
// ~/.local/share/qx40/ports.
QString defaultPortLinkFolder();
QString portLinkFolder();
// An empty folder restores the default.
void setPortLinkFolder(const QString &folder);
// Where the link for COM<n> lives, whether or not it exists.
QString portLinkPath(int n);

// The device that COM<n> names, or an empty string when it names none. On Windows COM<n> is
// the port COM<n>. On Linux a link com<n> in the link folder wins (resolved to its target, so
// that every opener locks the same device); otherwise COM1-COM4 are /dev/ttyS0-3,
// COM5-COM12 /dev/ttyUSB0-7 and COM13-COM16 /dev/ttyACM0-3.
QString portDevice(int n);

// The device that a path names. A link (as those in /dev/serial/by-id are) gives its target,
// so that every opener locks the same device whatever name it used; a path that does not exist
// stays as given, for the opening to report.
QString deviceAtPath(const QString &path);

} // namespace qx40

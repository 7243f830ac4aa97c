// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>

namespace qx40 {

// A latency timer of 1 or 2 ms costs an upload little; above it is worth telling.
inline constexpr int kLatencyWorthSayingMs = 2;

// How long a USB serial adapter's driver holds received bytes back before passing them on, in
// milliseconds: on Linux the driver's latency_timer in sysfs, on Windows the LatencyTimer of
// the device's parameters in the registry. Nothing where the system does not tell (a built-in
// port, a pseudo-terminal, a driver without one). The upload waits for each one-byte reply, so
// it takes this long more per byte.
std::optional<int> latencyTimerMs(const QString &device);

// What an upload through device waits for each reply, as far as its driver tells: the latency
// timer, but 1 ms where the driver lowers it while the port is open in low-latency mode, which
// the upload asks for (Linux's ftdi_sio does). A port listing gives this, not the timer at rest.
std::optional<int> uploadLatencyMs(const QString &device);

// The file that holds it on Linux (/sys/bus/usb-serial/devices/ttyUSB0/latency_timer), empty
// on Windows. Below QX40_SYSFS_ROOT instead of /sys where that is set, as the tests set it.
QString latencyTimerPath(const QString &device);

} // namespace qx40

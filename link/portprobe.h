// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/failure.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace qx40 {

// probePort's results.
enum class ProbeResult : std::uint8_t { Absent = 0, Free = 1, InUse = 2 };

struct PortProbe
{
    ProbeResult result = ProbeResult::Absent;
    QString device; // the system device behind the COM number, when there is one
    // Why an in-use port cannot be opened (held, or no permission).
    std::optional<Failure> failure;
};

// Opens COM<n> and closes it again at once; never leaves the port open.
PortProbe probePort(int n);
// The same for a device named by itself.
PortProbe probeDevice(const QString &device);

// Why device cannot be opened: no permission (naming the group that owns it), or held by
// another opener.
QString unavailableReason(const QString &device);
// Whether a port that failed to open as unavailable is held by another program, which will let
// it go, rather than closed to this user.
bool isHeldByAnotherProgram(const Failure &failure, const QString &device);
// Why device, which the user may not open, is closed to them, from its permission bits: the
// group to join where that helps, else its owner.
QString noPermissionReason(const QString &device);

struct PortEntry
{
    QString text;    // "COM3  available" or "COM4  (not available)"
    QString tooltip; // the device, and the reason for a port that is not available
};
// Probes COM1 to COM16 in order; absent ports are left out.
QList<PortEntry> fillPortList();

} // namespace qx40

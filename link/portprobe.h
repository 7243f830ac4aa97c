// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/failure.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

namespace qx40 {

// Why a port that exists cannot be opened; texts/porttexts.h words it.
struct PortRefusal
{
    enum class Kind : std::uint8_t {
        Held,       // another program has it open, and will let it go
        NotInGroup, // closed to this user; joining its group would open it
        OwnerOnly,  // closed to this user; only its owner may open it
    };
    Kind kind = Kind::Held;
    QString device;
    QString group; // NotInGroup
    QString owner; // OwnerOnly
};

// probePort's results.
enum class ProbeResult : std::uint8_t { Absent = 0, Free = 1, InUse = 2 };

struct PortProbe
{
    ProbeResult result = ProbeResult::Absent;
    QString device; // the system device behind the COM number, when there is one
    // Why an in-use port cannot be opened (held, or no permission).
    std::optional<PortRefusal> refusal;
};

// Opens COM<n> and closes it again at once; never leaves the port open.
PortProbe probePort(int n);
// The same for a device named by itself.
PortProbe probeDevice(const QString &device);

// Why device cannot be opened: no permission, or held by another opener.
PortRefusal refusalOf(const QString &device);
// Whether a port that failed to open as unavailable is held by another program, which will let
// it go, rather than closed to this user.
bool isHeldByAnotherProgram(const Failure &failure, const QString &device);
// Why device, which the user may not open, is closed to them, from its permission bits: the
// group to join where that helps, else its owner.
PortRefusal noPermissionRefusal(const QString &device);

// One COM number's port, as the port window lists it.
struct PortEntry
{
    int comPort = 0;
    PortProbe probe;
};
// Probes COM1 to COM16 in order, one entry for each number that names a device, absent or not.
QList<PortEntry> probeComPorts();
// The same without the absent ports: what the port window lists.
QList<PortEntry> fillPortList();

} // namespace qx40

Q_DECLARE_METATYPE(qx40::PortRefusal)

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/portprobe.h"

#include "link/porterror.h"
#include "link/portnames.h"

#include <QFileInfo>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qx40 {

PortProbe probePort(int n)
{
    // A number outside 1 to 16, or one that names no device, gives an empty device, which
    // probeDevice returns as Absent.
    return probeDevice(portDevice(n));
}

PortProbe probeDevice(const QString &device)
{
    PortProbe probe;
    probe.device = device;
    if (probe.device.isEmpty())
        return probe;
    QSerialPort port(probe.device);
    // A port that opens is Free; it is closed again before returning, so the probe never keeps it.
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        probe.result = ProbeResult::Free;
        return probe;
    }
    // Only a failure mapped to kPortInUse (Qt's permission error) counts as InUse; any other
    // failure leaves the result Absent, with no refusal.
    if (portErrorFor(port.error(), port.errorString()).number == kPortInUse) {
        probe.result = ProbeResult::InUse;
        probe.refusal = refusalOf(probe.device);
    }
    return probe;
}

PortRefusal noPermissionRefusal(const QString &device)
{
    const QFileInfo info(device);
    const QString group = info.group();
    const QFileDevice::Permissions groupReadWrite =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Joining the group helps only where the group may read and write, and nobody is sent to
    // join root's.
    if ((info.permissions() & groupReadWrite) == groupReadWrite && !group.isEmpty() &&
        group != QLatin1String("root"))
        return {PortRefusal::Kind::NotInGroup, device, group, {}};
    // Otherwise, for example a mode 0600 device or one whose group is root, the user is pointed to
    // the owner.
    return {PortRefusal::Kind::OwnerOnly, device, {}, info.owner()};
}

namespace {
bool userMayOpen(const QString &device)
{
#ifdef Q_OS_UNIX
    // A failing check means the open was refused by the permission bits rather than by another
    // holder.
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
#else
    // Windows refuses a port held elsewhere with the same error; it has no other kind here.
    Q_UNUSED(device);
    return true;
#endif
}
} // namespace

bool isHeldByAnotherProgram(const Failure &failure, const QString &device)
{
    // A permission error on a device the user may read and write can only come from another
    // opener.
    return failure.number == kPortInUse && userMayOpen(device);
}

PortRefusal refusalOf(const QString &device)
{
    // Permission is checked first, so a device closed to the user is never reported as Held.
    if (!userMayOpen(device))
        return noPermissionRefusal(device);
    return {PortRefusal::Kind::Held, device, {}, {}};
}

QList<PortEntry> probeComPorts()
{
    QList<PortEntry> entries;
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        PortProbe probe = probePort(n);
        // Numbers with no device are left out, while an existing device that failed to open for
        // another reason stays in as Absent.
        if (!probe.device.isEmpty())
            entries.append({n, std::move(probe)});
    }
    return entries;
}

QList<PortEntry> fillPortList()
{
    QList<PortEntry> entries = probeComPorts();
    // Dropping the Absent entries leaves only Free and InUse ports, still in COM-number order.
    entries.removeIf(
        [](const PortEntry &entry) { return entry.probe.result == ProbeResult::Absent; });
    return entries;
}

} // namespace qx40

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
    return probeDevice(portDevice(n));
}

PortProbe probeDevice(const QString &device)
{
    PortProbe probe;
    probe.device = device;
    if (probe.device.isEmpty())
        return probe;
    QSerialPort port(probe.device);
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        probe.result = ProbeResult::Free;
        return probe;
    }
    if (portErrorFor(port.error(), port.errorString()).number == kPortInUse) {
        probe.result = ProbeResult::InUse;
        probe.failure = Failure{kPortInUse, unavailableReason(probe.device)};
    }
    return probe;
}

QString noPermissionReason(const QString &device)
{
    const QFileInfo info(device);
    const QString group = info.group();
    const QFileDevice::Permissions groupReadWrite =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    // Joining the group helps only where the group may read and write, and nobody is sent to
    // join root's.
    if ((info.permissions() & groupReadWrite) == groupReadWrite && !group.isEmpty() &&
        group != QLatin1String("root")) {
        return QStringLiteral("No permission to open %1: it belongs to the group \"%2\"; ask "
                              "to be made a member of that group, then log in again.")
            .arg(device, group);
    }
    return QStringLiteral("No permission to open %1: only its owner \"%2\" may open it; ask "
                          "the administrator to give a group of yours access to it (a udev "
                          "rule).")
        .arg(device, info.owner());
}

namespace {
bool userMayOpen(const QString &device)
{
#ifdef Q_OS_UNIX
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
    return failure.number == kPortInUse && userMayOpen(device);
}

QString unavailableReason(const QString &device)
{
    if (!userMayOpen(device))
        return noPermissionReason(device);
    return QStringLiteral("%1 is held by another program.").arg(device);
}

QList<PortEntry> fillPortList()
{
    QList<PortEntry> entries;
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        const PortProbe probe = probePort(n);
        const QString name = QLatin1String("COM") + QString::number(n);
        switch (probe.result) {
        case ProbeResult::Absent:
            break;
        case ProbeResult::Free:
            entries.append({name + QLatin1String("  available"), probe.device});
            break;
        case ProbeResult::InUse:
            // The reason names the device too.
            entries.append({name + QLatin1String("  (not available)"), probe.failure->description});
            break;
        }
    }
    return entries;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/latencytimer.h"

#include "link/portnames.h"
#include "link/sysfs.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace qx40 {

#ifdef Q_OS_WIN

QString latencyTimerPath(const QString &)
{
    return {};
}

std::optional<int> latencyTimerMs(const QString &device)
{
    // COM3 or \\.\COM3; the drivers keep the port's name beside the timer, under
    // Enum\BUS\DEVICE\INSTANCE\Device Parameters.
    QString port = device;
    port.remove(QStringLiteral("\\\\.\\"));
    QSettings devices(QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum"),
                      QSettings::NativeFormat);
    // FTDI's own driver lists its ports under FTDIBUS, others under USB.
    for (const QString &bus : {QStringLiteral("FTDIBUS"), QStringLiteral("USB")}) {
        devices.beginGroup(bus);
        for (const QString &kind : devices.childGroups()) {
            devices.beginGroup(kind);
            for (const QString &instance : devices.childGroups()) {
                devices.beginGroup(instance + QStringLiteral("/Device Parameters"));
                const bool ours = devices.value(QStringLiteral("PortName"))
                                      .toString()
                                      .compare(port, Qt::CaseInsensitive) == 0;
                const QVariant timer = devices.value(QStringLiteral("LatencyTimer"));
                devices.endGroup();
                if (ours && timer.isValid())
                    return timer.toInt();
            }
            devices.endGroup();
        }
        devices.endGroup();
    }
    return std::nullopt;
}

std::optional<int> uploadLatencyMs(const QString &device)
{
    // A program cannot change the driver's setting on Windows.
    return latencyTimerMs(device);
}

#else

QString latencyTimerPath(const QString &device)
{
    return sysfsRoot() + QStringLiteral("/bus/usb-serial/devices/") +
           QFileInfo(deviceAtPath(device)).fileName() + QStringLiteral("/latency_timer");
}

std::optional<int> latencyTimerMs(const QString &device)
{
    QFile timer(latencyTimerPath(device));
    if (!timer.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int ms = timer.readAll().trimmed().toInt(&ok);
    return ok ? std::optional(ms) : std::nullopt;
}

std::optional<int> uploadLatencyMs(const QString &device)
{
    const std::optional<int> timer = latencyTimerMs(device);
    // ftdi_sio holds bytes back 1 ms in low-latency mode, whatever its timer says at rest.
    if (timer && usbSerialDriver(device) == QLatin1String("ftdi_sio"))
        return 1;
    return timer;
}

#endif

} // namespace qx40

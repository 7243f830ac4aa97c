// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/portinfo.h"

#include "link/sysfs.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

namespace qx40 {

namespace {
// The name a device is compared by: its target with every link resolved, or on Windows its
// COM name without the \\.\ that makes it a path.
QString deviceKey(const QString &device)
{
#ifdef Q_OS_WIN
    QString name = device;
    if (name.startsWith(QLatin1String("\\\\.\\")))
        name = name.mid(4);
    return name.toUpper();
#else
    // canonicalFilePath is empty for a path that does not exist, a dangling link included, so such
    // a device gets an empty key.
    return QFileInfo(device).canonicalFilePath();
#endif
}
} // namespace

QString defaultByIdFolder()
{
#ifdef Q_OS_WIN
    return {};
#else
    return QStringLiteral("/dev/serial/by-id");
#endif
}

bool sameDevice(const QString &a, const QString &b)
{
    const QString key = deviceKey(a);
    // An empty key never matches, so two names that both fail to resolve are not taken for the
    // same device.
    return !key.isEmpty() && key == deviceKey(b);
}

QString byIdLink(const QString &device, const QString &folder)
{
    // Without a folder, as on Windows, or with a device that does not resolve, there is nothing to
    // search for.
    if (folder.isEmpty() || deviceKey(device).isEmpty())
        return {};
    // By name, so that of two links to one device the same one is given each time.
    const QFileInfoList links = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        // The first symlink in name order whose target resolves to the device wins; plain files in
        // the folder are passed over.
        if (link.isSymLink() && sameDevice(link.absoluteFilePath(), device))
            return link.absoluteFilePath();
    }
    return {};
}

QList<PortDetails> systemPorts(const QString &byIdFolder)
{
    QList<PortDetails> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PortDetails port;
#ifdef Q_OS_WIN
        // The bare COM name, as SerialPort opens it on Windows.
        port.device = info.portName();
#else
        // The full /dev path, the form that deviceKey resolves and sameDevice compares.
        port.device = info.systemLocation();
#endif
        port.byIdLink = byIdLink(port.device, byIdFolder);
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        port.serialNumber = info.serialNumber();
        port.manufacturer = info.manufacturer();
        port.description = info.description();
        // Each listed port goes through withSysfsIdentity, which fills only the gaps in what Qt
        // reported.
        ports.append(withSysfsIdentity(port));
    }
    return ports;
}

PortDetails withSysfsIdentity(PortDetails port)
{
#ifndef Q_OS_WIN
    // sysfs is read only when one of the three identity fields is missing, and only missing fields
    // are taken from it, so Qt's values are never overwritten.
    if (port.vendorId && port.productId && !port.serialNumber.isEmpty())
        return port;
    const std::optional<UsbIdentity> usb = sysfsUsbIdentity(port.device);
    if (!usb)
        return port;
    if (!port.vendorId)
        port.vendorId = usb->vendorId;
    if (!port.productId)
        port.productId = usb->productId;
    if (port.serialNumber.isEmpty())
        port.serialNumber = usb->serialNumber;
#endif
    return port;
}

PortDetails detailsOf(const QString &device, const QList<PortDetails> &ports,
                      const QString &byIdFolder)
{
    for (const PortDetails &port : ports) {
        // The first listed port that reaches the same device is used, with all its other fields
        // kept.
        if (sameDevice(port.device, device)) {
            PortDetails found = port;
            // Named as the caller named it: a COM link's target, say.
            found.device = device;
            return found;
        }
    }
    // A device the system does not list gets only its by-id link and any sysfs identity;
    // manufacturer and description stay empty.
    PortDetails unlisted;
    unlisted.device = device;
    unlisted.byIdLink = byIdLink(device, byIdFolder);
    return withSysfsIdentity(unlisted);
}

QList<PortDetails> portsBeyond(const QList<PortDetails> &ports, const QStringList &devices)
{
    QList<PortDetails> beyond;
    for (const PortDetails &port : ports) {
        // A port is dropped as soon as any name in devices reaches it, so an empty devices list
        // keeps every port.
        const bool reached = std::any_of(devices.begin(), devices.end(), [&](const QString &d) {
            return sameDevice(d, port.device);
        });
        if (!reached)
            beyond.append(port);
    }
    return beyond;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace qx40 {

// What the system knows of a serial port besides its device: enough to tell two adapters of
// the same kind apart. An empty string or a missing id is something the system does not know.
struct PortDetails
{
    QString device; // as it is opened: /dev/ttyUSB0 on Linux, COM3 on Windows
    QString byIdLink;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QString serialNumber;
    QString manufacturer;
    QString description;
};

// Where udev keeps a lasting name for each serial device; empty on Windows, which has none.
QString defaultByIdFolder();

// The link in folder whose target is device, or an empty string when no link there is.
QString byIdLink(const QString &device, const QString &folder = defaultByIdFolder());

// Every serial port the system lists, in its order. Linux lists no pseudo-terminal, and a
// built-in port only when the hardware behind it is real.
QList<PortDetails> systemPorts(const QString &byIdFolder = defaultByIdFolder());

// port with what udev's database did not give of its USB identity taken from sysfs (Linux), so
// that an adapter is known by its ids and serial number where no udev runs.
PortDetails withSysfsIdentity(PortDetails port);

// device's entry in ports; for a device the system does not list, its by-id link and what sysfs
// knows of it.
PortDetails detailsOf(const QString &device, const QList<PortDetails> &ports,
                      const QString &byIdFolder = defaultByIdFolder());

// Whether two names reach the same device: a link and its target, or COM3 and \\.\COM3.
bool sameDevice(const QString &a, const QString &b);

// The ports that none of devices reaches, in their order.
QList<PortDetails> portsBeyond(const QList<PortDetails> &ports, const QStringList &devices);

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qx40 {

// Where Linux shows its devices: /sys, or QX40_SYSFS_ROOT where that is set, as the tests set it.
QString sysfsRoot();

// What the USB descriptors of the device behind a serial port say, as sysfs keeps them beside
// it (idVendor, idProduct, serial). It needs no udev, whose database a container, a minimal
// system or an early boot lacks.
struct UsbIdentity
{
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QString serialNumber;
};

// The identity of the USB device that device (/dev/ttyUSB0, or a link to it) belongs to;
// nothing for a port that is not on USB or that sysfs does not know.
std::optional<UsbIdentity> sysfsUsbIdentity(const QString &device);

// The kernel driver of a USB serial device (ftdi_sio), empty for any other device.
QString usbSerialDriver(const QString &device);

} // namespace qx40

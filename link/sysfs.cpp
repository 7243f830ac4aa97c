// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/sysfs.h"

#include "link/portnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qx40 {

namespace {
// The name under which sysfs lists the tty: the file name of whatever deviceAtPath gives for
// device. An empty name makes both lookups below give up.
QString deviceName(const QString &device)
{
    return QFileInfo(deviceAtPath(device)).fileName();
}

QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An unreadable file gives an empty string, and the trailing newline that sysfs attributes end
    // with is trimmed away.
    return QString::fromUtf8(file.readAll()).trimmed();
}

std::optional<quint16> hexId(const QString &path)
{
    bool ok = false;
    const uint id = readLine(path).toUInt(&ok, 16);
    // A value that does not parse as hexadecimal, or that needs more than 16 bits, counts as
    // unknown rather than being cut short; "ff" gives 255.
    return ok && id <= 0xFFFF ? std::optional<quint16>(id) : std::nullopt;
}
} // namespace

QString sysfsRoot()
{
    return qEnvironmentVariable("QX40_SYSFS_ROOT", QStringLiteral("/sys"));
}

std::optional<UsbIdentity> sysfsUsbIdentity(const QString &device)
{
    const QString name = deviceName(device);
    if (name.isEmpty())
        return std::nullopt;
    // canonicalFilePath is empty when the root does not exist, and then the loop below never runs.
    const QString root = QFileInfo(sysfsRoot()).canonicalFilePath();
    // The tty sits below its USB interface (ttyACM) or below the driver's port of it (ttyUSB),
    // whose parent is the USB device with the descriptors' values.
    QString dir = QFileInfo(sysfsRoot() + QStringLiteral("/class/tty/") + name).canonicalFilePath();
    // Each pass climbs to the parent directory, and the climb stops as soon as dir leaves the
    // root, so it never walks out of sysfs.
    while (!root.isEmpty() && dir.startsWith(root + QLatin1Char('/'))) {
        if (QFileInfo::exists(dir + QStringLiteral("/idVendor"))) {
            UsbIdentity identity;
            identity.vendorId = hexId(dir + QStringLiteral("/idVendor"));
            identity.productId = hexId(dir + QStringLiteral("/idProduct"));
            identity.serialNumber = readLine(dir + QStringLiteral("/serial"));
            return identity;
        }
        dir = QFileInfo(dir).path();
    }
    return std::nullopt;
}

QString usbSerialDriver(const QString &device)
{
    const QString name = deviceName(device);
    if (name.isEmpty())
        return {};
    const QFileInfo driver(sysfsRoot() + QStringLiteral("/bus/usb-serial/devices/") + name +
                           QStringLiteral("/driver"));
    // The driver entry is a symlink whose last component names the driver. A device missing from
    // usb-serial has no symlink there and gets an empty name.
    return driver.isSymLink() ? QFileInfo(driver.symLinkTarget()).fileName() : QString();
}

} // namespace qx40

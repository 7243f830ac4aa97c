// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qx40 {

namespace {

QString &linkFolderOverride()
{
    static QString folder;
    return folder;
}

#ifndef Q_OS_WIN
// Windows names its ports itself; elsewhere a fixed rule maps the numbers to devices.
struct DeviceRange
{
    int firstPort;
    int lastPort;
    const char *prefix;
};

// Built-in ports first, as their numbers are on most PCs, then USB adapters.
constexpr DeviceRange kDeviceRanges[] = {
    {1, 4, "/dev/ttyS"},
    {5, 12, "/dev/ttyUSB"},
    {13, 16, "/dev/ttyACM"},
};

QString ruleDevice(int n)
{
    for (const DeviceRange &range : kDeviceRanges) {
        if (n >= range.firstPort && n <= range.lastPort)
            return QLatin1String(range.prefix) + QString::number(n - range.firstPort);
    }
    return {};
}
#endif

} // namespace

QString comPortName(int n)
{
    return QLatin1String("COM") + QString::number(n);
}

std::optional<int> parseComPort(const QString &text)
{
    QString number = text.trimmed();
    if (number.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        number = number.mid(3);
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok || n < kFirstComPort || n > kLastComPort)
        return std::nullopt;
    return n;
}

QString defaultPortLinkFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/qx40/ports");
}

QString portLinkFolder()
{
    const QString &folder = linkFolderOverride();
    return folder.isEmpty() ? defaultPortLinkFolder() : folder;
}

void setPortLinkFolder(const QString &folder)
{
    linkFolderOverride() = folder;
}

QString portLinkPath(int n)
{
    return QDir(portLinkFolder()).filePath(QLatin1String("com") + QString::number(n));
}

QString portDevice(int n)
{
    if (n < kFirstComPort || n > kLastComPort)
        return {};
#ifdef Q_OS_WIN
    return comPortName(n);
#else
    const QFileInfo link(portLinkPath(n));
    // A dangling link still pins the number: its device is away, so the port is absent.
    if (link.isSymLink() || link.exists())
        return link.canonicalFilePath();
    const QString device = ruleDevice(n);
    return QFileInfo::exists(device) ? device : QString();
#endif
}

QString deviceAtPath(const QString &path)
{
#ifdef Q_OS_WIN
    return path;
#else
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
#endif
}

} // namespace qx40

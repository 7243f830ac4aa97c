// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "portselector.h"

#include "link/portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace qx40::cli {

namespace {

// The prefix is matched in any case, so "USB:0403:6001" is a USB selector too.
constexpr char kUsbPrefix[] = "usb:";

// Any one of *, ? or [ makes the text a pattern.
bool hasWildcard(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) ||
           text.contains(QLatin1Char('['));
}

std::optional<quint16> usbId(const QString &text)
{
    // Exactly four hexadecimal digits are required: "1a86" gives 0x1a86, while "403" or "04031"
    // gives nothing and the selector is refused.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{4}$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return quint16(text.toUInt(nullptr, 16));
}

} // namespace

SelectorParse parsePortSelector(const QString &text)
{
    SelectorParse parse;
    PortSelector selector;
    selector.text = text;
    if (text.startsWith(QLatin1String(kUsbPrefix), Qt::CaseInsensitive)) {
        // The text after the prefix is split at every colon: "usb:0403:6001:AB:CD" gives ["0403",
        // "6001", "AB", "CD"], and the serial becomes "AB:CD" again.
        const QStringList parts = text.mid(int(qstrlen(kUsbPrefix))).split(QLatin1Char(':'));
        if (parts.size() >= 2) {
            selector.vendorId = usbId(parts.at(0));
            selector.productId = usbId(parts.at(1));
            // A serial number may hold a colon of its own.
            selector.serialNumber = parts.mid(2).join(QLatin1Char(':'));
        }
        // Fewer than two parts leave the ids unset and so fail here, and so does a trailing colon
        // with nothing after it, as in "usb:0403:6001:".
        if (!selector.vendorId || !selector.productId ||
            (parts.size() > 2 && selector.serialNumber.isEmpty())) {
            parse.error = QStringLiteral("\"%1\" is not a USB selector: give usb:VVVV:PPPP or "
                                         "usb:VVVV:PPPP:SERIAL, the ids in four hexadecimal digits")
                              .arg(text);
            return parse;
        }
        parse.selector = selector;
        return parse;
    }
    // A text that is neither a USB selector nor a pattern gives no selector and no error, and the
    // caller then treats it as a port.
    if (!hasWildcard(text))
        return parse;
    const QFileInfo place(text);
    if (hasWildcard(place.path())) {
        parse.error = QStringLiteral("\"%1\": a wildcard may stand in the last part of the path "
                                     "only")
                          .arg(text);
        return parse;
    }
    // "/dev/serial/by-id/usb-*_A1B2*" gives the folder "/dev/serial/by-id" and the pattern
    // "usb-*_A1B2*"; a text with no slash gives the folder ".".
    selector.folder = place.path();
    selector.namePattern = place.fileName();
    parse.selector = selector;
    return parse;
}

QList<SelectedPort> selectPorts(const PortSelector &selector)
{
    const QList<PortDetails> system = systemPorts();
    QList<SelectedPort> selected;
    if (selector.isUsb()) {
        for (const PortDetails &port : system) {
            // The selector's ids are always set here, so a port with no known id never matches. A
            // USB match is opened through its by-id link when it has one, else through its device.
            if (port.vendorId == selector.vendorId && port.productId == selector.productId &&
                (selector.serialNumber.isEmpty() || port.serialNumber == selector.serialNumber))
                selected.append(
                    {port.byIdLink.isEmpty() ? port.device : port.byIdLink, port.device, port, {}});
        }
    } else {
        // A link whose device has gone is no adapter; QDir::System keeps it in the listing
        // so that it can be told apart here.
        const QDir folder(selector.folder);
        const QStringList names = folder.entryList(
            {selector.namePattern}, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // When two links lead to one device, only the first in name order is kept, so one adapter
        // is never listed twice.
        QStringList devices;
        for (const QString &name : names) {
            const QString path = folder.filePath(name);
            const QString device = deviceAtPath(path);
            if (devices.contains(device) || !isSerialPort(device, system))
                continue;
            devices << device;
            selected.append({path, device, detailsOf(device, system), {}});
        }
    }
    for (SelectedPort &port : selected)
        port.node = deviceNodeAt(port.device);
    // Sorting by path keeps the order stable between calls, whatever order the system listed the
    // ports in.
    std::sort(selected.begin(), selected.end(),
              [](const SelectedPort &a, const SelectedPort &b) { return a.path < b.path; });
    return selected;
}

bool sameAdapter(const SelectedPort &a, const SelectedPort &b)
{
    const PortDetails &x = a.details;
    const PortDetails &y = b.details;
    // A field missing on either side settles nothing: two matches where only one knows its serial
    // still agree on it. The device and its node must always be equal.
    const auto agree = [](const auto &one, const auto &other, bool known) {
        return !known || one == other;
    };
    return a.device == b.device && a.node == b.node &&
           agree(x.vendorId, y.vendorId, x.vendorId && y.vendorId) &&
           agree(x.productId, y.productId, x.productId && y.productId) &&
           agree(x.serialNumber, y.serialNumber,
                 !x.serialNumber.isEmpty() && !y.serialNumber.isEmpty());
}

bool isSerialPort(const QString &device, const QList<PortDetails> &system)
{
    // A pseudo-terminal is accepted even though the system's list is not searched for it.
    if (isPseudoTerminal(device))
        return true;
    // The comparison goes through sameDevice rather than plain text equality.
    return std::any_of(system.cbegin(), system.cend(),
                       [&](const PortDetails &port) { return sameDevice(port.device, device); });
}

QString selectedPortsText(const QList<SelectedPort> &ports)
{
    QString text;
    for (const SelectedPort &port : ports) {
        QString line = QStringLiteral("  ") + port.device;
        // The by-id link is preferred; the matched path is shown only when there is no such link
        // and it differs from the device.
        if (!port.details.byIdLink.isEmpty())
            line += QStringLiteral("  ") + port.details.byIdLink;
        else if (port.path != port.device)
            line += QStringLiteral("  ") + port.path;
        if (!port.details.serialNumber.isEmpty())
            line += QStringLiteral("  serial ") + port.details.serialNumber;
        text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace qx40::cli

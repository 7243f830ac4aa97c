// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devicenode.h"
#include "link/portinfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace qx40::cli {

// Adapters named by what they are rather than by a name that follows the plugging order: a USB
// vendor and product id, maybe a serial number, or a wildcard pattern over device paths. Resolved
// anew at each opening.
struct PortSelector
{
    QString text; // as the user gave it
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QString serialNumber;
    // A path whose last part holds * ? or [...]: the pattern's folder and its name filter.
    QString folder;
    QString namePattern;

    bool isUsb() const { return vendorId.has_value(); }
};

// usb:VVVV:PPPP, usb:VVVV:PPPP:SERIAL (ids in hexadecimal) or a path with a wildcard in its
// last part. Nothing for a text that is neither; a usage error's reason for one that is
// meant as a selector and is malformed.
struct SelectorParse
{
    std::optional<PortSelector> selector;
    QString error;
};
SelectorParse parsePortSelector(const QString &text);

// One adapter a selector matches.
struct SelectedPort
{
    QString path; // what to open: the matching link, or the device itself
    QString device;
    PortDetails details;
    // The device node as it was found, where the system has nodes.
    std::optional<DeviceNode> node;
};

// Whether two matches are one adapter: the same device node under the same name, and the same
// USB identity where both are known. A name that reaches another node, or the node of an adapter
// unplugged given to the next one, is another adapter.
bool sameAdapter(const SelectedPort &a, const SelectedPort &b);

// Whether device is what the ports listing would show as a serial port: one the system lists,
// or a pseudo-terminal standing in for one. A plain file, a pipe, /dev/null, a console or the
// controlling terminal is none.
bool isSerialPort(const QString &device, const QList<PortDetails> &system);

// The adapters a selector matches now, in the order of their paths; a wildcard's matches are
// each given by the path that matched, so that a link keeps its name in the reports, and are
// serial ports only.
QList<SelectedPort> selectPorts(const PortSelector &selector);

// "  /dev/ttyUSB0  /dev/serial/by-id/usb-...  serial A1B2", a line each.
QString selectedPortsText(const QList<SelectedPort> &ports);

} // namespace qx40::cli

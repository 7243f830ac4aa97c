// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portinfo.h"
#include "link/portprobe.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace qx40::cli {

// One entry of the ports listing: the port behind a COM number, or one of the system's ports
// that no number reaches.
struct ListedPort
{
    std::optional<int> comPort;
    PortProbe probe;
    PortDetails details;
    // False for a port listed as the system reports it, without opening it.
    bool probed = true;
};

// COM1 to COM16 as the port window lists them, then the system's ports beyond them. Each is
// opened and closed again at once; one that cannot be opened at all is left out. On Windows
// the ports beyond are not opened: there an opening can block for long (a Bluetooth port
// connects first), and no COM number of the window's reaches them anyway.
QList<ListedPort> listPorts();

// "COM3  available        /dev/ttyUSB0", the reason after a port that is not available; a
// port beyond the numbers starts with its device.
QString portLine(const ListedPort &port);
// Every field on every line, null where there is nothing to say.
QJsonObject portJson(const ListedPort &port);

} // namespace qx40::cli

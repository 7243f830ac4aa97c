// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// ports: COM1 to COM16 as the port window lists them, with the device behind each, then the
// system's other serial ports.
#include "commandline.h"
#include "commands.h"
#include "exitstatus.h"
#include "output.h"
#include "portlisting.h"

#include <QJsonDocument>

namespace qx40::cli {

int runPorts(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists COM1 to COM16 as the port window sees them: each port that exists, whether it "
        "is available, its device, and why it is not available. Then the system's other serial "
        "ports, which no COM number reaches, each line starting with its device. Every port is "
        "opened and closed again at once."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object per port and line instead (JSON Lines), each with "
                       "every field, null where there is nothing to say: port (\"COM3\", null "
                       "for a port no COM number reaches), available, reason (why not), device, "
                       "by_id (its link in /dev/serial/by-id), vendor_id and product_id (USB ids "
                       "as four hexadecimal digits), serial_number, manufacturer, description. "
                       "No port, no line."));
    parser.addOption(json);
    // A status from parseArguments ends the subcommand before any port is opened.
    if (const auto status = parseArguments(parser, arguments, 0, 0))
        return *status;

    // listPorts opens every port, so it runs once and its list serves both output forms.
    const QList<ListedPort> ports = listPorts();
    for (const ListedPort &port : ports) {
        // JSON goes out through writeOut as the UTF-8 bytes toJson gives, one compact object per
        // line; the text lines go through printOut in the terminal's encoding.
        if (parser.isSet(json))
            writeOut(QJsonDocument(portJson(port)).toJson(QJsonDocument::Compact) + '\n');
        else
            printOut(portLine(port) + QLatin1Char('\n'));
    }
    // With --json and no port, nothing at all is written, so a reader of the lines sees zero lines
    // rather than a message.
    if (ports.isEmpty() && !parser.isSet(json))
        printOut(QStringLiteral("No serial port found.\n"));
    // Finding no port is still a success; a failed write is turned into an error later by
    // finishOutput.
    return kSuccess;
}

} // namespace qx40::cli

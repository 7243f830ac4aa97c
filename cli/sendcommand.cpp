// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// send: tries one item's string on the controlled device itself.
#include "commandline.h"
#include "commands.h"
#include "configinput.h"
#include "exitstatus.h"
#include "messages.h"
#include "model/actiontable.h"
#include "output.h"
#include "portchoice.h"
#include "sendsession.h"

#include <QCoreApplication>

namespace qx40::cli {

namespace {
// One second of listening unless --listen says otherwise.
constexpr int kDefaultListenMs = 1000;
// One hour in milliseconds, 3,600,000, well within an int.
constexpr int kMaxListenMs = 3600 * 1000;
} // namespace

// Arguments are checked first, then the configuration is read, the item is planned and its size
// printed. The event loop then runs until the session ends it.
int runSend(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends one item's bytes to a device (a projector, say) as the box would: at the "
        "configuration's baud rate, 8N1, its waits carried out as real pauses, an escaped "
        "1B sent as the single byte 1B. Prints what is sent and, until the listening time "
        "after the last byte is over, what comes back, in hexadecimal and as text. Ctrl+C "
        "stops and closes the port."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .qxc file."));
    const QCommandLineOption item(
        QStringLiteral("item"),
        QStringLiteral("The item to send, 1 to 33 in the summary's order (1 is Input 1 - "
                       "falling edge, 33 the Startup String)."),
        QStringLiteral("N"));
    const QCommandLineOption port = portOption(QStringLiteral("The device's port"));
    const QCommandLineOption listen(
        QStringLiteral("listen"),
        QStringLiteral("How long to listen after the last byte, in milliseconds (default %1).")
            .arg(kDefaultListenMs),
        QStringLiteral("MS"), QString::number(kDefaultListenMs));
    parser.addOptions({item, port, listen});
    if (const auto status = parseArguments(parser, arguments, 1, 1))
        return *status;
    const QString subcommand = QStringLiteral("send");
    // --item has no default value.
    if (!parser.isSet(item))
        return usageError(QStringLiteral("--item is required"), subcommand);
    const auto ports = portChoices(parser, port, subcommand);
    if (!ports)
        return kUsageError;
    // The --port option, or QX40_PORT, must give exactly one port: none and several are refused
    // with different messages.
    if (ports->size() != 1)
        return usageError(ports->isEmpty() ? QStringLiteral("--port is required (or set QX40_PORT)")
                                           : QStringLiteral("--port takes one port here"),
                          subcommand);
    const auto itemNumber = parseNumber(parser.value(item), 1, kItemCount);
    if (!itemNumber)
        return usageError(QStringLiteral("--item must be 1 to 33"), subcommand);
    // A --listen of 0 is allowed: the session ends right after the last step.
    const auto listenMs = parseNumber(parser.value(listen), 0, kMaxListenMs);
    if (!listenMs)
        return usageError(QStringLiteral("--listen must be 0 to %1").arg(kMaxListenMs), subcommand);

    const ConfigInput input = readConfigFile(parser.positionalArguments().constFirst());
    // The reader's messages are printed even when reading succeeds. A failing status returns
    // before any port is touched.
    printErr(readerMessages(input.messages));
    if (input.status != kSuccess)
        return input.status;

    const ActionItem &chosen = input.configuration.table.item(*itemNumber);
    QList<SendStep> steps = sendPlan(chosen.serialString());
    // The bytes that go out, without the wait codes the box keeps for itself.
    qsizetype onTheLine = 0;
    for (const SendStep &step : steps)
        onTheLine += step.bytes.size();
    printOut(
        QStringLiteral("Item %1, %2: %3 bytes\n").arg(*itemNumber).arg(chosen.name).arg(onTheLine));
    // The baud rate is stored as text in the configuration and converted here.
    SendSession session(std::move(steps), input.configuration.baudRate.toInt(), *listenMs);
    session.start(ports->constFirst());
    // The session lives on this stack frame through exec(), which returns the status the session
    // passes to exit.
    return QCoreApplication::exec();
}

} // namespace qx40::cli

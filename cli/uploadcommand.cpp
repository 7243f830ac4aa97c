// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// upload: the window's upload, from a file to the box on a port; or to several boxes at once,
// or one after another.
#include "commandline.h"
#include "commands.h"
#include "configinput.h"
#include "exitstatus.h"
#include "messages.h"
#include "output.h"
#include "portchoice.h"
#include "uploadsession.h"

#include <QCoreApplication>

namespace qx40::cli {

namespace {
constexpr int kMaxCount = 1000000;
} // namespace

int runUpload(const QStringList &arguments)
{
    const UploadTimings &timings = defaultUploadTimings();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Uploads a configuration file into the box, as the program's Upload button does, byte "
            "for byte: 9600 baud, every byte acknowledged within %1 ms. The file itself is not "
            "changed. Results go to standard output, progress and other remarks to standard error: "
            "a bar on a terminal, progress lines otherwise. Give --port several times to program "
            "that many boxes at once, each port's outcome on its own line; the exit status is then "
            "the worst of them. Ctrl+C stops the upload and closes the port.")
            .arg(timings.replyTimeoutMs));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .qxc file."));
    const QCommandLineOption port = portOption(QStringLiteral("The box's port; may be repeated"));
    const QCommandLineOption repeat(
        QStringLiteral("repeat"),
        QStringLiteral("Program one box after another: after each upload, wait for Enter "
                       "before the next; q and Enter, or Ctrl+D, finish and print a tally. The "
                       "status is then 0 when every box succeeded, else that of the last "
                       "failure. One port only."));
    const QCommandLineOption wait(
        QStringLiteral("wait"),
        QStringLiteral("Program one box after another without a key press: after each box, "
                       "wait until it has been disconnected (%1 checks in a row unanswered over "
                       "%2 ms of silence, or its adapter gone), then until the next box "
                       "answers, and upload to it. Ctrl+C ends with a tally; the status is the "
                       "worst of the boxes.")
            .arg(timings.boxGoneMissedChecks)
            .arg(timings.boxGoneSilenceMs));
    const QCommandLineOption count(
        QStringLiteral("count"),
        QStringLiteral("With --wait: stop after N boxes on each port (programmed or failed)."),
        QStringLiteral("N"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object a line for each box on standard output: file, "
                       "port, device, outcome, status, bytes_sent, seconds, stopped_at, "
                       "message."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Print failures only."));
    const QCommandLineOption verbose(
        {QStringLiteral("v"), QStringLiteral("verbose")},
        QStringLiteral("Also print every exchange: each byte sent, the reply and its time."));
    parser.addOptions({port, repeat, wait, count, json, quiet, verbose});
    if (const auto status = parseArguments(parser, arguments, 1, 1))
        return *status;
    const QString subcommand = QStringLiteral("upload");
    const auto ports = portChoices(parser, port, subcommand);
    if (!ports)
        return kUsageError;
    if (ports->isEmpty())
        return usageError(QStringLiteral("--port is required (or set QX40_PORT)"), subcommand);
    if (parser.isSet(repeat) && (parser.isSet(wait) || ports->size() > 1))
        return usageError(QStringLiteral("--repeat takes one port and excludes --wait"),
                          subcommand);
    if (parser.isSet(quiet) && parser.isSet(verbose))
        return usageError(QStringLiteral("--quiet and --verbose exclude each other"), subcommand);
    UploadSession::Options options;
    if (parser.isSet(count)) {
        const auto boxes = parseNumber(parser.value(count), 1, kMaxCount);
        if (!parser.isSet(wait))
            return usageError(QStringLiteral("--count goes with --wait"), subcommand);
        if (!boxes)
            return usageError(QStringLiteral("--count must be 1 to %1").arg(kMaxCount), subcommand);
        options.count = *boxes;
    }
    QStringList devices;
    for (const PortChoice &choice : *ports) {
        const QString device = choice.device();
        if (devices.contains(choice.name) || (!device.isEmpty() && devices.contains(device)))
            return usageError(QStringLiteral("%1 is given twice").arg(choice.name), subcommand);
        devices << choice.name << device;
    }

    options.file = parser.positionalArguments().constFirst();
    const ConfigInput input = readConfigFile(options.file);
    printErr(readerMessages(input.messages));
    if (input.status != kSuccess)
        return input.status;

    options.repeat = parser.isSet(repeat);
    options.wait = parser.isSet(wait);
    options.json = parser.isSet(json);
    options.verbosity = parser.isSet(quiet)     ? UploadSession::Verbosity::Quiet
                        : parser.isSet(verbose) ? UploadSession::Verbosity::Verbose
                                                : UploadSession::Verbosity::Normal;
    UploadSession session(input.configuration, *ports, options);
    session.start();
    return QCoreApplication::exec();
}

} // namespace qx40::cli

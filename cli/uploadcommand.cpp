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
#include "uploadplan.h"
#include "uploadsession.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

namespace qx40::cli {

namespace {
// The upper bound given to parseNumber for --count, whose range is 1 to this value.
constexpr int kMaxCount = 1000000;
// Read as the log path only when --log is absent; set but empty is refused, and unset means no
// log.
constexpr char kLogVariable[] = "QX40_LOG";
// How long a lock another program holds on the station log is waited for; the tests make it
// shorter.
constexpr int kLogLockWaitMs = 10000;
// Only a positive integer here replaces kLogLockWaitMs; anything else keeps the default.
constexpr char kLogLockWaitVariable[] = "QX40_LOG_LOCK_WAIT_MS";
} // namespace

// The ports to upload to, each selector resolved where it must be now; nothing, with the
// status, when a selector refuses to guess or matches nothing to upload to.
struct ChosenPorts
{
    // Empty when the command must stop with status; with --wait --all it holds an empty list,
    // since lanes are found later.
    std::optional<QList<PortChoice>> ports;
    // Set only for --wait --all: the selector that lanes are drawn from as adapters appear.
    std::optional<PortSelector> lanes;
    int status = kSuccess;
};

// wait arrives already false for a dry run, so there a selector matching nothing is an error
// rather than something waited for.
ChosenPorts choosePorts(const QList<PortChoice> &given, bool all, bool wait,
                        const QString &subcommand)
{
    ChosenPorts chosen;
    const auto selectors = std::count_if(given.cbegin(), given.cend(),
                                         [](const PortChoice &choice) { return choice.selector; });
    // --all needs at least one selector to widen: --all with only plain port names is refused.
    if (all && selectors == 0) {
        chosen.status = usageError(QStringLiteral("--all goes with a selector"), subcommand);
        return chosen;
    }
    if (all && wait) {
        // Lanes that come and go.
        if (given.size() != 1) {
            chosen.status = usageError(
                QStringLiteral("--wait --all takes one selector and no other port"), subcommand);
            return chosen;
        }
        chosen.lanes = given.constFirst().selector;
        chosen.ports.emplace();
        return chosen;
    }
    QList<PortChoice> ports;
    for (const PortChoice &choice : given) {
        if (!choice.selector) {
            ports << choice;
            continue;
        }
        // The selector is resolved against the ports present now.
        const QList<SelectedPort> matches = selectPorts(*choice.selector);
        // With --wait, matching nothing yet is fine, because the box's adapter may be plugged in
        // later.
        if (matches.isEmpty() && !wait) {
            printErr(QStringLiteral("qx40-cli: %1 matches no serial port\n").arg(choice.name));
            chosen.status = kPortError;
            return chosen;
        }
        // Two or more matches without --all are listed on standard error and refused rather than
        // one being picked.
        if (matches.size() > 1 && !all) {
            printErr(QStringLiteral("qx40-cli: %1 matches %2 serial ports; name one, or give "
                                    "--all to take them all:\n")
                         .arg(choice.name)
                         .arg(matches.size()) +
                     selectedPortsText(matches));
            chosen.status = kUsageError;
            return chosen;
        }
        if (!all) {
            // Resolved again at each opening: with --wait it waits for its adapter.
            ports << choice;
            continue;
        }
        // With --all and no --wait, each present match becomes its own port by path, fixed now; an
        // adapter plugged in later is not added.
        for (const SelectedPort &match : matches)
            ports << PortChoice{match.path, 0};
    }
    chosen.ports = ports;
    return chosen;
}

// Checks options and their combinations, reads and pins the file, checks the log, prints the
// dry-run plan, then runs the upload on the event loop, whose return value is the status.
int runUpload(const QStringList &arguments)
{
    // These timings are used only in the help texts below.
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
    const QCommandLineOption sha256(
        QStringLiteral("sha256"),
        QStringLiteral("Upload only if the file's bytes have this SHA-256 (as show --json and "
                       "check --json print it); otherwise say so, send nothing and end with "
                       "status 4."),
        QStringLiteral("HEX"));
    const QCommandLineOption log(
        QStringLiteral("log"),
        QStringLiteral("Append to this station log, a regular file that several commands may "
                       "share, a JSON line when a box's upload starts (outcome \"started\") and "
                       "one when it ends, whatever its outcome, each on the disk before the box "
                       "goes on or its outcome is told. A lock another program holds is waited "
                       "for up to %1 s. When a line cannot be written, the batch stops before "
                       "the next box with status 6, and the line is printed on standard error. "
                       "Default: the QX40_LOG environment variable.")
            .arg(kLogLockWaitMs / 1000),
        QStringLiteral("FILE"));
    const QCommandLineOption station(
        QStringLiteral("station"),
        QStringLiteral("The station's name in the log. Default: the QX40_STATION environment "
                       "variable, else the host name."),
        QStringLiteral("NAME"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("Send nothing: read the file, open and close each port (reporting a port "
                       "that is missing, held or closed to you as an upload would), print the "
                       "bytes each stage would send, the number of exchanges and the least time "
                       "the upload takes on this line, and end with the status a real upload "
                       "would start with. The log is checked, not written nor created."));
    const QCommandLineOption all(
        QStringLiteral("all"),
        QStringLiteral("Take every adapter a selector matches, each its own lane. With --wait, "
                       "an adapter plugged in later becomes a lane as it appears, and a lane "
                       "ends when its adapter goes away; --count then counts per lane."));
    parser.addOptions(
        {port, repeat, wait, count, json, quiet, verbose, sha256, log, station, dryRun, all});
    if (const auto status = parseArguments(parser, arguments, 1, 1))
        return *status;
    const QString subcommand = QStringLiteral("upload");
    const auto ports = portChoices(parser, port, subcommand);
    // Nothing from portChoices ends the command with a usage error.
    if (!ports)
        return kUsageError;
    if (ports->isEmpty())
        return usageError(QStringLiteral("--port is required (or set QX40_PORT)"), subcommand);
    // --all would make one port many, each at its own Enter.
    if (parser.isSet(repeat) && (parser.isSet(wait) || parser.isSet(all) || ports->size() > 1))
        return usageError(QStringLiteral("--repeat takes one port and excludes --wait and --all"),
                          subcommand);
    if (parser.isSet(quiet) && parser.isSet(verbose))
        return usageError(QStringLiteral("--quiet and --verbose exclude each other"), subcommand);
    int boxCount = 0;
    if (parser.isSet(count)) {
        // The value is parsed before --wait is checked, but a missing --wait is reported first:
        // "--count 0" without --wait says "--count goes with --wait".
        const auto boxes = parseNumber(parser.value(count), 1, kMaxCount);
        if (!parser.isSet(wait))
            return usageError(QStringLiteral("--count goes with --wait"), subcommand);
        if (!boxes)
            return usageError(QStringLiteral("--count must be 1 to %1").arg(kMaxCount), subcommand);
        boxCount = *boxes;
    }
    // The value is trimmed and lowered before both the format check and the comparison with the
    // file's digest below, so surrounding spaces and uppercase digits still match.
    static const QRegularExpression hexDigest(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString pinned = parser.value(sha256).trimmed().toLower();
    if (parser.isSet(sha256) && !hexDigest.match(pinned).hasMatch())
        return usageError(QStringLiteral("--sha256 takes 64 hexadecimal digits"), subcommand);
    // An empty name is a script's unset variable, not a wish for no log.
    if (parser.isSet(log) && parser.value(log).isEmpty())
        return usageError(QStringLiteral("--log \"\" names no file; leave --log out to keep no "
                                         "station log"),
                          subcommand);
    // --log, when given, overrides the variable entirely, so the variable's emptiness matters only
    // without it.
    if (!parser.isSet(log) && qEnvironmentVariableIsSet(kLogVariable) &&
        qEnvironmentVariableIsEmpty(kLogVariable))
        return usageError(QStringLiteral("%1 is set but empty; unset it to keep no station log")
                              .arg(QLatin1String(kLogVariable)),
                          subcommand);
    // A dry run passes wait as false, so its ports are resolved once and each is tried once.
    const auto chosen = choosePorts(*ports, parser.isSet(all),
                                    parser.isSet(wait) && !parser.isSet(dryRun), subcommand);
    if (!chosen.ports)
        return chosen.status;
    // Both each choice's name and its device are recorded, so a path and a selector that resolve
    // to the same device count as the same port twice.
    QStringList devices;
    for (const PortChoice &choice : *chosen.ports) {
        const QString device = choice.device();
        // An empty device is not compared, so two choices with no device clash only by name.
        if (devices.contains(choice.name) || (!device.isEmpty() && devices.contains(device)))
            return usageError(QStringLiteral("%1 is given twice").arg(choice.name), subcommand);
        devices << choice.name << device;
    }

    UploadSession::Options options;
    options.file = parser.positionalArguments().constFirst();
    // The file is read only after every option check, so a usage error never depends on the file.
    const ConfigInput input = readConfigFile(options.file);
    printErr(readerMessages(input.messages));
    if (input.status != kSuccess)
        return input.status;
    // A mismatch ends the command before any port is opened; the message gives both digests.
    if (parser.isSet(sha256) && input.sha256 != pinned) {
        printErr(QStringLiteral("qx40-cli: %1: not the pinned file: its SHA-256 is %2, not %3; "
                                "nothing was sent\n")
                     .arg(options.file, input.sha256, pinned));
        return kNotAConfiguration;
    }

    // --wait takes precedence over --repeat; boxCount stays 0 unless --count came with --wait.
    options.batch = BatchPolicy(parser.isSet(wait)     ? BatchPolicy::Next::WhenBoxGone
                                : parser.isSet(repeat) ? BatchPolicy::Next::OnEnter
                                                       : BatchPolicy::Next::None,
                                boxCount);
    options.json = parser.isSet(json);
    const QString logPath =
        parser.isSet(log) ? parser.value(log) : qEnvironmentVariable(kLogVariable);
    // An empty path means no station log: no options.log, no station context and no lock wait are
    // set.
    if (!logPath.isEmpty()) {
        // The log is checked before any box is touched; a dry run passes LeaveMissing, so a
        // missing log in a folder that could hold it passes and nothing is created.
        const StationLog stationLog(logPath);
        if (const auto failure =
                stationLog.check(parser.isSet(dryRun) ? StationLog::Creation::LeaveMissing
                                                      : StationLog::Creation::Create)) {
            printErr(QStringLiteral("qx40-cli: %1: the station log cannot be written (%2); no box "
                                    "was programmed\n")
                         .arg(logPath, *failure));
            return kWriteFailure;
        }
        options.log = stationLog;
        // One context serves every line of the batch, carrying the digest of the file just read.
        options.station = {stationName(parser.value(station)), userName(), input.sha256};
        bool given = false;
        // given is false when the variable is unset or not a number; zero or less also keeps the
        // default, so "abc" gives 10000 ms and "500" gives 500 ms.
        const int lockWaitMs = qEnvironmentVariableIntValue(kLogLockWaitVariable, &given);
        options.logLockWaitMs = given && lockWaitMs > 0 ? lockWaitMs : kLogLockWaitMs;
    }
    // This comes after the log setup, so a dry run still has its log checked and its context
    // built.
    if (parser.isSet(dryRun)) {
        // One try per port, whatever the batch would be.
        options.batch = BatchPolicy();
        options.dryRun = true;
        const int exchanges = uploadExchanges(input.configuration);
        // The plan is printed before the session starts, so it comes ahead of every port's report;
        // the seconds are shown with two decimals.
        printOut(uploadPlanText(input.configuration) +
                 // The line's time alone: each reply also waits on the box and the system.
                 QStringLiteral("%1 exchanges; at least %2 s at 9600 8N1\n")
                     .arg(exchanges)
                     .arg(uploadSeconds(exchanges, 0), 0, 'f', 2));
    }
    options.verbosity = parser.isSet(quiet)     ? UploadSession::Verbosity::Quiet
                        : parser.isSet(verbose) ? UploadSession::Verbosity::Verbose
                                                : UploadSession::Verbosity::Normal;
    // Empty except for --wait --all outside a dry run, where chosen.ports is an empty list.
    options.lanes = chosen.lanes;
    UploadSession session(input.configuration, *chosen.ports, options);
    session.start();
    // The session was started before the event loop runs, so its work happens inside exec, and
    // exec's return value is the command's status.
    return QCoreApplication::exec();
}

} // namespace qx40::cli

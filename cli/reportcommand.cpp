// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// report: the totals of station logs, per station and per file.
#include "boxreport.h"
#include "commandline.h"
#include "commands.h"
#include "config/localbytes.h"
#include "exitstatus.h"
#include "logsummary.h"
#include "output.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qx40::cli {

namespace {

QString totalsText(const LogTotals &totals)
{
    QStringList failures;
    for (auto it = totals.failures.cbegin(); it != totals.failures.cend(); ++it)
        failures << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    // The failed count is boxes minus succeeded, apart from the per-outcome list in parentheses. A
    // missing median is shown as "-". A median of 12.3456 is shown as "12.346 s".
    const auto median = totals.medianSeconds();
    return QStringLiteral("%1 %2, %3 programmed, %4 failed%5; median %6\n")
        .arg(totals.boxes)
        .arg(totals.boxes == 1 ? QStringLiteral("box") : QStringLiteral("boxes"))
        .arg(totals.succeeded)
        .arg(totals.boxes - totals.succeeded)
        .arg(failures.isEmpty()
                 ? QString()
                 : QStringLiteral(" (") + failures.join(QStringLiteral(", ")) + QLatin1Char(')'))
        .arg(median ? QStringLiteral("%1 s").arg(*median, 0, 'f', 3) : QStringLiteral("-"));
}

// Unlike the text form, "failed" here is the per-outcome array, not a count.
QJsonObject totalsJson(const LogTotals &totals)
{
    QJsonArray failures;
    for (auto it = totals.failures.cbegin(); it != totals.failures.cend(); ++it)
        failures.append(QJsonObject{{QStringLiteral("outcome"), it.key()},
                                    {QStringLiteral("boxes"), it.value()}});
    const auto median = totals.medianSeconds();
    return {
        {QStringLiteral("boxes"), totals.boxes},
        {QStringLiteral("succeeded"), totals.succeeded},
        {QStringLiteral("failed"), failures},
        {QStringLiteral("median_seconds"),
         median ? QJsonValue(qRound64(*median * 1000) / 1000.0) : QJsonValue(QJsonValue::Null)},
    };
}

// A whole ISO 8601 date (its midnight, here), or a date and time to the minute or finer, here
// or at an offset: 2026-03-01, 2026-03-01T08:00, 2026-03-01T08:00:00.250+01:00, ...Z. Nothing
// else, so that a typing error never quietly counts from another time.
std::optional<QDateTime> parseSince(const QString &text)
{
    // The groups are: 1 to 3 the date, 4 and 5 the hour and minute, 6 the seconds, 7 the fraction,
    // 8 the zone, 9 the offset's sign, 10 and 11 its hours and minutes.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d\d)-(\d\d)(?:T(\d\d):(\d\d)(?::(\d\d)(?:[.,](\d{1,9}))?)?(Z|([+-])(\d\d):(\d\d))?)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that did not take part captures an empty string, which toInt turns into 0. Missing
    // seconds or offset fields therefore read as 0.
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // The pattern only checks digit counts, so QDate rejects dates such as 2026-02-30.
    if (!date.isValid())
        return std::nullopt;
    if (!match.hasCaptured(4))
        return date.startOfDay();
    // The fraction is padded or cut to three digits: ".5" becomes "500", so 500 ms, and ".250123"
    // becomes "250".
    const int milliseconds = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    // Offsets reach from -12:00 to +14:00.
    const int offsetMinutes = number(10) * 60 + number(11);
    // QTime rejects an hour of 24 or a minute of 60. The offset is checked here because the
    // pattern accepts any two digits, so +15:00 or +01:60 are refused.
    if (!time.isValid() || number(11) > 59 || offsetMinutes > 14 * 60)
        return std::nullopt;
    QDateTime since;
    // Without a zone the time is local. "Z" is UTC. Otherwise a fixed offset in seconds, with its
    // sign taken from group 9.
    if (!match.hasCaptured(8))
        since = QDateTime(date, time);
    else if (match.captured(8) == QLatin1String("Z"))
        since = QDateTime(date, time, QTimeZone::utc());
    else
        since = QDateTime(
            date, time,
            QTimeZone((match.captured(9) == QLatin1String("-") ? -60 : 60) * offsetMinutes));
    // A local time that a clock change skips is no time at all.
    if (!since.isValid() || (!match.hasCaptured(8) && since.time() != time))
        return std::nullopt;
    return since;
}

// The log name that stands for standard input.
constexpr char kStandardInput[] = "-";

struct OpenedLog
{
    // The key is "device:inode" on Unix, so two paths, or a link, to one file give one key.
    QString key;   // the same for two names of one file
    QString error; // why it cannot be read: empty once opened
};

// Opens a log by its name's own bytes (Qt's file classes cannot take every name), and tells the
// file behind it, so that a log named twice (or through a link) counts once. A device is
// refused: it would be read for ever (/dev/zero), or taken from whoever it serves; a terminal
// is fine, for a log typed or pasted.
OpenedLog openLog(const QString &path, QFile &log)
{
#ifdef Q_OS_UNIX
    const int handle =
        path == QLatin1String(kStandardInput)
            ? ::dup(STDIN_FILENO)
            : ::open(toLocalBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat status = {};
    if (handle < 0 || ::fstat(handle, &status) != 0) {
        // errno is saved before close() can change it.
        const int error = errno;
        if (handle >= 0)
            ::close(handle);
        return {QString(), qt_error_string(error)};
    }
    if ((S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) && !::isatty(handle)) {
        ::close(handle);
        return {QString(), QStringLiteral("a device, not a log")};
    }
    // AutoCloseHandle only takes over the handle once opening succeeds, so a failed open closes it
    // here.
    if (!log.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return {QString(), log.errorString()};
    }
    return {QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino), QString()};
#else
    // Without Unix file identities, standard input's key is "-" itself, so "-" named twice counts
    // once.
    if (path == QLatin1String(kStandardInput))
        return {path, log.open(stdin, QIODevice::ReadOnly) ? QString() : log.errorString()};
    log.setFileName(path);
    if (!log.open(QIODevice::ReadOnly))
        return {QString(), log.errorString()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A path that cannot be made canonical keys as it was written.
    return {canonical.isEmpty() ? path : canonical, QString()};
#endif
}

void printSummary(const LogSummary &summary)
{
    QString text;
    // Stations come first, then files. Everything is built into one string and written with a
    // single printOut. Only the first 16 hex characters of the SHA-256 are shown.
    for (auto it = summary.stations().cbegin(); it != summary.stations().cend(); ++it)
        text +=
            QStringLiteral("station %1: ").arg(escapedControls(it.key())) + totalsText(it.value());
    for (auto it = summary.files().cbegin(); it != summary.files().cend(); ++it)
        text +=
            QStringLiteral("file %1 (SHA-256 %2): ")
                .arg(escapedControls(it.key().file), escapedControls(it.key().sha256.left(16))) +
            totalsText(it.value());
    printOut(text);
}

void writeSummaryJson(const LogSummary &summary)
{
    QJsonArray stations;
    for (auto it = summary.stations().cbegin(); it != summary.stations().cend(); ++it) {
        QJsonObject station = totalsJson(it.value());
        insertName(station, QStringLiteral("station"), it.key());
        stations.append(station);
    }
    QJsonArray files;
    for (auto it = summary.files().cbegin(); it != summary.files().cend(); ++it) {
        QJsonObject file = totalsJson(it.value());
        insertName(file, QStringLiteral("file"), it.key().file);
        // The JSON keeps the full SHA-256.
        file.insert(QStringLiteral("sha256"), it.key().sha256);
        files.append(file);
    }
    QJsonArray skipped;
    for (const LogSummary::Skipped &line : summary.skipped()) {
        QJsonObject entry{{QStringLiteral("line"), line.line}};
        insertName(entry, QStringLiteral("log"), line.log);
        skipped.append(entry);
    }
    const QJsonObject root{{QStringLiteral("stations"), stations},
                           {QStringLiteral("files"), files},
                           {QStringLiteral("skipped"), skipped}};
    writeOut(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace

int runReport(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads station logs (upload --log) and prints the totals per station and "
                       "per file: boxes, boxes programmed, failures by outcome and the median "
                       "seconds of a box programmed. A box started and never ended counts as "
                       "unknown. A damaged line (one cut short by a power loss, or with a value "
                       "no box could have) is skipped, and named on standard error. A log named "
                       "twice counts once."));
    parser.addPositionalArgument(QStringLiteral("LOG"),
                                 QStringLiteral("One or more logs; - reads standard input."),
                                 QStringLiteral("LOG..."));
    const QCommandLineOption since(
        QStringLiteral("since"),
        QStringLiteral("Count only the boxes from this time on: an ISO 8601 date "
                       "(2026-03-01, local midnight) or date and time (2026-03-01T08:00 here, "
                       "2026-03-01T08:00:00.5+01:00, 2026-03-01T07:00Z); nothing else."),
        QStringLiteral("WHEN"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print JSON instead: stations and files, each with boxes, succeeded, "
                       "failed (outcome and boxes) and median_seconds, and the lines skipped."));
    parser.addOptions({since, json});
    // When parseArguments returns a status, that status ends the command before any log is opened.
    if (const auto status = parseArguments(parser, arguments, 1, -1))
        return *status;
    const QString subcommand = QStringLiteral("report");
    std::optional<QDateTime> from;
    if (parser.isSet(since)) {
        from = parseSince(parser.value(since));
        // A --since that cannot be read is a usage error before any log is read.
        if (!from)
            return usageError(QStringLiteral("--since \"%1\" is not an ISO 8601 date (2026-03-01) "
                                             "or date and time (2026-03-01T08:00, "
                                             "2026-03-01T08:00:00+01:00)")
                                  .arg(escapedControls(parser.value(since))),
                              subcommand);
    }

    LogSummary summary(from.value_or(QDateTime()));
    // The first log that cannot be opened or read sets kFileUnreadable. Later failures keep that
    // status, and the remaining logs are still counted.
    int status = kSuccess;
    // Each log once, however it is named.
    QList<std::pair<QString, QString>> read;
    for (const QString &path : parser.positionalArguments()) {
        const QString name =
            path == QLatin1String(kStandardInput) ? QStringLiteral("standard input") : path;
        QFile log;
        const OpenedLog opened = openLog(path, log);
        QString why = opened.error;
        if (why.isEmpty()) {
            const auto same = std::find_if(read.cbegin(), read.cend(), [&](const auto &earlier) {
                return earlier.first == opened.key;
            });
            // A second name of a log already read is reported and skipped, without changing the
            // status.
            if (same != read.cend()) {
                printErr(QStringLiteral("qx40-cli: %1: the same log as %2; counted once\n")
                             .arg(escapedControls(name), escapedControls(same->second)));
                continue;
            }
            // The log is recorded before it is read, so a later name of a log that failed partway
            // is skipped as the same log rather than tried again.
            read.append({opened.key, name});
            if (summary.addLog(name, log))
                continue;
            // A read failure is reported through QFile's error text.
            why = log.errorString();
        }
        printErr(QStringLiteral("qx40-cli: %1: %2\n").arg(escapedControls(name), why));
        if (status == kSuccess)
            status = kFileUnreadable;
    }
    // finish() is called after the last log and before any totals or skipped lines are read from
    // the summary.
    summary.finish();
    // Damaged lines are named on standard error in both output forms; the JSON lists them as well.
    for (const LogSummary::Skipped &line : summary.skipped())
        printErr(QStringLiteral("qx40-cli: %1: line %2 is damaged; skipped\n")
                     .arg(escapedControls(line.log))
                     .arg(line.line));
    if (parser.isSet(json))
        writeSummaryJson(summary);
    else
        printSummary(summary);
    // The totals are printed even when some logs failed; only the exit status tells of it.
    return status;
}

} // namespace qx40::cli

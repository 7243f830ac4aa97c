// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// report: the totals of station logs, per station and per file.
#include "commandline.h"
#include "commands.h"
#include "exitstatus.h"
#include "logsummary.h"
#include "output.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qx40::cli {

namespace {

QString totalsText(const LogTotals &totals)
{
    QStringList failures;
    for (auto it = totals.failures.cbegin(); it != totals.failures.cend(); ++it)
        failures << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    const auto median = totals.medianSeconds();
    return QStringLiteral("%1 boxes, %2 programmed, %3 failed%4; median %5\n")
        .arg(totals.boxes)
        .arg(totals.succeeded)
        .arg(totals.boxes - totals.succeeded)
        .arg(failures.isEmpty()
                 ? QString()
                 : QStringLiteral(" (") + failures.join(QStringLiteral(", ")) + QLatin1Char(')'))
        .arg(median ? QStringLiteral("%1 s").arg(*median, 0, 'f', 3) : QStringLiteral("-"));
}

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

// A date alone is its midnight, here.
std::optional<QDateTime> parseSince(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            time = date.startOfDay();
    }
    return time.isValid() ? std::optional(time) : std::nullopt;
}

void printSummary(const LogSummary &summary)
{
    QString text;
    for (auto it = summary.stations().cbegin(); it != summary.stations().cend(); ++it)
        text += QStringLiteral("station %1: ").arg(it.key()) + totalsText(it.value());
    for (auto it = summary.files().cbegin(); it != summary.files().cend(); ++it)
        text +=
            QStringLiteral("file %1 (SHA-256 %2): ").arg(it.key().file, it.key().sha256.left(16)) +
            totalsText(it.value());
    printOut(text);
}

void writeSummaryJson(const LogSummary &summary)
{
    QJsonArray stations;
    for (auto it = summary.stations().cbegin(); it != summary.stations().cend(); ++it) {
        QJsonObject station = totalsJson(it.value());
        station.insert(QStringLiteral("station"), it.key());
        stations.append(station);
    }
    QJsonArray files;
    for (auto it = summary.files().cbegin(); it != summary.files().cend(); ++it) {
        QJsonObject file = totalsJson(it.value());
        file.insert(QStringLiteral("file"), it.key().file);
        file.insert(QStringLiteral("sha256"), it.key().sha256);
        files.append(file);
    }
    QJsonArray skipped;
    for (const LogSummary::Skipped &line : summary.skipped())
        skipped.append(
            QJsonObject{{QStringLiteral("log"), line.log}, {QStringLiteral("line"), line.line}});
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
                       "seconds of a box programmed. A damaged line (one cut short by a power "
                       "loss) is skipped, and named on standard error."));
    parser.addPositionalArgument(QStringLiteral("LOG"), QStringLiteral("One or more logs."),
                                 QStringLiteral("LOG..."));
    const QCommandLineOption since(
        QStringLiteral("since"),
        QStringLiteral("Count only the boxes from this time on: an ISO 8601 date "
                       "(2026-03-01, local midnight) or time (2026-03-01T08:00:00+01:00)."),
        QStringLiteral("WHEN"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print JSON instead: stations and files, each with boxes, succeeded, "
                       "failed (outcome and boxes) and median_seconds, and the lines skipped."));
    parser.addOptions({since, json});
    if (const auto status = parseArguments(parser, arguments, 1, -1))
        return *status;
    const QString subcommand = QStringLiteral("report");
    std::optional<QDateTime> from;
    if (parser.isSet(since)) {
        from = parseSince(parser.value(since));
        if (!from)
            return usageError(QStringLiteral("--since takes an ISO 8601 date or time"), subcommand);
    }

    LogSummary summary(from.value_or(QDateTime()));
    int status = kSuccess;
    for (const QString &path : parser.positionalArguments()) {
        QFile log(path);
        if (!log.open(QIODevice::ReadOnly)) {
            printErr(QStringLiteral("qx40-cli: %1: %2\n").arg(path, log.errorString()));
            if (status == kSuccess)
                status = kFileUnreadable;
            continue;
        }
        summary.addLog(path, log.readAll());
    }
    for (const LogSummary::Skipped &line : summary.skipped())
        printErr(QStringLiteral("qx40-cli: %1: line %2 is damaged; skipped\n")
                     .arg(line.log)
                     .arg(line.line));
    if (parser.isSet(json))
        writeSummaryJson(summary);
    else
        printSummary(summary);
    return status;
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boxreport.h"

#include "config/localbytes.h"
#include "output.h"
#include "texts/uploadmessages.h"
#include "texts/uploadoutcomes.h"

#include <QJsonDocument>

namespace qx40::cli {

namespace {

// The stage's name as stopped_at.stage carries it in the JSON; a value outside the enumeration
// falls back to "sync".
const char *stageName(UploadOutcome::Stage stage)
{
    switch (stage) {
    case UploadOutcome::Stage::Sync:
        return "sync";
    case UploadOutcome::Stage::BaudRate:
        return "baud-rate";
    case UploadOutcome::Stage::Startup:
        return "startup";
    case UploadOutcome::Stage::Length:
        return "length";
    case UploadOutcome::Stage::String:
        return "string";
    }
    return "sync";
}

// The upload counts as having reached the box only when it did not succeed and byteCount is above
// zero. A success, or a failure with a byteCount of zero, gives no stopping point.
bool reachedTheBox(const UploadOutcome &outcome)
{
    return outcome.kind != UploadOutcome::Kind::Success && outcome.byteCount > 0;
}

// An aborted upload gets the command's own sentence, naming what interrupted it. Any other outcome
// gives the window's messages for it, joined by separator: a space for one line, a newline
// otherwise.
QString messageText(const BoxResult &result, const QString &separator)
{
    if (result.outcome.kind == UploadOutcome::Kind::Aborted) {
        return QStringLiteral("interrupted by %1: the upload was stopped and the port closed. The "
                              "box is not programmed; start the upload again.")
            .arg(result.interruptedBy);
    }
    QStringList lines;
    for (const UploadMessage &message : uploadReport(result.outcome).messages)
        lines << message.text;
    return lines.join(separator);
}

} // namespace

QString stoppedAtText(const UploadOutcome &outcome)
{
    if (!reachedTheBox(outcome))
        return {};
    // The numbers are printed as the outcome holds them: the BaudRate stage with byte 2 gives "at
    // baud-rate byte 2 of 2".
    switch (outcome.stage) {
    case UploadOutcome::Stage::Sync:
        return QStringLiteral("at the sync byte");
    case UploadOutcome::Stage::BaudRate:
        return QStringLiteral("at baud-rate byte %1 of 2").arg(outcome.byte);
    case UploadOutcome::Stage::Startup:
        return QStringLiteral("at the startup-condition byte");
    case UploadOutcome::Stage::Length:
        return QStringLiteral("at item %1, its length byte").arg(outcome.item);
    case UploadOutcome::Stage::String:
        return QStringLiteral("at item %1, byte %2 of %3")
            .arg(outcome.item)
            .arg(outcome.byte)
            .arg(outcome.byteCount);
    }
    return {};
}

QString boxReportText(const BoxResult &result, const QString &portPrefix)
{
    const QString stoppedAt = stoppedAtText(result.outcome);
    const QString port = escapedControls(result.port);
    // The window has no words for an interruption: the line is the command's own.
    const QString own = result.outcome.kind == UploadOutcome::Kind::Aborted
                            ? QStringLiteral("qx40-cli: %1: ").arg(port)
                            : QString();
    // With a prefix, the whole report is one line. For an interruption the command's own
    // "qx40-cli: PORT: " takes the prefix's place, the messages are joined by spaces, and the
    // reason and the stopping point follow in parentheses.
    if (!portPrefix.isEmpty()) {
        QString line =
            (own.isEmpty() ? portPrefix : own) + messageText(result, QStringLiteral(" "));
        if (!result.reason.isEmpty())
            line += QStringLiteral(" (") + result.reason + QLatin1Char(')');
        if (!stoppedAt.isEmpty())
            line += QStringLiteral(" (stopped ") + stoppedAt + QLatin1Char(')');
        return line + QLatin1Char('\n');
    }
    // Without a prefix, each message takes its own line. The reason and the stopping point then
    // each follow on a line of their own that names the port, with its control characters escaped.
    QString text = own + messageText(result, QStringLiteral("\n")) + QLatin1Char('\n');
    if (!result.reason.isEmpty())
        text += QStringLiteral("qx40-cli: %1: %2\n").arg(port, result.reason);
    if (!stoppedAt.isEmpty())
        text += QStringLiteral("qx40-cli: %1: the upload stopped %2\n").arg(port, stoppedAt);
    return text;
}

// JSON carries text, and a name that is not UTF-8 has no text of its own: it is shown with a
// replacement character where its odd bytes are, and its bytes go in key_bytes, in hex, so that
// strict parsers take the line and a script can still find the file.
void insertName(QJsonObject &line, const QString &key, const QString &name)
{
    if (!holdsRawBytes(name)) {
        line.insert(key, name);
        return;
    }
    QString shown = name;
    // Walks the UTF-16 units. A high surrogate followed by a low one is a proper pair; it is kept,
    // and both units are stepped over. Any surrogate left on its own becomes U+FFFD, since a lone
    // surrogate has no UTF-8 form.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() &&
            shown.at(i + 1).isLowSurrogate())
            ++i;
        else if (shown.at(i).isSurrogate())
            shown[i] = QChar::ReplacementCharacter;
    }
    line.insert(key, shown);
    // The hex comes from toLocalBytes of the name as given, not of the shown copy, so the
    // replacement characters never reach key_bytes.
    line.insert(key + QStringLiteral("_bytes"), QString::fromLatin1(toLocalBytes(name).toHex()));
}

QJsonObject boxJson(const BoxResult &result)
{
    QJsonObject stoppedAt;
    if (reachedTheBox(result.outcome)) {
        stoppedAt.insert(QStringLiteral("stage"), QLatin1String(stageName(result.outcome.stage)));
        // An item of 0 or below is written as null rather than as a number.
        stoppedAt.insert(QStringLiteral("item"), result.outcome.item > 0
                                                     ? QJsonValue(result.outcome.item)
                                                     : QJsonValue(QJsonValue::Null));
        stoppedAt.insert(QStringLiteral("byte"), result.outcome.byte);
        stoppedAt.insert(QStringLiteral("of"), result.outcome.byteCount);
        stoppedAt.insert(QStringLiteral("text"), stoppedAtText(result.outcome));
    }
    QJsonObject line;
    insertName(line, QStringLiteral("file"), result.file);
    insertName(line, QStringLiteral("port"), result.port);
    line.insert(QStringLiteral("device"),
                result.device.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(result.device));
    line.insert(QStringLiteral("outcome"), QLatin1String(outcomeRow(result.outcome.kind).jsonName));
    line.insert(QStringLiteral("status"), result.status);
    line.insert(QStringLiteral("bytes_sent"), result.bytesSent);
    // Rounded to the millisecond: 1.23456 seconds gives qRound64(1234.56) = 1235, so 1.235.
    line.insert(QStringLiteral("seconds"), qRound64(result.seconds * 1000) / 1000.0);
    line.insert(QStringLiteral("stopped_at"),
                stoppedAt.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(stoppedAt));
    // Unlike the text report, the message never carries the stopping point, which has its own key;
    // the reason follows the messages on a new line.
    QString message = messageText(result, QStringLiteral("\n"));
    if (!result.reason.isEmpty())
        message += QLatin1Char('\n') + result.reason;
    line.insert(QStringLiteral("message"), message);
    return line;
}

QByteArray boxJsonLine(const BoxResult &result)
{
    // Compact output keeps each box on a single line, so a run of boxes gives one JSON object a
    // line.
    return QJsonDocument(boxJson(result)).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logsummary.h"

#include "config/localbytes.h"
#include "texts/uploadoutcomes.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace qx40::cli {

namespace {

// The one outcome counted as programmed; every other final outcome is counted as a failure under
// its own name.
constexpr char kSuccess[] = "success";
// Marks a box's start record, which is matched to its final record by upload_id.
constexpr char kStarted[] = "started";
constexpr char kUnknown[] = "unknown";
// Far beyond any upload: even a box that acknowledges every byte at the last moment is done
// within an hour and a quarter.
constexpr double kLongestBoxSeconds = 24 * 3600;

// True only for the JSON names of the six final outcome kinds; "started" or any other text gives
// false.
bool isFinalOutcome(const QString &outcome)
{
    using Kind = UploadOutcome::Kind;
    for (const Kind kind : {Kind::Success, Kind::NoSync, Kind::Unacknowledged, Kind::PortBusy,
                            Kind::Error, Kind::Aborted}) {
        if (outcome == QLatin1String(outcomeRow(kind).jsonName))
            return true;
    }
    return false;
}

// A name as given: where it was not UTF-8 the record carries its bytes beside the shown text.
std::optional<QString> recordedName(const QJsonObject &record, const QString &key)
{
    const QJsonValue name = record.value(key);
    const QJsonValue bytes = record.value(key + QStringLiteral("_bytes"));
    // A missing or non-string name makes the record incomplete, so the line is skipped.
    if (!name.isString())
        return std::nullopt;
    if (bytes.isUndefined())
        return name.toString();
    const QByteArray hex = bytes.toString().toLatin1();
    const auto decoded = QByteArray::fromHex(hex);
    // The round trip rejects any text that is not whole hex pairs, since whatever fromHex passes
    // over is missing from decoded.toHex(); without isString, a non-string value would give "" on
    // both sides and pass.
    if (!bytes.isString() || decoded.toHex() != hex.toLower())
        return std::nullopt;
    return fromLocalBytes(decoded);
}

// Every box adds to boxes, and either to succeeded with its seconds or to one failure count, so
// boxes always equals succeeded plus the sum of failures.
void addBox(LogTotals &totals, const QString &outcome, double seconds)
{
    ++totals.boxes;
    if (outcome == QLatin1String(kSuccess)) {
        ++totals.succeeded;
        totals.secondsProgrammed << seconds;
    } else {
        ++totals.failures[outcome];
    }
}

} // namespace

std::optional<double> LogTotals::medianSeconds() const
{
    if (secondsProgrammed.isEmpty())
        return std::nullopt;
    QList<double> sorted = secondsProgrammed;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype middle = sorted.size() / 2;
    // Example: {4, 1, 3, 2} sorts to 1 2 3 4, middle is 2, and the median is (2 + 3) / 2 = 2.5;
    // with an odd size the middle element is the median.
    return sorted.size() % 2 ? sorted.at(middle) : (sorted.at(middle - 1) + sorted.at(middle)) / 2;
}

bool LogSummary::addLog(const QString &log, QIODevice &device)
{
    constexpr qint64 kChunk = 1 << 16;
    QByteArray pending;
    qint64 number = 0;
    // A line grown longer than a record: the rest of it is read and dropped, never held.
    bool dropping = false;
    qint64 got = 0;
    for (;;) {
        const qsizetype kept = pending.size();
        pending.resize(kept + kChunk);
        got = device.read(pending.data() + kept, kChunk);
        // A negative result (a read error) is treated as 0 bytes, so pending keeps only what was
        // really read.
        pending.resize(kept + qMax<qint64>(got, 0));
        if (got <= 0)
            break;
        qsizetype start = 0;
        // The search starts at kept because the carried tail is known to hold no line end.
        for (qsizetype end; (end = pending.indexOf('\n', qMax(start, kept))) >= 0;
             start = end + 1) {
            ++number;
            // The first line end after dropping ends the overlong line: it still takes a number
            // but is not added.
            if (dropping)
                dropping = false;
            else
                addLine(log, number, QByteArrayView(pending).sliced(start, end - start));
        }
        pending.remove(0, start);
        // A tail with no line end that has grown past the limit is skipped once, under the number
        // its line will have, then dropped chunk by chunk.
        if (pending.size() > kLongestRecord) {
            if (!dropping)
                m_skipped.append({log, number + 1});
            dropping = true;
            pending.clear();
        }
    }
    // A last line without its line end still counts.
    if (!dropping && !pending.isEmpty())
        addLine(log, number + 1, pending);
    // True only when reading stopped at the end of the data; -1 means a read error.
    return got == 0;
}

void LogSummary::addLine(const QString &log, qint64 lineNumber, QByteArrayView line)
{
    // Blank lines are passed over without being listed as skipped.
    if (line.trimmed().isEmpty())
        return;
    if (line.size() > kLongestRecord) {
        m_skipped.append({log, lineNumber});
        return;
    }
    // Text that is not JSON, or not an object, gives an empty object, which fails the checks
    // below.
    const QJsonObject record = QJsonDocument::fromJson(line.toByteArray()).object();
    const QDateTime time =
        QDateTime::fromString(record.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    const auto station = recordedName(record, QStringLiteral("station"));
    const auto file = recordedName(record, QStringLiteral("file"));
    const QJsonValue sha256 = record.value(QStringLiteral("sha256"));
    const QString outcome = record.value(QStringLiteral("outcome")).toString();
    const bool started = outcome == QLatin1String(kStarted);
    const QJsonValue seconds = record.value(QStringLiteral("seconds"));
    const QJsonValue uploadId = record.value(QStringLiteral("upload_id"));
    // A line cut short, one no command of ours wrote, or a value no box could have.
    const bool whole =
        time.isValid() && station && !station->isEmpty() && file && sha256.isString() &&
        (started || isFinalOutcome(outcome)) &&
        (started || (seconds.isDouble() && seconds.toDouble() >= 0 &&
                     seconds.toDouble() <= kLongestBoxSeconds)) &&
        (uploadId.isUndefined() ? !started : !QUuid::fromString(uploadId.toString()).isNull());
    // Example: a "started" record with no upload_id could never be matched, so it is skipped.
    if (!whole) {
        m_skipped.append({log, lineNumber});
        return;
    }
    const Box box{time, *station, {*file, sha256.toString()}};
    const QString id = uploadId.toString();
    if (started) {
        // A start whose end was already read closes that pair here: the box was counted when its
        // end arrived.
        if (!m_endedUnstarted.remove(id))
            m_started.insert(id, box);
        return;
    }
    // An end whose start has not been read is remembered, so that the later start is not kept
    // waiting and counted as unknown; either way the end is counted now.
    if (!id.isEmpty() && !m_started.remove(id))
        m_endedUnstarted.insert(id);
    count(box, outcome, seconds.toDouble());
}

void LogSummary::finish()
{
    // Clearing m_started after counting keeps a second finish() from counting the same boxes
    // again.
    for (const Box &box : std::as_const(m_started))
        count(box, QLatin1String(kUnknown), 0);
    m_started.clear();
}

void LogSummary::count(const Box &box, const QString &outcome, double seconds)
{
    // The since filter looks at the time of the record counted: the final record for an ended box,
    // the start record for an unknown one.
    if (m_since.isValid() && box.time < m_since)
        return;
    addBox(m_stations[box.station], outcome, seconds);
    addBox(m_files[box.file], outcome, seconds);
}

} // namespace qx40::cli

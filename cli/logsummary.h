// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <optional>
#include <tuple>

class QIODevice;

namespace qx40::cli {

// One group's boxes in station logs.
struct LogTotals
{
    int boxes = 0;
    int succeeded = 0;
    // By outcome's JSON name ("no-sync"...); "unknown" for a box started and never ended.
    QMap<QString, int> failures;
    // Of the boxes programmed: a failure's time is mostly a time-out.
    QList<double> secondsProgrammed;

    std::optional<double> medianSeconds() const;
};

// The totals of station logs per station and per file (its name and SHA-256), and the lines
// skipped as damaged. Logs are read a line at a time, so their size does not matter. A box's
// start record is matched with its final record by their upload_id, in whichever order the
// logs come; a box started and never ended counts once finish() is called.
class LogSummary
{
public:
    struct Skipped
    {
        QString log;
        qint64 line = 0;
    };
    struct FileKey
    {
        QString file;
        QString sha256;
        bool operator<(const FileKey &other) const
        {
            return std::tie(file, sha256) < std::tie(other.file, other.sha256);
        }
    };

    // Longer than any record: its names, escaped in JSON, and their bytes in hex.
    static constexpr qsizetype kLongestRecord = 4 * 1024 * 1024;

    // Boxes before since are left out; an invalid since leaves none out.
    explicit LogSummary(const QDateTime &since = QDateTime()) : m_since(since) {}

    // Adds the lines of one log as they are read; log names it in the skipped lines. False when
    // the device failed to read, with the lines before counted.
    bool addLog(const QString &log, QIODevice &device);
    // Adds one line (its line end left off); lineNumber counts from 1.
    void addLine(const QString &log, qint64 lineNumber, QByteArrayView line);
    // Counts the boxes whose start was read and whose end was not, as "unknown".
    void finish();

    // Stations and files by their names as given: bytes that are not UTF-8 are back as the
    // record's station_bytes and file_bytes tell them.
    const QMap<QString, LogTotals> &stations() const { return m_stations; }
    const QMap<FileKey, LogTotals> &files() const { return m_files; }
    const QList<Skipped> &skipped() const { return m_skipped; }

private:
    struct Box
    {
        QDateTime time;
        QString station;
        FileKey file;
    };
    void count(const Box &box, const QString &outcome, double seconds);

    QDateTime m_since;
    QMap<QString, LogTotals> m_stations;
    QMap<FileKey, LogTotals> m_files;
    QList<Skipped> m_skipped;
    // Started and not yet seen ending, by upload_id.
    QHash<QString, Box> m_started;
    // Ended before their start was read (logs named newest first): few, only where a log was
    // rotated mid-box.
    QSet<QString> m_endedUnstarted;
};

} // namespace qx40::cli

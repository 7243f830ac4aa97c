// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <tuple>

namespace qx40::cli {

// One group's boxes in station logs.
struct LogTotals
{
    int boxes = 0;
    int succeeded = 0;
    // By outcome's JSON name ("no-sync"...).
    QMap<QString, int> failures;
    // Of the boxes programmed: a failure's time is mostly a time-out.
    QList<double> secondsProgrammed;

    std::optional<double> medianSeconds() const;
};

// The totals of station logs per station and per file (its name and SHA-256), and the lines
// skipped as damaged.
class LogSummary
{
public:
    struct Skipped
    {
        QString log;
        int line = 0;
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

    // Boxes before since are left out; an invalid since leaves none out.
    explicit LogSummary(const QDateTime &since = QDateTime()) : m_since(since) {}

    // Adds the lines of one log; log names it in the skipped lines.
    void addLog(const QString &log, const QByteArray &bytes);

    const QMap<QString, LogTotals> &stations() const { return m_stations; }
    const QMap<FileKey, LogTotals> &files() const { return m_files; }
    const QList<Skipped> &skipped() const { return m_skipped; }

private:
    QDateTime m_since;
    QMap<QString, LogTotals> m_stations;
    QMap<FileKey, LogTotals> m_files;
    QList<Skipped> m_skipped;
};

} // namespace qx40::cli

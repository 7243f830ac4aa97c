// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logsummary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace qx40::cli {

namespace {

constexpr char kSuccess[] = "success";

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
    return sorted.size() % 2 ? sorted.at(middle) : (sorted.at(middle - 1) + sorted.at(middle)) / 2;
}

void LogSummary::addLog(const QString &log, const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject box = QJsonDocument::fromJson(line).object();
        const QDateTime time =
            QDateTime::fromString(box.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        const QString station = box.value(QStringLiteral("station")).toString();
        const QString outcome = box.value(QStringLiteral("outcome")).toString();
        // A line cut short, or one no command of ours wrote.
        if (!time.isValid() || station.isEmpty() || outcome.isEmpty() ||
            !box.value(QStringLiteral("seconds")).isDouble()) {
            m_skipped.append({log, int(i + 1)});
            continue;
        }
        if (m_since.isValid() && time < m_since)
            continue;
        const double seconds = box.value(QStringLiteral("seconds")).toDouble();
        addBox(m_stations[station], outcome, seconds);
        addBox(m_files[{box.value(QStringLiteral("file")).toString(),
                        box.value(QStringLiteral("sha256")).toString()}],
               outcome, seconds);
    }
}

} // namespace qx40::cli

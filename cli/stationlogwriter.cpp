// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stationlogwriter.h"

namespace qx40::cli {

namespace {
// Another command's record holds the lock a few milliseconds: the first tries come soon, and
// the wait is said once it is longer than that.
constexpr int kFirstRetryMs = 2;
constexpr int kLongestRetryMs = 50;
constexpr int kSayWaitingAfterMs = 100;
} // namespace

StationLogWriter::StationLogWriter(const StationLog &log, int lockWaitMs, QObject *parent)
    : QObject(parent), m_log(log), m_lockWaitMs(lockWaitMs)
{
    m_retry.setSingleShot(true);
    m_retry.setTimerType(Qt::PreciseTimer);
    connect(&m_retry, &QTimer::timeout, this, &StationLogWriter::writeQueued);
}

void StationLogWriter::append(const QByteArray &line, Done done)
{
    m_queue.push_back({line, std::move(done)});
    // One written from a done handler waits its turn in the loop that runs it.
    if (!m_writing && !m_retry.isActive())
        writeQueued();
}

void StationLogWriter::stopWaiting(const QString &reason)
{
    m_noWaiting = reason;
    if (m_retry.isActive()) {
        m_retry.stop();
        writeQueued();
    }
}

void StationLogWriter::writeQueued()
{
    m_writing = true;
    while (!m_queue.empty()) {
        if (!writeFirst()) {
            m_writing = false;
            return;
        }
    }
    m_writing = false;
    emit idle();
}

bool StationLogWriter::writeFirst()
{
    const StationLog::Append append = m_log.tryAppend(m_queue.front().line);
    std::optional<QString> failure;
    if (append.result == StationLog::Append::Result::Held) {
        if (!m_held.isValid()) {
            m_held.start();
            m_retryMs = kFirstRetryMs;
        }
        const qint64 waited = m_held.elapsed();
        const bool waits = !m_noWaiting && waited < m_lockWaitMs;
        // Said once the wait is longer than another command's record takes, and in any case
        // before the lock counts as never taken.
        if (!m_noWaiting && !m_toldWaiting &&
            (waited >= qMin(kSayWaitingAfterMs, m_lockWaitMs / 2) || !waits)) {
            m_toldWaiting = true;
            emit waiting(QStringLiteral("qx40-cli: %1: another program holds the station log's "
                                        "lock; waiting up to %2 s for it\n")
                             .arg(m_log.path())
                             .arg(m_lockWaitMs / 1000.0));
        }
        if (waits) {
            m_retry.start(int(qMin<qint64>(m_retryMs, m_lockWaitMs - waited)));
            m_retryMs = qMin(2 * m_retryMs, kLongestRetryMs);
            return false;
        }
        failure = m_noWaiting ? *m_noWaiting
                              : QStringLiteral("another program held its lock for %1 s")
                                    .arg(m_lockWaitMs / 1000.0);
    } else if (append.result == StationLog::Append::Result::Failed) {
        failure = append.reason;
    }
    m_held.invalidate();
    m_toldWaiting = false;
    // Told while still queued: whatever the handler does, the writer is not idle yet.
    const Done done = m_queue.front().done;
    done(failure);
    m_queue.pop_front();
    return true;
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "stationlog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace qx40::cli {

// Appends records to a station log in the order given, on the event loop. A lock another
// program holds is waited for, up to a bound, by trying again on a timer: the ports keep
// going and signals are heard meanwhile. A lock never taken is a failed write.
class StationLogWriter : public QObject
{
    Q_OBJECT

public:
    // Nothing when the line is on the disk, else the reason it is not.
    using Done = std::function<void(const std::optional<QString> &failure)>;

    StationLogWriter(const StationLog &log, int lockWaitMs, QObject *parent = nullptr);

    const StationLog &log() const { return m_log; }
    // done runs once the line is on the disk or cannot be: before append() returns when the
    // log is free and nothing waits before it.
    void append(const QByteArray &line, Done done);
    // From now on a held lock is not waited for: what waits gets one more try, and fails with
    // reason if the lock is still held.
    void stopWaiting(const QString &reason);
    bool isIdle() const { return m_queue.empty(); }

signals:
    // The lock has been held a while: say so.
    void waiting(const QString &text);
    // Every line given has been written or has failed.
    void idle();

private:
    struct Record
    {
        QByteArray line;
        Done done;
    };

    void writeQueued();
    // Tries the first record; false while its lock is held and may still be waited for.
    bool writeFirst();

    StationLog m_log;
    const int m_lockWaitMs;
    std::deque<Record> m_queue;
    QTimer m_retry;
    QElapsedTimer m_held;
    int m_retryMs = 0;
    bool m_toldWaiting = false;
    bool m_writing = false;
    std::optional<QString> m_noWaiting;
};

} // namespace qx40::cli

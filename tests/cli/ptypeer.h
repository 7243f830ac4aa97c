// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A device at the far end of a pseudo-terminal that records each byte with the time it
// arrived, and may answer a carriage return. A thread of its own blocks in read(), at
// real-time priority where that is allowed, so that an arrival is timed as it happens rather
// than when the test's event loop gets to it.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace qx40::test {

class PtyPeer
{
public:
    struct Arrival
    {
        char byte;
        qint64 atNs;
    };

    ~PtyPeer()
    {
        // Once no slave is open any more, the master's read ends the thread.
        if (m_slaveKeeper >= 0)
            ::close(m_slaveKeeper);
        if (m_reader.joinable())
            m_reader.join();
        if (m_master >= 0)
            ::close(m_master);
    }

    // Links the slave side as com<n> in linkFolder. Call answerCarriageReturnWith() first.
    bool start(const QString &linkFolder, int n)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, name, sizeof name) != 0)
            return false;
        // Keeps the master from seeing a hang-up while the program has the device closed.
        m_slaveKeeper = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_slaveKeeper < 0)
            return false;
        termios raw{};
        ::tcgetattr(m_slaveKeeper, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slaveKeeper, TCSANOW, &raw);
        const QString link = QDir(linkFolder).filePath(QStringLiteral("com") + QString::number(n));
        QFile::remove(link);
        if (!QFile::link(QString::fromLocal8Bit(name), link))
            return false;
        m_clock.start();
        m_reader = std::thread([this] { readMaster(); });
        return true;
    }

    void answerCarriageReturnWith(const QByteArray &reply) { m_reply = reply; }
    // Drops the line once count bytes have arrived, as a pulled cable does. Call before start().
    void hangUpAfter(int count) { m_hangUpAfter = count; }

    QByteArray bytes() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QByteArray all;
        for (const Arrival &arrival : m_arrivals)
            all += arrival.byte;
        return all;
    }
    QList<Arrival> arrivals() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrivals;
    }
    // The line speed the far end set, read through the master.
    speed_t outputSpeed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_speed;
    }

private:
    void readMaster()
    {
        const sched_param priority{sched_get_priority_min(SCHED_FIFO)};
        // Refused without the right to it; the normal priority then has to do.
        ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &priority);
        char buffer[256];
        for (;;) {
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            const qint64 now = m_clock.nsecsElapsed();
            if (got <= 0)
                return;
            termios settings{};
            std::lock_guard<std::mutex> lock(m_mutex);
            if (::tcgetattr(m_master, &settings) == 0)
                m_speed = ::cfgetospeed(&settings);
            for (ssize_t i = 0; i < got; ++i) {
                m_arrivals.append({buffer[i], now});
                if (buffer[i] == '\r' && !m_reply.isEmpty()) {
                    [[maybe_unused]] const auto written =
                        ::write(m_master, m_reply.constData(), std::size_t(m_reply.size()));
                }
            }
            if (m_hangUpAfter > 0 && m_arrivals.size() >= m_hangUpAfter) {
                // With the master closed, the far end's side of the line is hung up.
                ::close(m_master);
                m_master = -1;
                return;
            }
        }
    }

    int m_master = -1;
    int m_slaveKeeper = -1;
    std::thread m_reader;
    QElapsedTimer m_clock;
    mutable std::mutex m_mutex;
    QList<Arrival> m_arrivals;
    QByteArray m_reply;
    int m_hangUpAfter = 0;
    speed_t m_speed = 0;
};

} // namespace qx40::test

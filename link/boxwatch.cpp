// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/boxwatch.h"

#include "link/porterror.h"
#include "link/portprobe.h"
#include "link/protocol.h"

#include <QFileInfo>

namespace qx40 {

BoxWatch::BoxWatch(const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_timings(timings)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_port.isOpen())
            openPort();
        else if (m_checking)
            roundOver();
        else
            check();
    });
    connect(&m_port, &SerialPort::received, this, [this] {
        m_answered = true;
        m_silence.start();
    });
    connect(&m_port, &SerialPort::failed, this, [this] {
        if (!m_running)
            return;
        stop();
        emit gone();
    });
}

void BoxWatch::start(const QString &device)
{
    stop();
    m_device = device;
    m_running = true;
    m_checking = false;
    m_held = false;
    m_answeredChecks = 0;
    m_missedInARow = 0;
    m_silence.start();
    // Held from the start, so that a device that goes and comes back under the same name
    // between two checks is still seen to go.
    QMetaObject::invokeMethod(this, &BoxWatch::openPort, Qt::QueuedConnection);
}

void BoxWatch::stop()
{
    m_running = false;
    m_timer.stop();
    m_port.close();
}

void BoxWatch::openPort()
{
    if (!m_running || m_port.isOpen())
        return;
    const std::optional<Failure> error = m_port.open(m_device);
    if (error) {
        bool deviceGone = error->number == kPortErrorBase + QSerialPort::DeviceNotFoundError;
#ifdef Q_OS_UNIX
        // A device node that went is not always reported as not found.
        deviceGone = deviceGone || !QFileInfo::exists(m_device);
#endif
        if (!deviceGone && isHeldByAnotherProgram(*error, m_device)) {
            // A glance at the ports by another program; the box cannot go unseen meanwhile,
            // as checks resume once the port is ours again.
            if (!m_held)
                emit held(refusalOf(m_device));
            m_held = true;
            m_checking = false;
            m_timer.start(m_timings.replyTimeoutMs);
            return;
        }
        stop();
        if (deviceGone)
            emit gone();
        else
            emit failed(*error);
        return;
    }
    m_held = false;
    // The box gets a reply time-out's rest after its last acknowledgement.
    m_timer.start(m_timings.replyTimeoutMs);
}

void BoxWatch::check()
{
    m_checking = true;
    m_answered = false;
    m_port.write(char(kSync));
    m_timer.start(m_timings.replyTimeoutMs);
}

void BoxWatch::roundOver()
{
    if (m_answered) {
        m_missedInARow = 0;
        if (++m_answeredChecks >= m_timings.boxWatchChecks) {
            stop();
            emit stayed();
            return;
        }
    } else {
        ++m_missedInARow;
    }
    if (m_missedInARow >= m_timings.boxGoneMissedChecks &&
        m_silence.elapsed() >= m_timings.boxGoneSilenceMs) {
        stop();
        emit gone();
        return;
    }
    check();
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sendsession.h"

#include "exitstatus.h"
#include "link/porterror.h"
#include "messages.h"
#include "output.h"
#include "texts/uploadoutcomes.h"
#include "texts/usertexts.h"

#include <QCoreApplication>

namespace qx40::cli {

namespace {
constexpr int kBytesPerLine = 16;
// Start, 8 data and stop bit: the time a byte takes on the line.
constexpr int kBitsPerByte = 10;

// As the upload reports a port error: a busy port with the reason, any other with its number.
int reportPortError(const Failure &error, const QString &portName, const QString &device)
{
    UploadOutcome outcome;
    outcome.kind =
        isPortUnavailable(error) ? UploadOutcome::Kind::PortBusy : UploadOutcome::Kind::Error;
    outcome.failure = error;
    if (outcome.kind == UploadOutcome::Kind::PortBusy) {
        printErr(portNotAvailableLines(portName, device));
    } else {
        for (const UploadMessage &message : uploadReport(outcome).messages)
            printErr(message.text + QLatin1Char('\n'));
    }
    return outcomeRow(outcome.kind).exitStatus;
}
} // namespace

SendSession::SendSession(QList<SendStep> steps, int baudRate, int listenMs, QObject *parent)
    : QObject(parent), m_steps(std::move(steps)), m_baudRate(baudRate), m_listenMs(listenMs)
{
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    m_drainCheck.setSingleShot(true);
    m_drainCheck.setTimerType(Qt::PreciseTimer);
    connect(&m_drainCheck, &QTimer::timeout, this, &SendSession::checkDrained);
    connect(&m_pause, &QTimer::timeout, this, &SendSession::nextStep);
    connect(&m_port, &SerialPort::received, this, &SendSession::onReceived);
    // The port is closed by then, and reports a lost line once, as the upload's does.
    connect(&m_port, &SerialPort::failed, this, [this](const Failure &error) {
        end(reportPortError(error, m_portChoice.name, m_device));
    });
    connect(&m_interruption, &Interruption::interrupted, this, [this] {
        m_port.close();
        printErr(QStringLiteral("qx40-cli: %1: interrupted by %2: the port is closed.\n")
                     .arg(m_portChoice.name, m_interruption.cause()));
        end(m_interruption.exitStatus());
    });
}

void SendSession::start(const PortChoice &port)
{
    m_portChoice = port;
    m_device = port.device();
    if (m_device.isEmpty()) {
        end(reportPortError(portErrorFor(QSerialPort::DeviceNotFoundError,
                                         QStringLiteral("No serial device for ") + port.name),
                            port.name, m_device));
        return;
    }
    if (const std::optional<Failure> error = m_port.open(m_device, m_baudRate)) {
        end(reportPortError(*error, port.name, m_device));
        return;
    }
    printOut(QStringLiteral("%1 (%2) at %3 baud, 8N1\n").arg(port.name, m_device).arg(m_baudRate));
    m_clock.start();
    nextStep();
}

void SendSession::nextStep()
{
    if (m_ended)
        return;
    ++m_stepIndex;
    if (m_stepIndex == m_steps.size()) {
        log(QStringLiteral("  "), QStringLiteral("listening for %1").arg(durationText(m_listenMs)));
        m_pause.start(m_listenMs);
        return;
    }
    if (m_stepIndex > m_steps.size()) {
        m_port.close();
        end(kSuccess);
        return;
    }
    const SendStep &step = m_steps.at(m_stepIndex);
    for (qsizetype at = 0; at < step.bytes.size(); at += kBytesPerLine)
        log(QStringLiteral("->"), hexAndText(step.bytes.mid(at, kBytesPerLine)));
    if (step.pauseMs > 0)
        log(QStringLiteral("  "), QStringLiteral("wait %1").arg(durationText(step.pauseMs)));
    if (step.bytes.isEmpty()) {
        m_pause.start(step.pauseMs);
        return;
    }
    m_port.write(step.bytes);
    // The line needs the bytes' time before the pause begins.
    m_drainCheck.start(lineMilliseconds(step.bytes.size()));
}

int SendSession::lineMilliseconds(qint64 bytes) const
{
    return int((bytes * kBitsPerByte * 1000 + m_baudRate - 1) / m_baudRate);
}

void SendSession::checkDrained()
{
    // A driver held back by the line (or by a slow adapter) still has some queued.
    if (const qint64 queued = m_port.bytesQueued(); queued > 0) {
        m_drainCheck.start(lineMilliseconds(queued));
        return;
    }
    m_pause.start(m_steps.at(m_stepIndex).pauseMs);
}

void SendSession::onReceived(const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size(); at += kBytesPerLine)
        log(QStringLiteral("<-"), hexAndText(bytes.mid(at, kBytesPerLine)));
}

void SendSession::log(const QString &direction, const QString &text)
{
    const double seconds = m_clock.isValid() ? m_clock.elapsed() / 1000.0 : 0.0;
    printOut(QStringLiteral("%1 s  %2 %3\n").arg(seconds, 8, 'f', 3).arg(direction, text));
}

void SendSession::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_pause.stop();
    m_drainCheck.stop();
    // Queued, so that an end from start() still reaches the event loop once it runs.
    QMetaObject::invokeMethod(
        this, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
}

} // namespace qx40::cli

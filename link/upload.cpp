// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/upload.h"

#include "link/latencytimer.h"
#include "link/portnames.h"
#include "link/serialport.h"
#include "link/uploadsequence.h"

#include <QTimer>

namespace qx40 {

namespace {

// Whatever isPortUnavailable accepts becomes PortBusy, so the user is asked to free the port;
// every other failure stays Error.
UploadOutcome::Kind errorKind(const Failure &error)
{
    return isPortUnavailable(error) ? UploadOutcome::Kind::PortBusy : UploadOutcome::Kind::Error;
}

} // namespace

// Joins the sequence to the port and to the reply timer.
class UploadEngine
{
public:
    UploadEngine(Upload &upload, const UploadTimings &timings);

    bool start(int comPort, const Configuration &configuration);
    bool start(const QString &device, const Configuration &configuration, const QString &noDevice);
    void finish(const UploadOutcome &outcome);
    void finishLater(const UploadOutcome &outcome);
    void finishLater(const Failure &error);

    Upload &m_upload;
    SerialPort m_port;
    UploadSequence m_sequence;
    const UploadTimings &m_timings;
    QTimer m_replyTimer;
    int m_progressTotal = 0;
    // Counted as each byte is handed to the port, not as it leaves the line.
    int m_bytesSent = 0;
    bool m_running = false;
    bool m_dryRun = false;
    std::optional<int> m_latencyMs;
    // Tells a report queued by one start() from the next start().
    int m_generation = 0;
};

UploadEngine::UploadEngine(Upload &upload, const UploadTimings &timings)
    : m_upload(upload), m_timings(timings)
{
    m_replyTimer.setSingleShot(true);
    // A default timer may fire up to 5 % early.
    m_replyTimer.setTimerType(Qt::PreciseTimer);
    // The expiry goes to the sequence, which decides what a missing reply means; the same timeout
    // also reaches Upload::replyTimedOut further down, for logging.
    QObject::connect(&m_replyTimer, &QTimer::timeout, &m_sequence, &UploadSequence::replyTimedOut);
    QObject::connect(&m_sequence, &UploadSequence::waitStarted, &m_replyTimer,
                     [this] { m_replyTimer.start(m_timings.replyTimeoutMs); });
    QObject::connect(&m_sequence, &UploadSequence::waitEnded, &m_replyTimer, &QTimer::stop);
    // The byte is counted before it is written, so bytesSent() includes the sync byte.
    QObject::connect(&m_sequence, &UploadSequence::writeRequested, &m_upload, [this](char byte) {
        ++m_bytesSent;
        m_port.write(byte);
        emit m_upload.byteSent(quint8(byte));
    });
    // Listeners see the bytes before the sequence acts on them, so a reply is logged ahead of
    // whatever it sets off.
    QObject::connect(&m_port, &SerialPort::received, &m_upload, [this](const QByteArray &bytes) {
        emit m_upload.bytesReceived(bytes);
        m_sequence.received(bytes);
    });
    QObject::connect(&m_replyTimer, &QTimer::timeout, &m_upload, &Upload::replyTimedOut);
    QObject::connect(&m_port, &SerialPort::failed, &m_upload, [this](const Failure &error) {
        // Port failures outside a run are ignored. During a run the outcome records the stage and
        // byte that was under way.
        if (m_running) {
            UploadOutcome outcome = m_sequence.outcomeHere(errorKind(error));
            outcome.failure = error;
            finish(outcome);
        }
    });
    QObject::connect(&m_sequence, &UploadSequence::synchronised, &m_upload, &Upload::synchronised);
    // Finishing closes the port, which is better not done inside its own readyRead.
    QObject::connect(&m_sequence, &UploadSequence::finished, &m_upload,
                     [this](const UploadOutcome &outcome) { finishLater(outcome); });
}

bool UploadEngine::start(int comPort, const Configuration &configuration)
{
    // An empty path from portDevice ends in the no-device message for that number, e.g. COM3 gives
    // "No serial device for COM3".
    return start(portDevice(comPort), configuration,
                 QStringLiteral("No serial device for COM") + QString::number(comPort));
}

bool UploadEngine::start(const QString &device, const Configuration &configuration,
                         const QString &noDevice)
{
    // A second start while running is refused and leaves the running upload's state alone.
    if (m_running)
        return false;
    m_running = true;
    // The new generation makes any report still queued by finishLater from the previous run drop
    // itself.
    ++m_generation;
    m_progressTotal = progressTotalFor(configuration);
    m_bytesSent = 0;
    m_sequence.resetProgressCount();

    // A baud rate with no byte pair cannot be sent. The call still returns true, because the
    // failure arrives through finished().
    if (!baudRateBytes(configuration.baudRate)) {
        finishLater(Failure{kUnsendableConfiguration, configuration.baudRate});
        return true;
    }
    if (device.isEmpty()) {
        finishLater(portErrorFor(QSerialPort::DeviceNotFoundError, noDevice));
        return true;
    }
    // Cleared before opening, so a failed opening leaves no latency from an earlier port.
    m_latencyMs.reset();
    if (const auto error = m_port.open(device)) {
        finishLater(*error);
        return true;
    }
    // Read only once the port is open.
    m_latencyMs = latencyTimerMs(device);
    // A dry run reports success straight after a good opening, so finished() tells only whether
    // the port could be opened.
    if (m_dryRun) {
        m_port.close();
        finishLater(UploadOutcome{});
        return true;
    }
    // The sequence copies what it sends, so later edits do not reach this upload.
    m_sequence.start(configuration);
    return true;
}

void UploadEngine::finishLater(const UploadOutcome &outcome)
{
    // Queued, so finished() comes from the event loop. The lambda carries its generation and does
    // nothing if that run has already ended, through abort() or an earlier report, or if a new
    // start() has followed.
    QMetaObject::invokeMethod(
        &m_upload,
        [this, outcome, generation = m_generation] {
            if (m_running && generation == m_generation)
                finish(outcome);
        },
        Qt::QueuedConnection);
}

void UploadEngine::finishLater(const Failure &error)
{
    UploadOutcome outcome;
    outcome.kind = errorKind(error);
    outcome.failure = error;
    finishLater(outcome);
}

// The timer and the sequence stop first, so a late timeout or reply cannot act. The port closes
// and m_running clears before finished(), so its handlers see isPortOpen() false and may start
// again at once.
void UploadEngine::finish(const UploadOutcome &outcome)
{
    m_replyTimer.stop();
    m_sequence.stop();
    m_port.close();
    m_running = false;
    emit m_upload.finished(outcome);
}

Upload::Upload(const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<UploadEngine>(*this, timings))
{
    // The registration lets UploadOutcome travel by value as a signal argument through queued
    // connections.
    qRegisterMetaType<UploadOutcome>();
}

Upload::~Upload()
{
    // No signal may reach a half-destroyed owner.
    blockSignals(true);
    // The engine, with its port and timer, goes before QObject's own teardown.
    m_engine.reset();
}

bool Upload::start(int comPort, const Configuration &configuration)
{
    return m_engine->start(comPort, configuration);
}

bool Upload::start(const QString &device, const Configuration &configuration)
{
    return m_engine->start(device, configuration, QStringLiteral("No serial device given"));
}

void Upload::setDryRun(bool dryRun)
{
    // Read only at the next start(), so a change during a run does not affect that run.
    m_engine->m_dryRun = dryRun;
}

void Upload::setHoldAfterSync(bool hold)
{
    m_engine->m_sequence.setHoldAfterSync(hold);
}

void Upload::resumeAfterSync()
{
    m_engine->m_sequence.resumeAfterSync();
}

void Upload::bindToNode(const std::optional<DeviceNode> &node)
{
    m_engine->m_port.bindToNode(node);
}

bool Upload::isRunning() const
{
    return m_engine->m_running;
}

bool Upload::isPortOpen() const
{
    return m_engine->m_port.isOpen();
}

void Upload::abort()
{
    // When idle nothing is emitted. Otherwise the outcome records where the sequence stood, e.g.
    // stage Length of item 5.
    if (m_engine->m_running)
        m_engine->finish(m_engine->m_sequence.outcomeHere(UploadOutcome::Kind::Aborted));
}

int Upload::progressCount() const
{
    return m_engine->m_sequence.progressCount();
}

int Upload::progressTotal() const
{
    return m_engine->m_progressTotal;
}

std::optional<int> Upload::latencyMs() const
{
    return m_engine->m_latencyMs;
}

int Upload::bytesSent() const
{
    return m_engine->m_bytesSent;
}

} // namespace qx40

#include "link/upload.h"

#include "link/portnames.h"
#include "link/serialport.h"
#include "link/uploadsequence.h"

#include <QTimer>

namespace qx40 {

namespace {

UploadOutcome errorOutcome(const Failure &error, UploadOutcome::Stage stage, int item)
{
    UploadOutcome outcome;
    outcome.kind =
        isPortUnavailable(error) ? UploadOutcome::Kind::PortBusy : UploadOutcome::Kind::Error;
    outcome.stage = stage;
    outcome.item = item;
    outcome.failure = error;
    return outcome;
}

} // namespace

// Joins the sequence to the port and to Timer1.
class UploadEngine
{
public:
    UploadEngine(Upload &upload, const UploadTimings &timings);

    bool start(int comPort, const Configuration &configuration);
    void finish(const UploadOutcome &outcome);
    void finishLater(const UploadOutcome &outcome);
    void finishLater(const Failure &error);

    Upload &m_upload;
    SerialPort m_port;
    UploadSequence m_sequence;
    const UploadTimings &m_timings;
    QTimer m_timer1;
    int m_progressTotal = 0;
    bool m_running = false;
    // Tells a report queued by one start() from the next start().
    int m_generation = 0;
};

UploadEngine::UploadEngine(Upload &upload, const UploadTimings &timings)
    : m_upload(upload), m_timings(timings)
{
    m_timer1.setSingleShot(true);
    // A default timer may fire up to 5 % early.
    m_timer1.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer1, &QTimer::timeout, &m_sequence, &UploadSequence::replyTimedOut);
    QObject::connect(&m_sequence, &UploadSequence::waitStarted, &m_timer1,
                     [this] { m_timer1.start(m_timings.replyTimeoutMs); });
    QObject::connect(&m_sequence, &UploadSequence::waitEnded, &m_timer1, &QTimer::stop);
    QObject::connect(&m_sequence, &UploadSequence::writeRequested, &m_port,
                     qOverload<char>(&SerialPort::write));
    QObject::connect(&m_port, &SerialPort::received, &m_sequence, &UploadSequence::received);
    QObject::connect(&m_port, &SerialPort::failed, &m_upload, [this](const Failure &error) {
        if (m_running)
            finish(errorOutcome(error, m_sequence.stage(), m_sequence.item()));
    });
    QObject::connect(&m_sequence, &UploadSequence::synchronised, &m_upload, &Upload::synchronised);
    // Finishing closes the port, which is better not done inside its own readyRead.
    QObject::connect(&m_sequence, &UploadSequence::finished, &m_upload,
                     [this](const UploadOutcome &outcome) { finishLater(outcome); });
}

bool UploadEngine::start(int comPort, const Configuration &configuration)
{
    if (m_running)
        return false;
    m_running = true;
    ++m_generation;
    m_progressTotal = progressTotalFor(configuration);
    m_sequence.resetProgressCount();

    if (!baudRateBytes(configuration.baudRate)) {
        finishLater({kUnsendableConfiguration,
                     QStringLiteral("Unknown baud rate: ") + configuration.baudRate});
        return true;
    }
    const QString device = portDevice(comPort);
    if (device.isEmpty()) {
        finishLater(
            portErrorFor(QSerialPort::DeviceNotFoundError,
                         QStringLiteral("No serial device for COM") + QString::number(comPort)));
        return true;
    }
    if (const auto error = m_port.open(device)) {
        finishLater(*error);
        return true;
    }
    // The sequence copies what it sends, so later edits do not reach this upload.
    m_sequence.start(configuration);
    return true;
}

void UploadEngine::finishLater(const UploadOutcome &outcome)
{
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
    finishLater(errorOutcome(error, UploadOutcome::Stage::Sync, 0));
}

void UploadEngine::finish(const UploadOutcome &outcome)
{
    m_timer1.stop();
    m_sequence.stop();
    m_port.close();
    m_running = false;
    emit m_upload.finished(outcome);
}

Upload::Upload(const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<UploadEngine>(*this, timings))
{
    qRegisterMetaType<UploadOutcome>();
}

Upload::~Upload()
{
    // No signal may reach a half-destroyed owner.
    blockSignals(true);
    m_engine.reset();
}

bool Upload::start(int comPort, const Configuration &configuration)
{
    return m_engine->start(comPort, configuration);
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
    if (m_engine->m_running) {
        UploadOutcome outcome;
        outcome.kind = UploadOutcome::Kind::Aborted;
        outcome.stage = m_engine->m_sequence.stage();
        outcome.item = m_engine->m_sequence.item();
        m_engine->finish(outcome);
    }
}

int Upload::progressCount() const
{
    return m_engine->m_sequence.progressCount();
}

int Upload::progressTotal() const
{
    return m_engine->m_progressTotal;
}

} // namespace qx40

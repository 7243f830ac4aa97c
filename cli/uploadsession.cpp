#include "uploadsession.h"

#include "exitstatus.h"
#include "link/portnames.h"
#include "link/progress.h"
#include "messages.h"
#include "output.h"
#include "texts/uploadmessages.h"

#include <QCoreApplication>

namespace qx40::cli {

UploadSession::UploadSession(const Configuration &configuration, int comPort, bool repeat,
                             QObject *parent)
    : QObject(parent), m_configuration(configuration), m_comPort(comPort), m_repeat(repeat),
      m_progress(stdoutIsTerminal(), [this] { return m_upload.progressCount(); })
{
    connect(&m_upload, &Upload::synchronised, this,
            [this] { m_progress.start(m_upload.progressTotal()); });
    connect(&m_upload, &Upload::finished, this, &UploadSession::onFinished);
    connect(&m_interruption, &Interruption::interrupted, this, &UploadSession::onInterrupted);
    connect(&m_input, &LineReader::lineRead, this, [this](const QByteArray &line) {
        // A terminal echoes the Enter; from a file or pipe the prompt's line is ended here.
        if (!stdinIsTerminal())
            printOut(QStringLiteral("\n"));
        if (line.trimmed().toLower() == "q")
            end(m_lastFailure);
        else
            startUpload();
    });
    connect(&m_input, &LineReader::ended, this, [this] {
        printOut(QStringLiteral("\n"));
        end(m_lastFailure);
    });
}

void UploadSession::start()
{
    startUpload();
}

void UploadSession::startUpload()
{
    printOut(QStringLiteral("Uploading to COM%1 (%2); the box's switch must stand at PRG.\n")
                 .arg(m_comPort)
                 .arg(portDevice(m_comPort).isEmpty() ? QStringLiteral("no device")
                                                      : portDevice(m_comPort)));
    m_upload.start(m_comPort, m_configuration);
}

int UploadSession::statusFor(const UploadOutcome &outcome)
{
    switch (outcome.kind) {
    case UploadOutcome::Kind::Success:
        return kSuccess;
    case UploadOutcome::Kind::NoSync:
        return kNoSync;
    case UploadOutcome::Kind::Unacknowledged:
        return kUnacknowledged;
    case UploadOutcome::Kind::PortBusy:
        return kPortNotAvailable;
    case UploadOutcome::Kind::Error:
        return kPortError;
    case UploadOutcome::Kind::Aborted:
        return kInterrupted; // the signal's own status replaces it
    }
    return kPortError;
}

void UploadSession::report(const UploadOutcome &outcome)
{
    if (outcome.kind == UploadOutcome::Kind::Aborted) {
        printErr(QStringLiteral("Interrupted by %1: the upload was stopped and the port closed. "
                                "The box is not programmed; start the upload again.\n")
                     .arg(m_interruption.cause()));
        return;
    }
    QString text;
    for (const UploadMessage &message : uploadReport(outcome).messages)
        text += message.text + QLatin1Char('\n');
    if (outcome.kind == UploadOutcome::Kind::Success) {
        printOut(text);
        return;
    }
    if (outcome.kind == UploadOutcome::Kind::PortBusy)
        text = portNotAvailableLines(m_comPort, portDevice(m_comPort));
    printErr(text);
}

void UploadSession::onFinished(const UploadOutcome &outcome)
{
    const bool succeeded = outcome.kind == UploadOutcome::Kind::Success;
    m_progress.finish(succeeded);
    report(outcome);
    const int status = outcome.kind == UploadOutcome::Kind::Aborted ? m_interruption.exitStatus()
                                                                    : statusFor(outcome);
    if (succeeded) {
        ++m_succeeded;
    } else {
        ++m_failed;
        m_lastFailure = status;
    }
    if (!m_repeat || outcome.kind == UploadOutcome::Kind::Aborted) {
        end(status);
        return;
    }
    askForNextBox();
}

void UploadSession::askForNextBox()
{
    printOut(QStringLiteral("Connect the next box and press Enter (q and Enter, or Ctrl+D, to "
                            "finish): "));
    m_input.requestLine();
}

void UploadSession::onInterrupted()
{
    if (m_upload.isRunning()) {
        // finished(Aborted) follows at once, with the port closed.
        m_upload.abort();
        return;
    }
    printOut(QStringLiteral("\n"));
    end(m_interruption.exitStatus());
}

void UploadSession::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_repeat) {
        printOut(
            QStringLiteral("Boxes programmed: %1, failed: %2\n").arg(m_succeeded).arg(m_failed));
    }
    QCoreApplication::exit(status);
}

} // namespace qx40::cli

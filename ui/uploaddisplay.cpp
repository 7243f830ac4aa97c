#include "ui/uploaddisplay.h"

#include "config/document.h"
#include "ui/usermessages.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace qx40 {

namespace {
const QColor kUploadingColour(0, 255, 0);
const QColor kFailedColour(255, 0, 0);
} // namespace

UploadDisplay::UploadDisplay(Document &document, const Controls &controls, QWidget *window,
                             PortNumber portNumber)
    : QObject(window), UploadDisplayControls(controls), m_document(document), m_window(window),
      m_portNumber(std::move(portNumber))
{
    connect(UploadButton, &QPushButton::clicked, this, &UploadDisplay::UploadButton_Click);
    connect(UploadTracker, &QTimer::timeout, this, &UploadDisplay::UploadTracker_Timer);
    connect(&m_upload, &Upload::synchronised, this, &UploadDisplay::onUploadSynchronised);
    connect(&m_upload, &Upload::finished, this, &UploadDisplay::onUploadFinished);
}

UploadDisplay::~UploadDisplay()
{
    disconnect(&m_upload, nullptr, this, nullptr);
    if (m_uploading)
        QApplication::restoreOverrideCursor();
}

void UploadDisplay::abort()
{
    if (m_upload.isRunning())
        m_upload.abort();
}

void UploadDisplay::setReplyTimeout(int milliseconds)
{
    m_upload.setReplyTimeout(milliseconds);
}

void UploadDisplay::setUploadTrackerInterval(int milliseconds)
{
    m_trackerInterval = milliseconds;
}

void UploadDisplay::setProgressTotal()
{
    ProgressBar->setMaximum(progressTotalFor(m_document.configuration()));
}

void UploadDisplay::UploadButton_Click()
{
    // The window stays live during an upload; a second press must not start another.
    if (m_uploading)
        return;
    m_uploading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setProgressTotal();
    ProgressBar->setValue(0);
    ProgressBar->show();

    if (!m_document.currentFilePath().isEmpty()) {
        const Document::Outcome saved = m_document.saveFile(m_document.currentFilePath());
        emit fileSaved();
        if (!showSaveBeforeUpload(m_window, saved)) {
            endUpload();
            return;
        }
    }

    if (!m_upload.start(m_portNumber(), m_document.configuration())) {
        endUpload();
        return;
    }
    // A port that did not open is reported next, before the button ever turns green.
    if (!m_upload.isPortOpen())
        return;
    setUploadButtonColour(kUploadingColour);
    UploadButton->setText(QStringLiteral("Uploading"));
    PercentLabel->show();
    PercentageLabel->setText(QStringLiteral("0 %"));
    PercentageLabel->show();
    PercentLabel->repaint();
    PercentageLabel->repaint();
}

void UploadDisplay::onUploadSynchronised()
{
    UploadTracker->start(m_trackerInterval);
}

void UploadDisplay::UploadTracker_Timer()
{
    const int count = m_upload.progressCount();
    ProgressBar->setValue(count);
    PercentageLabel->setText(percentText(count, ProgressBar->maximum()) + QStringLiteral(" %"));
    PercentageLabel->repaint();
}

void UploadDisplay::onUploadFinished(const UploadOutcome &outcome)
{
    UploadTracker->stop();
    // The full count shows behind the message of success.
    if (outcome.kind == UploadOutcome::Kind::Success)
        UploadTracker_Timer();
    showUploadOutcome(m_window, outcome, [this] { setUploadButtonColour(kFailedColour); });
    endUpload();
}

void UploadDisplay::setUploadButtonColour(const QColor &colour)
{
    QPalette palette = UploadButton->palette();
    palette.setColor(QPalette::Button, colour);
    UploadButton->setPalette(palette);
}

void UploadDisplay::endUpload()
{
    UploadTracker->stop();
    ProgressBar->setValue(0);
    ProgressBar->hide();
    PercentLabel->hide();
    PercentageLabel->hide();
    UploadButton->setText(QStringLiteral("Upload"));
    // Back to the button face the style gives.
    UploadButton->setPalette(QPalette());
    QApplication::restoreOverrideCursor();
    m_uploading = false;
    emit ended();
}

} // namespace qx40

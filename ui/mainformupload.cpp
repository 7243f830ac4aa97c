// The upload's window side: the busy pointer, the button's caption and colour, the progress
// display and the messages.
#include "ui/mainform.h"

#include "link/uploadmessages.h"
#include "ui/messageboxes.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace qx40 {

namespace {
// The button turns green once the port is open and stays so while bytes are sent.
const QColor kUploadingColour(0, 255, 0);
// Red marks a failed upload while its messages are shown; endUpload then puts back the style's
// colour.
const QColor kFailedColour(255, 0, 0);

// Message A: the box is not answering at all, or stopped answering.
void showCannotCommunicate(QWidget *parent)
{
    showMessage(parent, cannotCommunicateText(), cannotCommunicateTitle());
}

// Message B: a byte went unacknowledged.
void showProblemSending(QWidget *parent)
{
    showMessage(parent, problemSendingText(), problemSendingTitle());
}
} // namespace

void MainForm::setReplyTimeout(int milliseconds)
{
    m_upload.setReplyTimeout(milliseconds);
}

void MainForm::setUploadTrackerInterval(int milliseconds)
{
    // Only stored; it takes effect the next time the tracker starts, after synchronisation.
    m_trackerInterval = milliseconds;
}

void MainForm::setProgressTotal()
{
    // The bar's maximum comes from the configuration, and progressCount is measured against it.
    ProgressBar->setMaximum(progressTotalFor(m_document.configuration()));
}

void MainForm::UploadButton_Click()
{
    // The window stays live during an upload; a second press must not start another.
    if (m_uploading)
        return;
    // Set before anything else, so presses during the save and the port opening are ignored too.
    m_uploading = true;
    // The wait cursor is undone by restoreOverrideCursor in endUpload.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setProgressTotal();
    ProgressBar->setValue(0);
    ProgressBar->show();

    // With a current file, the file is saved first; a failed save is reported and ends the upload
    // before any port is opened.
    if (!m_document.currentFilePath().isEmpty()) {
        const Document::Outcome saved = m_document.saveFile(m_document.currentFilePath());
        showCaption();
        if (!saved.ok()) {
            showErrorReport(saved.failure->number, saved.failure->description);
            endUpload();
            return;
        }
    }

    // The port number is the decimal text given through setCommPort; text that is not a number
    // converts to 0.
    if (!m_upload.start(comm_port.toInt(), m_document.configuration())) {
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
    // Repainting now draws the labels at once instead of at the next pass of the event loop.
    PercentLabel->repaint();
    PercentageLabel->repaint();
}

void MainForm::onUploadSynchronised()
{
    // Progress is polled only after synchronisation, once bytes are being sent.
    UploadTracker->start(m_trackerInterval);
}

void MainForm::UploadTracker_Timer()
{
    const int count = m_upload.progressCount();
    ProgressBar->setValue(count);
    PercentageLabel->setText(percentText(count, ProgressBar->maximum()) + QStringLiteral(" %"));
    PercentageLabel->repaint();
}

void MainForm::onUploadFinished(const UploadOutcome &outcome)
{
    UploadTracker->stop();
    switch (outcome.kind) {
    case UploadOutcome::Kind::Success:
        // One last tick shows the final count and percentage before the success message.
        UploadTracker_Timer();
        showMessage(this, uploadSucceededText());
        break;
    case UploadOutcome::Kind::NoSync:
        setUploadButtonColour(kFailedColour);
        showCannotCommunicate(this);
        break;
    case UploadOutcome::Kind::Unacknowledged:
        showProblemSending(this);
        setUploadButtonColour(kFailedColour);
        // An unacknowledged byte shows both messages, B and then A, with the button red between
        // them.
        showCannotCommunicate(this);
        break;
    case UploadOutcome::Kind::PortBusy:
        showMessage(this, portNotAvailableText(), portNotAvailableTitle());
        break;
    case UploadOutcome::Kind::Error:
        showErrorReport(outcome.failure->number, outcome.failure->description);
        break;
    case UploadOutcome::Kind::Aborted:
        break;
    }
    // Every outcome, Aborted included, ends in endUpload, which also resets the button.
    endUpload();
}

void MainForm::showErrorReport(int number, const QString &description)
{
    showMessage(this, errorNumberText(number));
    // Two boxes in turn: the error number first, then its description.
    showMessage(this, errorMsgText(description));
}

void MainForm::setUploadButtonColour(const QColor &colour)
{
    QPalette palette = UploadButton->palette();
    palette.setColor(QPalette::Button, colour);
    UploadButton->setPalette(palette);
}

void MainForm::endUpload()
{
    // Stopping a timer that is not running does nothing, so this holds for the paths that never
    // started the tracker.
    UploadTracker->stop();
    ProgressBar->setValue(0);
    ProgressBar->hide();
    PercentLabel->hide();
    PercentageLabel->hide();
    UploadButton->setText(QStringLiteral("Upload"));
    // Back to the button face the style gives.
    UploadButton->setPalette(QPalette());
    QApplication::restoreOverrideCursor();
    // Cleared only after the window is reset, so a new press starts from a clean state;
    // uploadEnded follows.
    m_uploading = false;
    emit uploadEnded();
}

} // namespace qx40

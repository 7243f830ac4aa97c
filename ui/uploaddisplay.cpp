// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/uploaddisplay.h"

#include "config/document.h"
#include "texts/percenttext.h"
#include "ui/captions.h"
#include "ui/uploadbutton.h"
#include "ui/usermessages.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace qx40 {

// window is the QObject parent, so the display is deleted with the window.
UploadDisplay::UploadDisplay(Document &document, const Controls &controls, QWidget *window,
                             const UploadTimings &timings)
    : QObject(window), m_ui(controls), m_document(document), m_window(window), m_timings(timings),
      m_upload(timings)
{
    connect(m_ui.uploadButton, &QPushButton::clicked, this, &UploadDisplay::startUpload);
    connect(m_ui.progressRefreshTimer, &QTimer::timeout, this, &UploadDisplay::refreshProgress);
    connect(&m_upload, &Upload::synchronised, this, &UploadDisplay::onUploadSynchronised);
    connect(&m_upload, &Upload::finished, this, &UploadDisplay::onUploadFinished);
}

UploadDisplay::~UploadDisplay()
{
    // Disconnecting first means that a signal sent while m_upload is destroyed, which happens
    // after this body, cannot reach a half-destroyed display.
    disconnect(&m_upload, nullptr, this, nullptr);
    // Balances the override cursor that startUpload pushed, when the upload is still marked as
    // running.
    if (m_uploading)
        QApplication::restoreOverrideCursor();
}

void UploadDisplay::abort()
{
    if (m_upload.isRunning())
        m_upload.abort();
}

void UploadDisplay::setProgressTotal()
{
    // The bar's maximum is the count for the current configuration; refreshProgress measures the
    // percentage against it.
    m_ui.progressBar->setMaximum(progressTotalFor(m_document.configuration()));
}

void UploadDisplay::startUpload()
{
    // The window stays live during an upload; a second press must not start another.
    if (m_uploading)
        return;
    // The flag is set before any message box can run the event loop, so a second click returns at
    // once.
    m_uploading = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setProgressTotal();
    m_ui.progressBar->setValue(0);
    m_ui.progressBar->show();

    // The file is saved first only when one is open. fileSaved is emitted even when the save
    // failed.
    if (!m_document.currentFilePath().isEmpty()) {
        const Document::Outcome saved = m_document.saveFile(m_document.currentFilePath());
        emit fileSaved();
        if (!showSaveBeforeUpload(m_window, saved)) {
            endUpload();
            return;
        }
    }

    // When start refuses, everything shown above is undone.
    if (!m_upload.start(m_comPort, m_document.configuration())) {
        endUpload();
        return;
    }
    // A port that did not open is reported next, before the button ever turns green.
    if (!m_upload.isPortOpen())
        return;
    showUploadButtonState(m_ui.uploadButton, UploadButtonState::Uploading);
    m_ui.percentCaption->show();
    setCaption(m_ui.percentValue, QStringLiteral("0 %"));
    m_ui.percentValue->show();
    // repaint paints at once instead of waiting for the event loop.
    m_ui.percentCaption->repaint();
    m_ui.percentValue->repaint();
}

void UploadDisplay::onUploadSynchronised()
{
    // The timer starts only once the upload has synchronised, so the bar sits at 0 until then.
    m_ui.progressRefreshTimer->start(m_timings.progressRefreshMs);
}

void UploadDisplay::refreshProgress()
{
    const int count = m_upload.progressCount();
    m_ui.progressBar->setValue(count);
    // Example: a count of 50 against a maximum of 200 is passed to percentText as 50 and 200.
    setCaption(m_ui.percentValue,
               percentText(count, m_ui.progressBar->maximum()) + QStringLiteral(" %"));
    m_ui.percentValue->repaint();
}

void UploadDisplay::onUploadFinished(const UploadOutcome &outcome)
{
    // The timer stops before any box is shown, so no refresh runs behind the messages.
    m_ui.progressRefreshTimer->stop();
    // The full count shows behind the message of success.
    if (outcome.kind == UploadOutcome::Kind::Success)
        refreshProgress();
    // markFailed turns the button red between the boxes, where showUploadOutcome places it.
    showUploadOutcome(m_window, outcome, [this] {
        showUploadButtonState(m_ui.uploadButton, UploadButtonState::Failed);
    });
    // The display is reset only after every box has been answered.
    endUpload();
}

void UploadDisplay::endUpload()
{
    m_ui.progressRefreshTimer->stop();
    m_ui.progressBar->setValue(0);
    m_ui.progressBar->hide();
    m_ui.percentCaption->hide();
    m_ui.percentValue->hide();
    showUploadButtonState(m_ui.uploadButton, UploadButtonState::Idle);
    // Restores the cursor pushed in startUpload. Clearing m_uploading keeps the destructor from
    // restoring it a second time.
    QApplication::restoreOverrideCursor();
    m_uploading = false;
    emit ended();
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/upload.h"

#include <QObject>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace qx40 {

class Document;

// The upload as the main window shows it: the busy pointer, the button's caption and colour,
// the progress bar and percentage, and the messages at its end.
class UploadDisplay : public QObject
{
    Q_OBJECT

public:
    // The main window's controls that the display drives.
    struct Controls
    {
        QPushButton *uploadButton;
        QTimer *progressRefreshTimer;
        QProgressBar *progressBar;
        QLabel *percentCaption;
        QLabel *percentValue;
    };

    // window is the parent of the messages; timings must outlive the display.
    UploadDisplay(Document &document, const Controls &controls, QWidget *window,
                  const UploadTimings &timings);
    ~UploadDisplay() override;

    bool isUploading() const { return m_uploading; }
    // The chosen port's number.
    void setPortNumber(int comPort) { m_comPort = comPort; }
    // Closes the port cleanly, before the window goes.
    void abort();

signals:
    // The current file was written before the upload; the caption may have changed.
    void fileSaved();
    // The upload has ended, however it ended, and its messages have been answered.
    void ended();

private slots:
    void startUpload();
    void refreshProgress();

private:
    void setProgressTotal();
    void onUploadSynchronised();
    void onUploadFinished(const UploadOutcome &outcome);
    void endUpload();

    const Controls m_ui;
    Document &m_document;
    QWidget *m_window;
    const UploadTimings &m_timings;
    Upload m_upload;
    int m_comPort = 0;
    bool m_uploading = false;
};

} // namespace qx40

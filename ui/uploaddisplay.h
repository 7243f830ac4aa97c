#pragma once

#include "link/upload.h"

#include <QObject>
#include <functional>

class QColor;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace qx40 {

class Document;

// The main window's controls that UploadDisplay drives.
struct UploadDisplayControls
{
    QPushButton *UploadButton;
    QTimer *UploadTracker;
    QProgressBar *ProgressBar;
    QLabel *PercentLabel;
    QLabel *PercentageLabel;
};

// The upload as the main window shows it: the busy pointer, the button's caption and colour,
// the progress bar and percentage, and the messages at its end.
class UploadDisplay : public QObject, private UploadDisplayControls
{
    Q_OBJECT

public:
    using Controls = UploadDisplayControls;
    // The chosen port's number.
    using PortNumber = std::function<int()>;

    // window is the parent of the messages; the upload's timers are found below it by name.
    UploadDisplay(Document &document, const Controls &controls, QWidget *window,
                  PortNumber portNumber);
    ~UploadDisplay() override;

    bool isUploading() const { return m_uploading; }
    // The box's reply time-out and the progress refresh interval; tests shorten them.
    void setReplyTimeout(int milliseconds);
    void setUploadTrackerInterval(int milliseconds);
    // Closes the port cleanly, before the window goes.
    void abort();

signals:
    // The current file was written before the upload; the caption may have changed.
    void fileSaved();
    // The upload has ended, however it ended, and its messages have been answered.
    void ended();

private slots:
    void UploadButton_Click();
    void UploadTracker_Timer();

private:
    void setProgressTotal();
    void onUploadSynchronised();
    void onUploadFinished(const UploadOutcome &outcome);
    void setUploadButtonColour(const QColor &colour);
    void endUpload();

    Document &m_document;
    QWidget *m_window;
    PortNumber m_portNumber;
    Upload m_upload{this};
    bool m_uploading = false;
    int m_trackerInterval = 500;
};

} // namespace qx40

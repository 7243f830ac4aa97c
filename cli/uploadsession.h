#pragma once

#include "interruption.h"
#include "linereader.h"
#include "link/upload.h"
#include "model/configuration.h"
#include "progressdisplay.h"

#include <QObject>

namespace qx40::cli {

// One upload, or with repeat one box after another, on the event loop. Ends the application
// with the exit status.
class UploadSession : public QObject
{
    Q_OBJECT

public:
    UploadSession(const Configuration &configuration, int comPort, bool repeat,
                  QObject *parent = nullptr);

    // Starts the first upload; call before the event loop runs.
    void start();

    // The status for how an upload ended.
    static int statusFor(const UploadOutcome &outcome);

private:
    void startUpload();
    void onFinished(const UploadOutcome &outcome);
    void report(const UploadOutcome &outcome);
    void askForNextBox();
    void onInterrupted();
    void end(int status);

    Configuration m_configuration;
    int m_comPort;
    bool m_repeat;
    Upload m_upload;
    ProgressDisplay m_progress;
    Interruption m_interruption;
    LineReader m_input;
    int m_succeeded = 0;
    int m_failed = 0;
    int m_lastFailure = 0;
    bool m_ended = false;
};

} // namespace qx40::cli

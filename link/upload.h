#pragma once

#include "model/configuration.h"

#include <QObject>
#include <QString>
#include <memory>

namespace qx40 {

// How an upload ended; the main window turns it into its messages.
struct UploadOutcome
{
    enum class Kind {
        Success,
        NoSync,         // no 10 in answer to the sync byte 170
        Unacknowledged, // a header, length or string byte went unanswered
        PortBusy,       // the port is held (8005) or was not open when used (8012)
        Error,          // any other port error; errorNumber and errorDescription say which
        Aborted,        // stopped by abort(): nothing is reported to the user
    };
    enum class Stage { Sync, BaudRate, Startup, Length, String };

    Kind kind = Kind::Success;
    Stage stage = Stage::Sync;
    int item = 0; // 1 to 33 at the length and string stages
    int errorNumber = 0;
    QString errorDescription;
};

// Bytes acknowledged by a complete upload: the items' lengths plus 36.
int progressTotalFor(const Configuration &configuration);
// progressCount / progressTotal * 100 rounded to two decimals, ties to even, shortest form:
// "0", "2.78", "50", "100".
QString percentText(int progressCount, int progressTotal);

class UploadEngine;

// Uploads a configuration to the box on a COM port, event-driven on the caller's thread.
class Upload : public QObject
{
    Q_OBJECT

public:
    explicit Upload(QObject *parent = nullptr);
    ~Upload() override;

    // The reply time-out; 500 ms unless a test shortens it.
    void setReplyTimeout(int milliseconds);

    // Starts sending a snapshot of configuration to COM<comPort>. Refused (false) while an
    // upload runs. Opening failures are reported through finished(), never synchronously.
    bool start(int comPort, const Configuration &configuration);
    bool isRunning() const;
    // Stops a running upload: the port is closed and finished(Aborted) follows.
    void abort();

    int progressCount() const;
    int progressTotal() const;

signals:
    // The box answered the sync byte; progress counting starts.
    void synchronised();
    void finished(const qx40::UploadOutcome &outcome);

private:
    std::unique_ptr<UploadEngine> m_engine;
};

} // namespace qx40

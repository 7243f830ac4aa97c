// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devicenode.h"
#include "link/progress.h"
#include "link/uploadoutcome.h"
#include "link/uploadtimings.h"
#include "model/configuration.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace qx40 {

class UploadEngine;

// Uploads a configuration to the box on a COM port, event-driven on the caller's thread.
class Upload : public QObject
{
    Q_OBJECT

public:
    // timings must outlive the upload; its reply time-out is read at every wait.
    explicit Upload(const UploadTimings &timings = defaultUploadTimings(),
                    QObject *parent = nullptr);
    ~Upload() override;

    // Starts sending a snapshot of configuration to COM<comPort>. Refused (false) while an
    // upload runs. Opening failures are reported through finished(), never synchronously.
    bool start(int comPort, const Configuration &configuration);
    // The same on a device named by its path.
    bool start(const QString &device, const Configuration &configuration);
    // A dry run opens the port as an upload does and closes it again without sending a byte:
    // finished() tells what a real upload would have met first, success when the port opened.
    void setDryRun(bool dryRun);
    // With hold set, an upload stops after synchronised() until resumeAfterSync() (or abort()):
    // nothing more reaches the box before its owner says so.
    void setHoldAfterSync(bool hold);
    void resumeAfterSync();
    // Opens only that device node from now on, whatever its name reaches (SerialPort's).
    void bindToNode(const std::optional<DeviceNode> &node);
    bool isRunning() const;
    // The port is open: true from a successful opening in start() until the upload ends.
    bool isPortOpen() const;
    // Stops a running upload: the port is closed and finished(Aborted) is emitted before this
    // returns.
    void abort();

    // Both keep their values after the upload ends, for the final refresh.
    int progressCount() const;
    int progressTotal() const;
    // Bytes written to the line since the last start, the sync byte included.
    int bytesSent() const;
    // The adapter's latency timer as the driver set it once the port was open in low-latency
    // mode (latencyTimerMs); nothing when unknown.
    std::optional<int> latencyMs() const;

signals:
    // The box answered the sync byte; progress counting starts.
    void synchronised();
    // Once per start(), always from the event loop or abort(); the port is closed by then.
    void finished(const qx40::UploadOutcome &outcome);
    // The exchange as it happens, for whoever logs it.
    void byteSent(quint8 byte);
    void bytesReceived(const QByteArray &bytes);
    void replyTimedOut();

private:
    std::unique_ptr<UploadEngine> m_engine;
};

} // namespace qx40

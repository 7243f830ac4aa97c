// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "batchpolicy.h"
#include "boxreport.h"
#include "link/boxwatch.h"
#include "link/upload.h"
#include "model/configuration.h"
#include "portchoice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace qx40::cli {

// One port's uploads, a lane of the batch: a single one, or hands-free one box after another:
// after a box it waits until that box has gone (BoxWatch), then until the next box answers the
// sync byte, whose answer starts that box's upload.
class UploadRun : public QObject
{
    Q_OBJECT

public:
    // file names the configuration in the reports; policy and timings must outlive the run.
    UploadRun(const PortChoice &port, const Configuration &configuration, const QString &file,
              const BatchPolicy &policy, const UploadTimings &timings, QObject *parent = nullptr);

    void start();
    // From now on the run opens device, and only while device is still node, whatever its name
    // reaches: a lane stays with the adapter it found.
    void bindTo(const QString &device, const std::optional<DeviceNode> &node);
    // Ends the run. An upload under way is aborted and reported with interruptedBy and status;
    // waiting between boxes simply ends. ended() follows.
    void stop(const QString &interruptedBy, int status);

    const PortChoice &port() const { return m_port; }
    Upload &upload() { return m_upload; }
    const BatchTally &tally() const { return m_tally; }
    bool hasEnded() const { return m_state == State::Ended; }
    // A box answered the sync byte and its upload is under way.
    bool isUploading() const { return m_state == State::Uploading; }
    // Its status by the batch policy, 0 when all succeeded.
    int status() const { return m_policy.status(m_tally); }
    // The box under way as known so far: its number, file, port, device, bytes and time.
    BoxResult boxSoFar() const;

signals:
    // A box answered the sync byte: its upload is under way.
    void boxStarted(int progressTotal);
    void boxDone(const qx40::cli::BoxResult &result);
    // Between boxes, for the user: what the run waits for now.
    void waiting(const QString &what);
    // The run could not go on, for a reason that is not a box's outcome.
    void problem(const QString &text, int status);
    void ended();

private:
    enum class State { Idle, Attempting, Uploading, Watching, Pausing, Ended };

    void attempt();
    void onFinished(const UploadOutcome &outcome);
    bool noBoxYet(const UploadOutcome &outcome) const;
    bool heldByAnotherProgram(const UploadOutcome &outcome) const;
    // Tells once, until a box is reached, that another program holds the port.
    void tellHeld(const QString &reason);
    void report(const UploadOutcome &outcome);
    void end();

    PortChoice m_port;
    Configuration m_configuration;
    QString m_file;
    const BatchPolicy &m_policy;
    const UploadTimings &m_timings;
    Upload m_upload;
    BoxWatch m_watch;
    QTimer m_pause;
    QElapsedTimer m_clock;
    QString m_device;
    QString m_boundDevice;
    State m_state = State::Idle;
    bool m_toldWaiting = false;
    bool m_toldHeld = false;
    QString m_interruptedBy;
    int m_interruptStatus = 0;
    BatchTally m_tally;
};

} // namespace qx40::cli

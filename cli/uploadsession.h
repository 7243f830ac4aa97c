// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "interruption.h"
#include "linereader.h"
#include "link/portinfo.h"
#include "model/configuration.h"
#include "portchoice.h"
#include "portselector.h"
#include "progressdisplay.h"
#include "stationlog.h"
#include "stationlogwriter.h"
#include "stationrecord.h"
#include "uploadrun.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace qx40::cli {

// The upload command on the event loop: one port or several at once, each its own run under one
// batch policy, with progress and reports; with repeat one box after another on Enter. Ends the
// application with the worst of the runs' statuses.
class UploadSession : public QObject
{
    Q_OBJECT

public:
    enum class Verbosity { Quiet, Normal, Verbose };
    struct Options
    {
        QString file;
        BatchPolicy batch;
        bool json = false;
        Verbosity verbosity = Verbosity::Normal;
        // Each box's start record goes there before anything after the sync byte reaches the
        // box, and its final record before its outcome is told.
        std::optional<StationLog> log;
        // How long a lock that another program holds on the log is waited for.
        int logLockWaitMs = 10000;
        // Each port opened and closed again, nothing sent.
        bool dryRun = false;
        // Lanes that come and go: every adapter the selector matches becomes a lane of its own
        // as it appears, and its lane ends when it goes away.
        std::optional<PortSelector> lanes;
        StationContext station;
    };

    // timings must outlive the session.
    UploadSession(const Configuration &configuration, const QList<PortChoice> &ports,
                  const Options &options, const UploadTimings &timings = defaultUploadTimings(),
                  QObject *parent = nullptr);

    // Starts every port's run; call before the event loop runs.
    void start();

private:
    struct Lane
    {
        SelectedPort adapter;
        int order = 0;
        int track = 0;
    };
    struct LaneSummary
    {
        int order = 0;
        QString name;
        BatchTally tally;
        int status = 0;
    };

    // With its progress track's number in track when asked.
    UploadRun &addRun(const PortChoice &port, int *track = nullptr);
    void startRun(UploadRun &run);
    void scanLanes();
    void startLane(const SelectedPort &adapter);
    // A lane whose adapter has gone: ended when nothing is under way, and let go of.
    void endLane(const UploadRun *lane);
    bool allLanesDone() const;
    QString tallyText() const;
    void logExchanges(UploadRun &run);
    void onBoxDone(UploadRun &run, int track, const BoxResult &result);
    // The box's start record, then the box goes on; a box whose record cannot be written is
    // stopped.
    void recordStart(UploadRun &run);
    void tellOutcome(const BoxResult &result, const QString &prefix, bool recorded);
    // The record is printed whole, so that it is not lost; the batch stops before the next box.
    void onRecordFailed(const QString &reason, const QByteArray &record);
    PortDetails adapterDetails(const QString &device);
    // Once a lane: an adapter that holds each reply back slows the upload many times over.
    void warnOfLatency(UploadRun &run);
    void onRunEnded();
    int batchStatus() const;
    void askForNextBox();
    void onInterrupted();
    void stopWaitingForTheLog();
    void chatter(const QString &text);
    QString portPrefix(const UploadRun &run) const;
    QString portPrefix(const QString &name) const;
    void end(int status);

    Options m_options;
    Configuration m_configuration;
    std::vector<std::unique_ptr<UploadRun>> m_runs;
    // With lanes: the adapter each lane found, and the lanes whose adapter has gone.
    std::map<const UploadRun *, Lane> m_lanes;
    std::set<const UploadRun *> m_lanesGone;
    // Lanes that have ended with their adapter gone and had a box or a problem, in the order
    // they started; a lane that did nothing leaves nothing behind, so a bench that runs for days
    // does not grow.
    std::vector<LaneSummary> m_endedLanes;
    int m_lanesStarted = 0;
    QTimer m_laneScan;
    // What the system knows of each adapter: by device, with the time its node was made.
    std::map<QString, std::pair<qint64, PortDetails>> m_adapters;
    std::unique_ptr<StationLogWriter> m_logWriter;
    StationRecords m_records;
    // The runs have ended and the batch ends once the log has every record.
    bool m_endWaitsForLog = false;
    std::set<const UploadRun *> m_toldLatency;
    ProgressDisplay m_progress;
    Interruption m_interruption;
    LineReader m_input;
    const UploadTimings &m_timings;
    bool m_ended = false;
    // A box's record could not be written: no lane starts another box.
    bool m_logFailed = false;
    // Interrupted while no run had a box under way.
    bool m_stoppedBetweenBoxes = false;
};

} // namespace qx40::cli

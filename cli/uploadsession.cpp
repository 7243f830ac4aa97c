// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploadsession.h"

#include "exitstatus.h"
#include "link/latencytimer.h"
#include "link/portinfo.h"
#include "output.h"
#include "uploadplan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace qx40::cli {

namespace {

ProgressDisplay::Style progressStyle(UploadSession::Verbosity verbosity)
{
    // Quiet stays quiet. Verbose output, or output that cannot be redrawn in place, falls back to
    // lines, and only otherwise is the bar drawn in place.
    if (verbosity == UploadSession::Verbosity::Quiet)
        return ProgressDisplay::Style::Quiet;
    // The exchange log is line by line, which a bar in place would tear.
    if (verbosity == UploadSession::Verbosity::Verbose || !progressDrawnInPlace())
        return ProgressDisplay::Style::Lines;
    return ProgressDisplay::Style::InPlace;
}

QString laneCountText(int lanes)
{
    // Gives "1 lane" for one and "%1 lanes" otherwise, so 0 gives "0 lanes".
    return lanes == 1 ? QStringLiteral("1 lane") : QStringLiteral("%1 lanes").arg(lanes);
}

} // namespace

UploadSession::UploadSession(const Configuration &configuration, const QList<PortChoice> &ports,
                             const Options &options, const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_options(options), m_configuration(configuration),
      m_records(options.station, [this](const QString &device) { return adapterDetails(device); }),
      m_progress(progressStyle(options.verbosity), timings.progressRefreshMs), m_timings(timings)
{
    // A dry run programs no box.
    if (m_options.log && !m_options.dryRun) {
        // The writer is made before the runs are added, because addRun reads m_logWriter to decide
        // whether uploads hold after sync.
        m_logWriter = std::make_unique<StationLogWriter>(*m_options.log, m_options.logLockWaitMs);
        connect(m_logWriter.get(), &StationLogWriter::waiting, this, [this](const QString &text) {
            m_progress.clearLine();
            printErr(text);
        });
        // onRunEnded defers ending while records are still being written. Once the writer goes
        // idle, that deferred check runs again, and only once.
        connect(m_logWriter.get(), &StationLogWriter::idle, this, [this] {
            if (!m_endWaitsForLog)
                return;
            m_endWaitsForLog = false;
            onRunEnded();
        });
    }
    for (const PortChoice &port : ports)
        addRun(port);
    // An adapter is looked for as often as a port waiting for a box tries it.
    m_laneScan.setInterval(timings.replyTimeoutMs);
    connect(&m_laneScan, &QTimer::timeout, this, &UploadSession::scanLanes);
    connect(&m_interruption, &Interruption::interrupted, this, &UploadSession::onInterrupted);
    connect(&m_input, &LineReader::lineRead, this, [this](const QByteArray &line) {
        // A terminal echoes the Enter; from a file or pipe the prompt's line is ended here.
        if (!stdinIsTerminal())
            printErr(QStringLiteral("\n"));
        // After trimming and lowering case, "q" ends the batch. Any other line, including an empty
        // one, starts the next round.
        if (line.trimmed().toLower() == "q")
            end(batchStatus());
        else
            start();
    });
    // End of input, such as Ctrl+D, ends the batch like "q" does. The newline keeps the prompt's
    // line from running into later output.
    connect(&m_input, &LineReader::ended, this, [this] {
        printErr(QStringLiteral("\n"));
        end(batchStatus());
    });
}

UploadRun &UploadSession::addRun(const PortChoice &port, int *trackNumber)
{
    // Each run lives behind its own pointer, so its address stays put as the list grows. The
    // lambdas below capture &run, and m_lanes and m_toldLatency key on that address.
    m_runs.push_back(std::make_unique<UploadRun>(port, m_configuration, m_options.file,
                                                 m_options.batch, m_timings));
    UploadRun &run = *m_runs.back();
    // The track reads its count from this run's upload each time it is drawn.
    const int track =
        m_progress.addTrack(port.name, [&run] { return run.upload().progressCount(); });
    // At sync, the latency warning, the progress bar and the start record all happen before any
    // configuration byte goes out.
    connect(&run, &UploadRun::boxStarted, this, [this, &run, track](int total) {
        warnOfLatency(run);
        m_progress.start(track, total);
        recordStart(run);
    });
    connect(&run, &UploadRun::boxDone, this,
            [this, &run, track](const BoxResult &result) { onBoxDone(run, track, result); });
    connect(&run, &UploadRun::waiting, this,
            [this, &run](const QString &what) { chatter(portPrefix(run) + what + '\n'); });
    connect(&run, &UploadRun::problem, this, [this, &run](const QString &text, int) {
        m_progress.clearLine();
        printErr(QStringLiteral("qx40-cli: %1: %2\n").arg(run.port().name, text));
    });
    connect(&run, &UploadRun::ended, this, &UploadSession::onRunEnded);
    run.upload().setDryRun(m_options.dryRun);
    // With a station log, each upload stops after sync until recordStart's write succeeds and
    // calls resumeAfterSync.
    run.upload().setHoldAfterSync(m_logWriter != nullptr);
    if (m_options.verbosity == Verbosity::Verbose)
        logExchanges(run);
    if (trackNumber)
        *trackNumber = track;
    return run;
}

void UploadSession::start()
{
    // In lanes mode, adapters found by scanning become the runs. They are scanned once now, then
    // every replyTimeoutMs.
    if (m_options.lanes) {
        chatter(QStringLiteral("Waiting for adapters that match %1; each is a lane of its own. "
                               "Ctrl+C ends the batch.\n")
                    .arg(m_options.lanes->text));
        scanLanes();
        m_laneScan.start();
        return;
    }
    for (const auto &run : m_runs)
        startRun(*run);
}

void UploadSession::scanLanes()
{
    if (m_ended || m_interruption.isInterrupted())
        return;
    const QList<SelectedPort> matches = selectPorts(*m_options.lanes);
    // Gone lanes are gathered first and ended afterwards, because endLane erases from m_lanes
    // while this loop walks it.
    std::vector<const UploadRun *> gone;
    for (const auto &[lane, found] : m_lanes) {
        const bool present = std::any_of(matches.cbegin(), matches.cend(), [&](const auto &match) {
            return sameAdapter(found.adapter, match);
        });
        // Mid-upload the box fails by itself, and the lane ends at the next look.
        if (!present && !lane->isUploading())
            gone.push_back(lane);
    }
    for (const UploadRun *lane : gone)
        endLane(lane);
    // The last lane's end may have ended the batch.
    if (m_ended)
        return;
    for (const SelectedPort &match : matches) {
        // A lane that has done its --count keeps its adapter; one that went away and is back
        // is a new lane, once the old one has let go of the name.
        const bool taken = std::any_of(m_lanes.cbegin(), m_lanes.cend(), [&](const auto &lane) {
            const SelectedPort &adapter = lane.second.adapter;
            // An adapter counts as taken when its device name matches, or when both sides have a
            // node and the nodes are equal.
            return adapter.device == match.device || (adapter.node && adapter.node == match.node);
        });
        if (!taken)
            startLane(match);
    }
}

void UploadSession::startLane(const SelectedPort &adapter)
{
    // The order comes from a counter, so the tally lists lanes in the order they started. addRun
    // fills in the track.
    Lane lane{adapter, m_lanesStarted++, 0};
    // A COM port of 0 makes attempt() open the bound device by name, not a COM number.
    UploadRun &run = addRun(PortChoice{adapter.path, 0, std::nullopt}, &lane.track);
    run.bindTo(adapter.device, adapter.node);
    m_lanes.emplace(&run, lane);
    chatter(portPrefix(run) + QStringLiteral("a new lane on %1\n").arg(adapter.device));
    run.start();
}

void UploadSession::endLane(const UploadRun *lane)
{
    // The lane always comes from m_lanes, so a matching run exists.
    const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                    [lane](const auto &run) { return run.get() == lane; });
    UploadRun &run = **found;
    // While the lane is in m_lanesGone, allLanesDone does not count it. Its stop, which may reach
    // onRunEnded, then cannot end a --count batch as if the lane had finished its boxes.
    m_lanesGone.insert(lane);
    if (!run.hasEnded()) {
        chatter(portPrefix(run) + QStringLiteral("the adapter has gone; the lane ends\n"));
        // Ends at once, as nothing is under way: the batch may end with it.
        run.stop(QString(), kSuccess);
    }
    const Lane &ended = m_lanes.at(lane);
    // A lane that programmed nothing and ended at kSuccess leaves no line in the tally.
    if (run.tally().boxes() > 0 || run.status() != kSuccess)
        m_endedLanes.push_back({ended.order, run.port().name, run.tally(), run.status()});
    m_progress.removeTrack(ended.track);
    m_lanes.erase(lane);
    m_lanesGone.erase(lane);
    m_toldLatency.erase(lane);
    // Its signals may still be on their way out of it.
    found->release()->deleteLater();
    // release() has handed the run to deleteLater, so this erases only the now-empty pointer.
    m_runs.erase(found);
}

bool UploadSession::allLanesDone() const
{
    // Lanes come and go until Ctrl+C; with --count the batch is done once every lane that is
    // still there has programmed its boxes.
    if (m_options.batch.count() == 0 || m_runs.empty())
        return false;
    // For example, with two runs both ended and one of them in m_lanesGone, 1 < 2 holds and the
    // batch is done. With only the gone lane left, 1 < 1 fails.
    return std::all_of(m_runs.cbegin(), m_runs.cend(),
                       [](const auto &run) { return run->hasEnded(); }) &&
           m_lanesGone.size() < m_runs.size();
}

void UploadSession::startRun(UploadRun &run)
{
    const QString device = run.port().device();
    // An empty device name, as with a numeric COM port, is shown as "no device".
    const QString shownDevice = device.isEmpty() ? QStringLiteral("no device") : device;
    if (m_options.dryRun)
        chatter(QStringLiteral("Trying %1 (%2): opened and closed again, nothing sent.\n")
                    .arg(run.port().name, shownDevice));
    else if (!m_options.batch.isHandsFree())
        chatter(QStringLiteral("Uploading to %1 (%2); the box's switch must stand at PRG.\n")
                    .arg(run.port().name, shownDevice));
    run.start();
}

QString UploadSession::portPrefix(const UploadRun &run) const
{
    return portPrefix(run.port().name);
}

QString UploadSession::portPrefix(const QString &name) const
{
    // Lines get the port name only when more than one run could be speaking or the batch is
    // hands-free.
    return m_runs.size() > 1 || m_options.batch.isHandsFree() ? name + QStringLiteral(": ")
                                                              : QString();
}

void UploadSession::chatter(const QString &text)
{
    if (m_options.verbosity == Verbosity::Quiet)
        return;
    m_progress.clearLine();
    printErr(text);
}

void UploadSession::logExchanges(UploadRun &run)
{
    // The sent and reply handlers share one timer, so each reply is timed from the last byte sent.
    // A reply that comes before any byte was sent shows 0 ms.
    auto sentAt = std::make_shared<QElapsedTimer>();
    const QString name = run.port().name;
    connect(&run.upload(), &Upload::byteSent, this, [this, sentAt, name](quint8 byte) {
        sentAt->start();
        printErr(QStringLiteral("%1: sent %2\n").arg(name, hexByte(byte)));
    });
    connect(&run.upload(), &Upload::bytesReceived, this,
            [this, sentAt, name](const QByteArray &bytes) {
                QStringList shown;
                for (const char byte : bytes)
                    shown << hexByte(quint8(byte));
                printErr(QStringLiteral("%1: reply %2 after %3 ms\n")
                             .arg(name, shown.join(QLatin1Char(' ')))
                             .arg(sentAt->isValid() ? sentAt->elapsed() : 0));
            });
    connect(&run.upload(), &Upload::replyTimedOut, this, [this, name] {
        printErr(QStringLiteral("%1: no reply in %2 ms\n").arg(name).arg(m_timings.replyTimeoutMs));
    });
}

void UploadSession::onBoxDone(UploadRun &run, int track, const BoxResult &result)
{
    const bool succeeded = result.outcome.kind == UploadOutcome::Kind::Success;
    m_progress.finish(track, succeeded);
    m_progress.clearLine();
    // A successful dry run gives an estimate, built from the adapter's latency and the
    // configuration's exchange count, instead of a box report. No record is written.
    if (m_options.dryRun && succeeded) {
        const auto latency = run.upload().latencyMs();
        const QString held =
            latency ? QStringLiteral("; its adapter holds each reply %1 ms, so the upload takes "
                                     "about %2 s")
                          .arg(*latency)
                          .arg(uploadSeconds(uploadExchanges(m_configuration), *latency), 0, 'f', 2)
                    : QString();
        printOut(
            QStringLiteral("%1: the port opens; an upload can start%2\n").arg(result.port, held));
        warnOfLatency(run);
        return;
    }
    const QString prefix = portPrefix(run);
    // Without a station log, the outcome is told at once and counts as recorded.
    if (!m_logWriter) {
        tellOutcome(result, prefix, true);
        return;
    }
    const QByteArray record = m_records.ended(&run, result, QDateTime::currentDateTime());
    // With a station log, the outcome is told only after the append finishes. A failed write turns
    // a success into the "no record" warning.
    m_logWriter->append(record, [this, result, prefix, record](const auto &failure) {
        if (failure)
            onRecordFailed(*failure, record);
        tellOutcome(result, prefix, !failure);
    });
}

void UploadSession::recordStart(UploadRun &run)
{
    if (!m_logWriter)
        return;
    const QByteArray record = m_records.started(&run, run.boxSoFar(), QDateTime::currentDateTime());
    // A QPointer is used because endLane may delete the run before the start record is written.
    // The callback then only reports the failure.
    const QPointer<UploadRun> lane(&run);
    m_logWriter->append(record, [this, lane, record](const auto &failure) {
        if (failure)
            onRecordFailed(*failure, record);
        if (!lane)
            return;
        // Any log failure, now or earlier, stops the held lane instead of letting its upload go on
        // past sync.
        if (failure || m_logFailed)
            lane->stop(QStringLiteral("a station log that cannot be written"), kWriteFailure);
        else
            lane->upload().resumeAfterSync();
    });
}

void UploadSession::tellOutcome(const BoxResult &result, const QString &prefix, bool recorded)
{
    m_progress.clearLine();
    // With --json, each box gives one JSON line on stdout. Failure text still goes to stderr.
    if (m_options.json)
        writeOut(boxJsonLine(result));
    if (result.outcome.kind != UploadOutcome::Kind::Success) {
        printErr(boxReportText(result, prefix));
        return;
    }
    // Success is told once the box's record is on the disk.
    if (!recorded)
        printErr(QStringLiteral("qx40-cli: %1: the box is programmed, but the station log has no "
                                "record of it\n")
                     .arg(result.port));
    else if (!m_options.json && m_options.verbosity != Verbosity::Quiet)
        printOut(boxReportText(result, prefix));
}

PortDetails UploadSession::adapterDetails(const QString &device)
{
    // The system's port list takes tens of milliseconds to read; a device node made anew (an
    // adapter plugged in again) is read again, and takes the place of the old one's.
    const qint64 made = QFileInfo(device).metadataChangeTime().toMSecsSinceEpoch();
    const auto known = m_adapters.find(device);
    if (known != m_adapters.end() && known->second.first == made)
        return known->second.second;
    const PortDetails details = detailsOf(device, systemPorts());
    m_adapters[device] = {made, details};
    return details;
}

void UploadSession::warnOfLatency(UploadRun &run)
{
    const auto latency = run.upload().latencyMs();
    // The warning is given once per run, and only when a reported latency exceeds
    // kLatencyWorthSayingMs.
    if (!latency || *latency <= kLatencyWorthSayingMs || m_toldLatency.count(&run))
        return;
    m_toldLatency.insert(&run);
    const int exchanges = uploadExchanges(m_configuration);
#ifdef Q_OS_WIN
    const QString howToSet = QStringLiteral(
        "in Device Manager, Ports (COM & LPT), the adapter's Properties, Port Settings, "
        "Advanced, Latency Timer");
#else
    const QString howToSet =
        QStringLiteral("echo 1 | sudo tee %1").arg(latencyTimerPath(run.port().device()));
#endif
    // Compares the time at the adapter's latency with the time at 1 ms, each to two decimals.
    chatter(QStringLiteral("qx40-cli: %1: ").arg(run.port().name) +
            QStringLiteral("the adapter holds each byte it receives for %1 ms, so this upload "
                           "takes about %2 s instead of %3 s. Set its latency timer to 1 ms: "
                           "%4\n")
                .arg(*latency)
                .arg(uploadSeconds(exchanges, *latency), 0, 'f', 2)
                .arg(uploadSeconds(exchanges, 1), 0, 'f', 2)
                .arg(howToSet));
}

void UploadSession::onRecordFailed(const QString &reason, const QByteArray &record)
{
    m_progress.clearLine();
    const QString log = m_options.log->path();
    // The batch-stop notice is given only for the first failure. Every unwritten record is echoed,
    // so nothing is lost from the output.
    if (!m_logFailed)
        printErr(QStringLiteral("qx40-cli: %1: the station log cannot be written (%2); the batch "
                                "stops before the next box\n")
                     .arg(log, reason));
    printErr(QStringLiteral("qx40-cli: %1: not written (%2): %3")
                 .arg(log, reason, QString::fromUtf8(record)));
    if (m_logFailed)
        return;
    // On the first failure, new lanes stop being added and any wait for the log's lock is cut
    // short.
    m_logFailed = true;
    m_laneScan.stop();
    m_logWriter->stopWaiting(reason);
    // A box under way goes on to its end, and fails on its own record in turn; one held until
    // its start record is written is stopped when that fails.
    for (const auto &run : m_runs) {
        // Runs that are not mid-upload are stopped here. A run held after sync counts as not
        // running and is stopped, but one still sending is left to finish.
        if (!run->isUploading() || !run->upload().isRunning())
            run->stop(QStringLiteral("a station log that cannot be written"), kWriteFailure);
    }
}

void UploadSession::onRunEnded()
{
    // Nothing happens until every run has ended, and only once.
    const bool allEnded = std::all_of(m_runs.cbegin(), m_runs.cend(),
                                      [](const auto &run) { return run->hasEnded(); });
    if (!allEnded || m_ended)
        return;
    // Ending waits for pending records. The writer's idle signal brings this check back.
    if (m_logWriter && !m_logWriter->isIdle()) {
        m_endWaitsForLog = true;
        return;
    }
    // In lanes mode, the session keeps scanning for adapters unless it is interrupted, the log has
    // failed, or every lane has done its --count.
    if (m_options.lanes && !m_interruption.isInterrupted() && !m_logFailed && !allLanesDone())
        return;
    if (m_options.batch.asksForEachBox() && !m_interruption.isInterrupted() && !m_logFailed) {
        askForNextBox();
        return;
    }
    int status = batchStatus();
    // A log failure raises the exit status to at least kWriteFailure, even when every box
    // succeeded.
    if (m_logFailed)
        status = qMax(status, int(kWriteFailure));
    if (m_interruption.isInterrupted() && m_stoppedBetweenBoxes) {
        // Ctrl+C is how a batch is meant to end; any other signal ended it from outside, and
        // a script must be able to tell that from a batch that ran its course.
        if (m_interruption.exitStatus() == kInterrupted) {
            chatter(QStringLiteral("Ctrl+C: the batch ends between boxes.\n"));
        } else {
            printErr(QStringLiteral("qx40-cli: %1 ended the batch between boxes.\n")
                         .arg(m_interruption.cause()));
            // An outside signal raises the status to its own, unlike Ctrl+C.
            status = qMax(status, m_interruption.exitStatus());
        }
    }
    end(status);
}

int UploadSession::batchStatus() const
{
    // The batch status is the highest status among lanes already removed and runs still held. If
    // there are none, it is kSuccess.
    int status = kSuccess;
    for (const LaneSummary &lane : m_endedLanes)
        status = qMax(status, lane.status);
    for (const auto &run : m_runs)
        status = qMax(status, run->status());
    return status;
}

void UploadSession::askForNextBox()
{
    printErr(QStringLiteral("Connect the next box and press Enter (q and Enter, or Ctrl+D, to "
                            "finish): "));
    // The answer arrives through lineRead or ended, which were connected in the constructor.
    m_input.requestLine();
}

void UploadSession::onInterrupted()
{
    // After an interruption, no new lanes start.
    m_laneScan.stop();
    const bool running = std::any_of(m_runs.cbegin(), m_runs.cend(),
                                     [](const auto &run) { return !run->hasEnded(); });
    // With nothing running, ending does not wait for the writer's idle signal. Any wait for the
    // lock is cut short instead.
    if (!running) {
        m_endWaitsForLog = false;
        stopWaitingForTheLog();
    }
    if (m_options.lanes && !running) {
        // No adapter there: the batch ends between boxes.
        m_stoppedBetweenBoxes = true;
        onRunEnded();
        return;
    }
    if (!running) {
        // At the prompt between boxes.
        printErr(QStringLiteral("\n"));
        end(m_interruption.exitStatus());
        return;
    }
    // A hands-free batch with no box mid-upload counts as stopped between boxes. onRunEnded then
    // tells which signal ended it.
    m_stoppedBetweenBoxes = m_options.batch.isHandsFree() &&
                            std::none_of(m_runs.cbegin(), m_runs.cend(),
                                         [](const auto &run) { return run->isUploading(); });
    for (const auto &run : m_runs)
        run->stop(m_interruption.cause(), m_interruption.exitStatus());
    // After the runs: a box held for its start record ends as interrupted.
    stopWaitingForTheLog();
}

void UploadSession::stopWaitingForTheLog()
{
    // A signal is heard at once: what waits for the log's lock gets one more try.
    if (m_logWriter)
        m_logWriter->stopWaiting(QStringLiteral("%1 came while another program held its lock")
                                     .arg(m_interruption.cause()));
}

QString UploadSession::tallyText() const
{
    // A run counts its boxes over every start, so --repeat's one run holds them all.
    std::vector<LaneSummary> lanes = m_endedLanes;
    for (const auto &run : m_runs) {
        const auto lane = m_lanes.find(run.get());
        lanes.push_back({lane == m_lanes.end() ? 0 : lane->second.order, run->port().name,
                         run->tally(), run->status()});
    }
    // The sort is stable and sorts by lane order. Runs that are not lanes all have order 0, so
    // they keep their list order.
    std::stable_sort(lanes.begin(), lanes.end(),
                     [](const LaneSummary &a, const LaneSummary &b) { return a.order < b.order; });
    QString tally;
    BatchTally total;
    for (const LaneSummary &lane : lanes) {
        tally += portPrefix(lane.name) + QStringLiteral("Boxes programmed: %1, failed: %2\n")
                                             .arg(lane.tally.succeeded)
                                             .arg(lane.tally.failed);
        total.succeeded += lane.tally.succeeded;
        total.failed += lane.tally.failed;
    }
    // The total's lane count includes every lane started, even lanes that left no tally line.
    if (m_options.lanes)
        tally += QStringLiteral("In all, %1: boxes programmed: %2, failed: %3\n")
                     .arg(laneCountText(m_lanesStarted))
                     .arg(total.succeeded)
                     .arg(total.failed);
    return tally;
}

void UploadSession::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_laneScan.stop();
    m_progress.clearLine();
    if (m_options.batch.isBatch())
        (m_options.json ? printErr : printOut)(tallyText());
    // The event loop returns status as the process's exit status.
    QCoreApplication::exit(status);
}

} // namespace qx40::cli

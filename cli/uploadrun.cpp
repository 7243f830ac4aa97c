// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploadrun.h"

#include "exitstatus.h"
#include "link/porterror.h"
#include "link/portprobe.h"
#include "texts/porttexts.h"
#include "texts/uploadoutcomes.h"

namespace qx40::cli {

UploadRun::UploadRun(const PortChoice &port, const Configuration &configuration,
                     const QString &file, const BatchPolicy &policy, const UploadTimings &timings,
                     QObject *parent)
    : QObject(parent), m_port(port), m_configuration(configuration), m_file(file), m_policy(policy),
      m_timings(timings), m_upload(timings), m_watch(timings)
{
    // The pause timer fires once per retry and re-enters attempt(). onFinished starts it with 0 ms
    // after a NoSync and with replyTimeoutMs otherwise.
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    connect(&m_pause, &QTimer::timeout, this, &UploadRun::attempt);
    // Reaching sync marks the box as reached, and onFinished reads that as reachedBox. It also
    // re-arms the once-only waiting and held notices for the gap after this box.
    connect(&m_upload, &Upload::synchronised, this, [this] {
        m_state = State::Uploading;
        m_toldWaiting = false;
        m_toldHeld = false;
        emit boxStarted(m_upload.progressTotal());
    });
    connect(&m_upload, &Upload::finished, this, &UploadRun::onFinished);
    // Marking the wait as told keeps attempt() from adding its generic waiting line after this
    // more specific one.
    connect(&m_watch, &BoxWatch::gone, this, [this] {
        emit waiting(QStringLiteral("the box has gone; waiting for the next box"));
        m_toldWaiting = true;
        attempt();
    });
    // The box never left, so the run gives up. The port error is counted in the tally, which makes
    // status() report it.
    connect(&m_watch, &BoxWatch::stayed, this, [this] {
        emit problem(QStringLiteral("the box is still connected after %1 checks; stopped checking "
                                    "before the checks could reach its memory. Cycle its power.")
                         .arg(m_timings.boxWatchChecks),
                     kPortError);
        m_tally.addProblem(kPortError);
        end();
    });
    connect(&m_watch, &BoxWatch::held, this,
            [this](const PortRefusal &refusal) { tellHeld(refusalText(refusal)); });
    connect(&m_watch, &BoxWatch::failed, this, [this](const Failure &error) {
        emit problem(error.description, kPortNotAvailable);
        m_tally.addProblem(kPortNotAvailable);
        end();
    });
}

void UploadRun::start()
{
    m_state = State::Idle;
    m_toldWaiting = false;
    attempt();
}

void UploadRun::bindTo(const QString &device, const std::optional<DeviceNode> &node)
{
    m_boundDevice = device;
    m_upload.bindToNode(node);
    m_watch.bindToNode(node);
}

void UploadRun::attempt()
{
    // Late timer or watch signals that arrive after end() change nothing.
    if (m_state == State::Ended)
        return;
    if (m_policy.isHandsFree() && !m_toldWaiting) {
        emit waiting(QStringLiteral("waiting for a box; its switch must stand at PRG"));
        m_toldWaiting = true;
    }
    m_state = State::Attempting;
    // A lane's bound device wins over the chosen port's device. A numeric COM port is used only
    // when it is nonzero and nothing is bound.
    m_device = m_boundDevice.isEmpty() ? m_port.device() : m_boundDevice;
    m_clock.start();
    if (m_port.comPort != 0 && m_boundDevice.isEmpty())
        m_upload.start(m_port.comPort, m_configuration);
    else
        m_upload.start(m_device, m_configuration);
}

void UploadRun::tellHeld(const QString &reason)
{
    // Only the first holding program is told about. synchronised clears the flag once a box is
    // reached.
    if (m_toldHeld)
        return;
    m_toldHeld = true;
    emit waiting(reason + QStringLiteral(" Waiting for it to be free."));
}

bool UploadRun::heldByAnotherProgram(const UploadOutcome &outcome) const
{
    // This is true only for outcome kinds whose row allows waiting when the port is held, that
    // carry a failure, and whose failure shows m_device held by another program.
    return outcomeRow(outcome.kind).retries == WaitingRetries::WhenHeldByAnother &&
           outcome.failure && isHeldByAnotherProgram(*outcome.failure, m_device);
}

bool UploadRun::noBoxYet(const UploadOutcome &outcome) const
{
    // The outcome table's retries column decides whether a failure means that no box was there yet
    // to be touched.
    switch (outcomeRow(outcome.kind).retries) {
    case WaitingRetries::Never:
        return false;
    case WaitingRetries::Always:
        return true;
    case WaitingRetries::WhenDeviceAway:
        // An adapter with the next box not plugged in yet, or pulled as the box was.
        return outcome.failure &&
               (outcome.failure->number == kPortErrorBase + QSerialPort::DeviceNotFoundError ||
                outcome.failure->number == kLineLost);
    case WaitingRetries::WhenHeldByAnother:
        // Another program glancing at the port between boxes touched no box.
        return heldByAnotherProgram(outcome);
    }
    return false;
}

void UploadRun::onFinished(const UploadOutcome &outcome)
{
    const bool reachedBox = m_state == State::Uploading;
    // Stopping a hands-free run before any box synced ends it without a report, so the tally gains
    // nothing.
    if (outcome.kind == UploadOutcome::Kind::Aborted && m_policy.isHandsFree() && !reachedBox) {
        // Stopped while waiting for a box: nothing was sent to one.
        end();
        return;
    }
    // Retrying without reporting happens only hands-free and before a box is reached. A single
    // upload reports every failure.
    if (m_policy.isHandsFree() && !reachedBox && noBoxYet(outcome)) {
        if (heldByAnotherProgram(outcome))
            tellHeld(unavailableReason(m_device));
        m_state = State::Pausing;
        // A no-sync has waited its time-out already; a missing device waits one here.
        m_pause.start(outcome.kind == UploadOutcome::Kind::NoSync ? 0 : m_timings.replyTimeoutMs);
        return;
    }
    // report() adds this box to the tally before goesOn() reads the tally, so the policy sees the
    // box just done.
    report(outcome);
    // The box's report may have stopped the run.
    if (m_state == State::Ended)
        return;
    // Going on needs a reached, unaborted box and the policy's consent. A failure before sync ends
    // the run.
    const bool more =
        reachedBox && outcome.kind != UploadOutcome::Kind::Aborted && m_policy.goesOn(m_tally);
    if (!more) {
        end();
        return;
    }
    m_state = State::Watching;
    // Watching for the box to leave comes before the next attempt, so the same box is not
    // programmed twice.
    m_watch.start(m_device);
}

BoxResult UploadRun::boxSoFar() const
{
    BoxResult result;
    result.file = m_file;
    result.port = m_port.name;
    result.device = m_device;
    result.bytesSent = m_upload.bytesSent();
    result.seconds = double(m_clock.elapsed()) / 1000.0;
    // The tally does not yet hold the box under way, so after three boxes it is number 4. report()
    // reads this before addBox().
    result.number = m_tally.boxes() + 1;
    return result;
}

void UploadRun::report(const UploadOutcome &outcome)
{
    BoxResult result = boxSoFar();
    result.outcome = outcome;
    // An aborted upload carries the status given to stop(). Every other outcome takes its status
    // from the outcome table.
    result.status = outcome.kind == UploadOutcome::Kind::Aborted
                        ? m_interruptStatus
                        : outcomeRow(outcome.kind).exitStatus;
    result.interruptedBy = m_interruptedBy;
    if (outcome.kind == UploadOutcome::Kind::PortBusy)
        result.reason = unavailableReason(m_device);
    m_tally.addBox(outcome.kind == UploadOutcome::Kind::Success, result.status);
    emit boxDone(result);
}

void UploadRun::stop(const QString &interruptedBy, int status)
{
    if (m_state == State::Ended)
        return;
    m_interruptedBy = interruptedBy;
    m_interruptStatus = status;
    // The cause and status are stored before the abort, so the Aborted report that follows carries
    // them.
    if (m_upload.isRunning()) {
        // finished(Aborted) follows before abort() returns, and ends the run.
        m_upload.abort();
        return;
    }
    end();
}

void UploadRun::end()
{
    if (m_state == State::Ended)
        return;
    // The state is set before the timers and the watch stop, so any signal raised on the way sees
    // the run as ended.
    m_state = State::Ended;
    m_pause.stop();
    m_watch.stop();
    emit ended();
}

} // namespace qx40::cli

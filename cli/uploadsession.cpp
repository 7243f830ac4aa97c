// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploadsession.h"

#include "exitstatus.h"
#include "link/portinfo.h"
#include "output.h"
#include "uploadplan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

namespace qx40::cli {

namespace {

ProgressDisplay::Style progressStyle(UploadSession::Verbosity verbosity)
{
    if (verbosity == UploadSession::Verbosity::Quiet)
        return ProgressDisplay::Style::Quiet;
    // The exchange log is line by line, which a bar in place would tear.
    if (verbosity == UploadSession::Verbosity::Verbose || !progressDrawnInPlace())
        return ProgressDisplay::Style::Lines;
    return ProgressDisplay::Style::InPlace;
}

} // namespace

UploadSession::UploadSession(const Configuration &configuration, const QList<PortChoice> &ports,
                             const Options &options, const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_options(options),
      m_progress(progressStyle(options.verbosity), timings.progressRefreshMs), m_timings(timings)
{
    for (const PortChoice &port : ports) {
        m_runs.push_back(std::make_unique<UploadRun>(port, configuration, m_options.file,
                                                     m_options.batch, timings));
        UploadRun &run = *m_runs.back();
        const int track =
            m_progress.addTrack(port.name, [&run] { return run.upload().progressCount(); });
        connect(&run, &UploadRun::boxStarted, this,
                [this, track](int total) { m_progress.start(track, total); });
        connect(&run, &UploadRun::boxDone, this,
                [this, &run, track](const BoxResult &result) { onBoxDone(run, track, result); });
        connect(&run, &UploadRun::waiting, this,
                [this, &run](const QString &what) { chatter(portPrefix(run) + what + '\n'); });
        connect(&run, &UploadRun::problem, this, [this, &run](const QString &text, int) {
            m_progress.clearLine();
            printErr(QStringLiteral("qx40-cli: %1: %2\n").arg(run.port().name, text));
        });
        connect(&run, &UploadRun::ended, this, &UploadSession::onRunEnded);
        run.upload().setDryRun(options.dryRun);
        if (options.verbosity == Verbosity::Verbose)
            logExchanges(run);
    }
    connect(&m_interruption, &Interruption::interrupted, this, &UploadSession::onInterrupted);
    connect(&m_input, &LineReader::lineRead, this, [this](const QByteArray &line) {
        // A terminal echoes the Enter; from a file or pipe the prompt's line is ended here.
        if (!stdinIsTerminal())
            printErr(QStringLiteral("\n"));
        if (line.trimmed().toLower() == "q")
            end(batchStatus());
        else
            start();
    });
    connect(&m_input, &LineReader::ended, this, [this] {
        printErr(QStringLiteral("\n"));
        end(batchStatus());
    });
}

void UploadSession::start()
{
    for (const auto &run : m_runs) {
        const QString device = run->port().device();
        const QString shownDevice = device.isEmpty() ? QStringLiteral("no device") : device;
        if (m_options.dryRun)
            chatter(QStringLiteral("Trying %1 (%2): opened and closed again, nothing sent.\n")
                        .arg(run->port().name, shownDevice));
        else if (!m_options.batch.isHandsFree())
            chatter(QStringLiteral("Uploading to %1 (%2); the box's switch must stand at PRG.\n")
                        .arg(run->port().name, shownDevice));
        run->start();
    }
}

QString UploadSession::portPrefix(const UploadRun &run) const
{
    return m_runs.size() > 1 || m_options.batch.isHandsFree()
               ? run.port().name + QStringLiteral(": ")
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
    if (m_options.dryRun && succeeded) {
        printOut(QStringLiteral("%1: the port opens; an upload can start\n").arg(result.port));
        return;
    }
    if (m_options.json)
        writeOut(boxJsonLine(result));
    if (succeeded) {
        if (!m_options.json && m_options.verbosity != Verbosity::Quiet)
            printOut(boxReportText(result, portPrefix(run)));
    } else {
        printErr(boxReportText(result, portPrefix(run)));
    }
    record(run, result);
}

void UploadSession::record(UploadRun &run, const BoxResult &result)
{
    // A dry run programs no box.
    if (!m_options.log || m_options.dryRun)
        return;
    const PortDetails adapter = detailsOf(result.device, systemPorts());
    const auto failure = m_options.log->append(
        stationLogLine(result, m_options.station, adapter, QDateTime::currentDateTime()));
    if (!failure)
        return;
    m_progress.clearLine();
    printErr(QStringLiteral("qx40-cli: %1: the station log cannot be written (%2); the batch "
                            "stops before the next box\n")
                 .arg(m_options.log->path(), *failure));
    m_logFailed = true;
    // A lane with a box under way finishes it, and fails on its own line in turn.
    for (const auto &other : m_runs) {
        if (other.get() == &run || !other->isUploading())
            other->stop(QString(), kWriteFailure);
    }
}

void UploadSession::onRunEnded()
{
    const bool allEnded = std::all_of(m_runs.cbegin(), m_runs.cend(),
                                      [](const auto &run) { return run->hasEnded(); });
    if (!allEnded || m_ended)
        return;
    if (m_options.batch.asksForEachBox() && !m_interruption.isInterrupted() && !m_logFailed) {
        askForNextBox();
        return;
    }
    int status = batchStatus();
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
            status = qMax(status, m_interruption.exitStatus());
        }
    }
    end(status);
}

int UploadSession::batchStatus() const
{
    int status = kSuccess;
    for (const auto &run : m_runs)
        status = qMax(status, run->status());
    return status;
}

void UploadSession::askForNextBox()
{
    printErr(QStringLiteral("Connect the next box and press Enter (q and Enter, or Ctrl+D, to "
                            "finish): "));
    m_input.requestLine();
}

void UploadSession::onInterrupted()
{
    const bool running = std::any_of(m_runs.cbegin(), m_runs.cend(),
                                     [](const auto &run) { return !run->hasEnded(); });
    if (!running) {
        // At the prompt between boxes.
        printErr(QStringLiteral("\n"));
        end(m_interruption.exitStatus());
        return;
    }
    m_stoppedBetweenBoxes = m_options.batch.isHandsFree() &&
                            std::none_of(m_runs.cbegin(), m_runs.cend(),
                                         [](const auto &run) { return run->isUploading(); });
    for (const auto &run : m_runs)
        run->stop(m_interruption.cause(), m_interruption.exitStatus());
}

void UploadSession::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_progress.clearLine();
    if (m_options.batch.isBatch()) {
        QString tally;
        // A run counts its boxes over every start, so --repeat's one run holds them all.
        for (const auto &run : m_runs)
            tally += portPrefix(*run) + QStringLiteral("Boxes programmed: %1, failed: %2\n")
                                            .arg(run->tally().succeeded)
                                            .arg(run->tally().failed);
        (m_options.json ? printErr : printOut)(tally);
    }
    QCoreApplication::exit(status);
}

} // namespace qx40::cli

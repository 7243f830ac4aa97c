// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploadsession.h"

#include "exitstatus.h"
#include "output.h"

#include <QCoreApplication>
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

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

UploadSession::UploadSession(const Configuration &configuration, const QList<PortChoice> &ports,
                             const Options &options, const UploadTimings &timings, QObject *parent)
    : QObject(parent), m_options(options),
      m_progress(progressStyle(options.verbosity), timings.progressRefreshMs), m_timings(timings)
{
    UploadRun::Options runOptions;
    runOptions.wait = options.wait;
    runOptions.count = options.count;
    runOptions.file = options.file;
    for (const PortChoice &port : ports) {
        m_runs.push_back(std::make_unique<UploadRun>(port, configuration, runOptions, timings));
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
        if (options.verbosity == Verbosity::Verbose)
            logExchanges(run);
    }
    connect(&m_interruption, &Interruption::interrupted, this, &UploadSession::onInterrupted);
    connect(&m_input, &LineReader::lineRead, this, [this](const QByteArray &line) {
        // A terminal echoes the Enter; from a file or pipe the prompt's line is ended here.
        if (!stdinIsTerminal())
            printErr(QStringLiteral("\n"));
        if (line.trimmed().toLower() == "q")
            end(m_lastFailure);
        else
            start();
    });
    connect(&m_input, &LineReader::ended, this, [this] {
        printErr(QStringLiteral("\n"));
        end(m_lastFailure);
    });
}

void UploadSession::start()
{
    for (const auto &run : m_runs) {
        if (!m_options.wait) {
            const QString device = run->port().device();
            chatter(QStringLiteral("Uploading to %1 (%2); the box's switch must stand at PRG.\n")
                        .arg(run->port().name,
                             device.isEmpty() ? QStringLiteral("no device") : device));
        }
        run->start();
    }
}

QString UploadSession::portPrefix(const UploadRun &run) const
{
    return m_runs.size() > 1 || m_options.wait ? run.port().name + QStringLiteral(": ") : QString();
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
    if (!succeeded)
        m_lastFailure = result.status;
    if (m_options.json)
        writeOut(boxJsonLine(result));
    if (succeeded) {
        if (!m_options.json && m_options.verbosity != Verbosity::Quiet)
            printOut(boxReportText(result, portPrefix(run)));
        return;
    }
    printErr(boxReportText(result, portPrefix(run)));
}

void UploadSession::onRunEnded()
{
    const bool allEnded = std::all_of(m_runs.cbegin(), m_runs.cend(),
                                      [](const auto &run) { return run->hasEnded(); });
    if (!allEnded || m_ended)
        return;
    if (m_options.repeat && !m_interruption.isInterrupted()) {
        askForNextBox();
        return;
    }
    int status = kSuccess;
    for (const auto &run : m_runs)
        status = qMax(status, run->status());
    if (m_options.repeat)
        status = m_lastFailure;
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
    m_stoppedBetweenBoxes =
        m_options.wait && std::none_of(m_runs.cbegin(), m_runs.cend(),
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
    if (m_options.repeat || m_options.wait) {
        QString tally;
        // A run counts its boxes over every start, so --repeat's one run holds them all.
        for (const auto &run : m_runs)
            tally += portPrefix(*run) + QStringLiteral("Boxes programmed: %1, failed: %2\n")
                                            .arg(run->succeeded())
                                            .arg(run->failed());
        (m_options.json ? printErr : printOut)(tally);
    }
    QCoreApplication::exit(status);
}

} // namespace qx40::cli

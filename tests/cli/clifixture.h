// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs the built qx40-cli as a child process with its COM links in a folder of the test's own:
// every number is pinned to nothing until a simulated box or a peer takes it. The child finds
// the folder through XDG_DATA_HOME, as a user's copy finds ~/.local/share/qx40/ports.
#include "support/linkfixture.h"

#include <QEventLoop>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace qx40::test {

struct CliResult
{
    int status = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Generous: a loaded machine, never a measure of speed.
constexpr int kChildLimitMs = 120000;

class CliFixture
{
public:
    QString linkFolder() const { return m_links.path(); }
    QString tempPath(const QString &name) const { return m_dataHome.filePath(name); }

    std::unique_ptr<SimulatedBox> addBox(int n, const SimulatorOptions &options = {},
                                         BoxThread thread = BoxThread::Own)
    {
        return m_links.addBox(n, options, thread);
    }

    // qx40-cli with arguments, ready to start.
    std::unique_ptr<QProcess> prepare(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
        // The tests name their ports themselves.
        environment.remove(QStringLiteral("QX40_PORT"));
        process->setProcessEnvironment(environment);
        process->setProgram(QStringLiteral(QX40_CLI_PATH));
        process->setArguments(arguments);
        return process;
    }
    // Started; the caller waits with finish().
    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = prepare(arguments);
        process->start();
        return process;
    }

    // Waits in the event loop, so that a simulated box in this process keeps answering. A child
    // that cannot start ends the wait at once, with status -1 and Qt's word of why.
    static CliResult finish(QProcess &process)
    {
        CliResult result;
        if (process.state() != QProcess::NotRunning) {
            QEventLoop loop;
            QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            QObject::connect(&process, &QProcess::errorOccurred, &loop,
                             [&loop](QProcess::ProcessError error) {
                                 if (error == QProcess::FailedToStart)
                                     loop.quit();
                             });
            QTimer::singleShot(kChildLimitMs, &loop, &QEventLoop::quit);
            loop.exec();
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
            }
        }
        if (process.error() == QProcess::FailedToStart) {
            result.err = "did not start: " + process.errorString().toLocal8Bit();
            return result;
        }
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        // A crash matches no status.
        result.status = result.crashed ? -1 : process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    CliResult run(const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        auto process = start(arguments);
        if (!process->waitForStarted())
            return {};
        process->write(input);
        process->closeWriteChannel();
        return finish(*process);
    }

private:
    QTemporaryDir m_dataHome;
    LinkFolder m_links{m_dataHome.filePath(QStringLiteral("qx40/ports"))};
};

} // namespace qx40::test

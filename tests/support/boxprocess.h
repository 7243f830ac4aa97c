// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The simulator program as a box of its own process: nothing it does touches the tested
// program's errno or event loop, as with a real box.
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

namespace qx40::test {

class BoxProcess
{
public:
    // Starts a box on COM<comPort> in linkFolder; extra options as the simulator takes them.
    BoxProcess(const QString &linkFolder, int comPort, const QStringList &options = {})
    {
        m_process.setProgram(QStringLiteral(QX40_SIMULATOR));
        m_process.setArguments(QStringList{QStringLiteral("--com"), QString::number(comPort),
                                           QStringLiteral("--link-folder"), linkFolder} +
                               options);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy output(&m_process, &QProcess::readyReadStandardOutput);
        m_process.start();
        // The first line names the device: "... on COM<n>: <device> (link <path>)".
        while (!m_process.canReadLine() && output.wait(kStartMs)) {
        }
        const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        const qsizetype from = line.indexOf(QLatin1String(": "));
        const qsizetype to = line.indexOf(QLatin1String(" (link "));
        if (from > 0 && to > from)
            m_device = line.mid(from + 2, to - from - 2);
        else
            qWarning() << "the simulator did not start:" << line;
    }

    ~BoxProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Ends its event loop, so that it removes its link on the way out. A blocking wait, as
        // an event loop does not run once the test has failed.
        m_process.terminate();
        if (!m_process.waitForFinished(kStartMs))
            m_process.kill();
    }

    // Empty when the box did not start.
    QString devicePath() const { return m_device; }

private:
    static constexpr int kStartMs = 30000;

    QProcess m_process;
    QString m_device;
};

} // namespace qx40::test

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-lane-memory-benchmark [ADAPTERS] [ROUNDS] [CLI]: a bench's upload --wait --all watching a
// folder in which ADAPTERS adapters (pseudo-terminals, none with a box) appear and go away ROUNDS
// times. Prints the command's resident memory after the first round and after each fifth, and
// what each lane that came and went left behind. CLI is another qx40-cli to measure.
#include "config/configfile.h"
#include "largestconfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qx40;

namespace {

constexpr int kAdapters = 8;
constexpr int kRounds = 20;
constexpr int kWaitMs = 30000;

// The resident memory of process pid in kB, from /proc.
long residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Reads the command's standard error until text has been said times times in all.
bool waitFor(QProcess &cli, QByteArray &said, const QByteArray &text, int times)
{
    while (said.count(text) < times) {
        if (!cli.waitForReadyRead(kWaitMs))
            return false;
        said += cli.readAllStandardError();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments().mid(1);
    const int adapters = qBound(1, arguments.value(0, QString::number(kAdapters)).toInt(), 64);
    const int rounds = qBound(2, arguments.value(1, QString::number(kRounds)).toInt(), 10000);
    const QString program = arguments.value(2, QStringLiteral(QX40_CLI_PROGRAM));
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("largest.qxc"));
    if (!writeLargestConfiguration(file)) {
        out << "cannot write " << file << '\n';
        return 1;
    }

    // Held open here, so that each stays a device; nothing answers on them.
    std::vector<int> masters;
    QStringList devices;
    for (int n = 0; n < adapters; ++n) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            out << "no pseudo-terminal\n";
            return 1;
        }
        masters.push_back(master);
        devices << QString::fromLocal8Bit(::ptsname(master));
    }
    const QString folder = home.filePath(QStringLiteral("adapters"));
    QDir().mkpath(folder);

    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setReadChannel(QProcess::StandardError);
    cli.start(program,
              {QStringLiteral("upload"), file, QStringLiteral("--wait"), QStringLiteral("--all"),
               QStringLiteral("-p"), folder + QStringLiteral("/usb-*")});
    if (!cli.waitForStarted()) {
        out << "cannot start " << program << '\n';
        return 1;
    }
    out << adapters << " adapters appearing and going away " << rounds
        << " times under upload --wait --all, no box\n";
    QByteArray said;
    long first = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int n = 0; n < adapters; ++n)
            QFile::link(devices.at(n), folder + QStringLiteral("/usb-%1").arg(n));
        const bool started = waitFor(cli, said, "a new lane on", round * adapters);
        for (int n = 0; n < adapters; ++n)
            QFile::remove(folder + QStringLiteral("/usb-%1").arg(n));
        if (!started || !waitFor(cli, said, "the lane ends", round * adapters)) {
            out << "the command did not start and end its lanes: " << said.right(500) << '\n';
            cli.kill();
            cli.waitForFinished();
            return 1;
        }
        // The sync bytes the lanes sent.
        for (const int master : masters) {
            char drained[256];
            while (::read(master, drained, sizeof drained) > 0) {
            }
        }
        const long resident = residentKb(cli.processId());
        if (round == 1)
            first = resident;
        if (round == 1 || round % 5 == 0 || round == rounds)
            out << "after " << round * adapters << " lanes: " << resident << " kB resident\n";
        out.flush();
    }
    const long last = residentKb(cli.processId());
    out << "each lane after the first round's left "
        << double(last - first) / ((rounds - 1) * adapters) << " kB behind\n";
    cli.terminate();
    cli.waitForFinished();
    for (const int master : masters)
        ::close(master);
    return 0;
}

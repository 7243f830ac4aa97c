// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-hangup-benchmark: the time from a hang-up (the other end of a pseudo-terminal closes) to
// the port's report of a lost line, which every upload, send and lane words at once; with the
// Qt it runs on.
#include "link/serialport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

using namespace qx40;

namespace {

constexpr int kRounds = 50;
// Far beyond the reply time-out: a hang-up not reported by then is not reported at all.
constexpr int kGiveUpMs = 5000;

// Milliseconds from the close to the report; negative when none came.
double measureOnce()
{
    const int peer = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (peer < 0 || ::grantpt(peer) != 0 || ::unlockpt(peer) != 0)
        return -1;
    SerialPort port;
    if (port.open(QString::fromLocal8Bit(::ptsname(peer)))) {
        ::close(peer);
        return -1;
    }
    double ms = -1;
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(&port, &SerialPort::failed, &loop, [&] {
        ms = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        ::close(peer);
    });
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    loop.exec();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const double ms = measureOnce();
        if (ms < 0) {
            out << "Qt " << qVersion() << ": no lost line reported within " << kGiveUpMs
                << " ms of a hang-up\n";
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    out << "Qt " << qVersion() << ": hang-up to lost line over " << kRounds << " rounds: median "
        << QString::number(times[times.size() / 2], 'f', 3) << " ms, slowest "
        << QString::number(times.back(), 'f', 3) << " ms\n";
    return 0;
}

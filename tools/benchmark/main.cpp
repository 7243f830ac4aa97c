// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-benchmark: uploads 33 items of 251 bytes to the simulator, running as a child process
// so that its work does not count as ours, first paced at 9600 8N1 and then unpaced. The
// simulator asks for real-time priority: a box's replies do not wait for the PC's scheduler.
#include "largestconfiguration.h"
#include "link/portnames.h"
#include "link/upload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <ctime>

using namespace qx40;

namespace {

constexpr int kComPort = 1;
constexpr int kItemBytes = kLargestItemBytes;
// Sync, three header bytes, and per item a length byte and its string.
constexpr int kExchanges = 4 + kItemCount * (1 + kItemBytes);
// Each exchange puts 20 bit times on the line at 9600 baud.
constexpr double kLineSecondsPerExchange = 20.0 / 9600.0;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Figures
{
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// Runs the simulator, uploads once, and stops the simulator again.
Figures measure(const QString &linkFolder, bool paced)
{
    Figures figures;
    QProcess simulator;
    simulator.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("--com"), QString::number(kComPort),
                          QStringLiteral("--link-folder"), linkFolder,
                          QStringLiteral("--realtime")};
    if (paced)
        arguments << QStringLiteral("--paced");
    simulator.start(QStringLiteral(QX40_SIMULATOR_PROGRAM), arguments);
    if (!simulator.waitForStarted())
        return figures;

    QEventLoop loop;
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &loop, [&] {
        if (QFileInfo(portLinkPath(kComPort)).exists())
            loop.quit();
    });
    ready.start(10);
    loop.exec();
    ready.stop();

    Upload upload;
    UploadOutcome outcome;
    QObject::connect(&upload, &Upload::finished, &loop, [&](const UploadOutcome &result) {
        outcome = result;
        loop.quit();
    });
    const Configuration configuration = largestConfiguration();
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    wall.start();
    upload.start(kComPort, configuration);
    loop.exec();
    figures.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = processCpuSeconds() - cpuBefore;
    figures.ok = outcome.kind == UploadOutcome::Kind::Success &&
                 upload.progressCount() == upload.progressTotal();

    simulator.terminate();
    simulator.waitForFinished();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const bool skipPaced = app.arguments().contains(QStringLiteral("--unpaced-only"));
    QTemporaryDir links;
    setPortLinkFolder(links.path());
    out << "Largest upload: 33 items of " << kItemBytes << " bytes, " << kExchanges
        << " exchanges\n";

    if (!skipPaced) {
        const Figures paced = measure(links.path(), true);
        const double lineLimit = kExchanges * kLineSecondsPerExchange;
        out << Qt::fixed << qSetRealNumberPrecision(3);
        out << "Paced at 9600 8N1: " << (paced.ok ? "upload succeeded" : "UPLOAD FAILED") << '\n'
            << "  wall " << paced.wallSeconds << " s, line-rate limit " << lineLimit << " s\n"
            << "  wall / line-rate limit: " << paced.wallSeconds / lineLimit
            << " (target at most 1.05)\n"
            << "  CPU " << paced.cpuSeconds
            << " s, share of wall: " << 100.0 * paced.cpuSeconds / paced.wallSeconds
            << " % (target at most 3 %)\n";
    }
    const Figures unpaced = measure(links.path(), false);
    out << Qt::fixed << qSetRealNumberPrecision(1);
    out << "Unpaced: " << (unpaced.ok ? "upload succeeded" : "UPLOAD FAILED") << '\n'
        << "  wall " << unpaced.wallSeconds * 1e3 << " ms; mean per exchange "
        << unpaced.wallSeconds * 1e6 / kExchanges << " us (target at most 100 us); "
        << "our CPU per exchange " << unpaced.cpuSeconds * 1e6 / kExchanges << " us\n";
    return 0;
}

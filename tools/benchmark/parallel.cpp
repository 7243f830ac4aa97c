// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-parallel-benchmark [--lanes] [N]: qx40-cli uploading the largest configuration to N
// simulated boxes at once, each paced at 9600 8N1 in a process of its own, against one box
// alone. Prints each N's time and its ratio to one box's. With --lanes the boxes are not named
// one by one: a bench's upload --wait --all takes every link the pattern matches as a lane and
// programs one box on each (--count 1).
#include "config/configfile.h"
#include "largestconfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <vector>

using namespace qx40;

namespace {

constexpr int kItemBytes = kLargestItemBytes;
constexpr int kMostBoxes = 8;
constexpr int kStartLimitMs = 10000;

struct Run
{
    bool ok = false;
    double seconds = 0;
    QString failure;
};

// N simulators on COM1..COMN, then one qx40-cli for all of them.
Run uploadTo(int boxes, const QString &dataHome, const QString &file, bool lanes)
{
    Run run;
    const QString links = dataHome + QStringLiteral("/qx40/ports");
    QDir(links).removeRecursively();
    QDir().mkpath(links);
    std::vector<std::unique_ptr<QProcess>> simulators;
    for (int n = 1; n <= boxes; ++n) {
        auto simulator = std::make_unique<QProcess>();
        simulator->setStandardOutputFile(QProcess::nullDevice());
        simulator->start(QStringLiteral(QX40_SIMULATOR_PROGRAM),
                         {QStringLiteral("--com"), QString::number(n),
                          QStringLiteral("--link-folder"), links, QStringLiteral("--paced"),
                          QStringLiteral("--realtime")});
        simulators.push_back(std::move(simulator));
    }
    // Each simulator makes its link once its terminal is ready; there is no signal to wait on.
    auto allLinked = [&] {
        for (int n = 1; n <= boxes; ++n) {
            if (!QFileInfo(links + QStringLiteral("/com") + QString::number(n)).isSymLink())
                return false;
        }
        return true;
    };
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (allLinked())
            loop.quit();
    });
    QTimer::singleShot(kStartLimitMs, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    if (!allLinked()) {
        run.failure = QStringLiteral("the simulators did not start");
        return run;
    }

    QStringList arguments{QStringLiteral("upload"), file, QStringLiteral("--quiet")};
    if (lanes) {
        arguments << QStringLiteral("--wait") << QStringLiteral("--all")
                  << QStringLiteral("--count") << QStringLiteral("1") << QStringLiteral("-p")
                  << links + QStringLiteral("/com*");
    } else {
        for (int n = 1; n <= boxes; ++n)
            arguments << QStringLiteral("-p") << QString::number(n);
    }
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    cli.setProcessEnvironment(environment);
    QElapsedTimer wall;
    wall.start();
    cli.start(QStringLiteral(QX40_CLI_PROGRAM), arguments);
    cli.waitForFinished(-1);
    run.seconds = double(wall.nsecsElapsed()) / 1e9;
    run.ok = cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (!run.ok)
        run.failure = QString::fromLocal8Bit(cli.readAllStandardError()).trimmed();
    for (const auto &simulator : simulators) {
        simulator->terminate();
        simulator->waitForFinished();
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList arguments = app.arguments().mid(1);
    const bool lanes = arguments.removeAll(QStringLiteral("--lanes")) > 0;
    const int most = qBound(1, arguments.value(0, QString::number(kMostBoxes)).toInt(), kMostBoxes);
    QTemporaryDir dataHome;
    const QString file = dataHome.filePath(QStringLiteral("largest.qxc"));
    if (!writeLargestConfiguration(file)) {
        out << "cannot write " << file << '\n';
        return 1;
    }

    out << "qx40-cli upload of 33 items of " << kItemBytes << " bytes to N boxes at once, "
        << (lanes ? "as lanes of upload --wait --all" : "each named by --port")
        << ", each paced at 9600 8N1\n";
    out << Qt::fixed << qSetRealNumberPrecision(3);
    const Run one = uploadTo(1, dataHome.path(), file, lanes);
    if (!one.ok) {
        out << "one box: FAILED " << one.failure << '\n';
        return 1;
    }
    out << "N = 1: " << one.seconds << " s\n";
    bool allOk = true;
    for (int boxes = 2; boxes <= most; ++boxes) {
        const Run run = uploadTo(boxes, dataHome.path(), file, lanes);
        allOk = allOk && run.ok;
        out << "N = " << boxes << ": " << run.seconds << " s, ratio to one box "
            << run.seconds / one.seconds << " (target at most 1.05)"
            << (run.ok ? QString() : QStringLiteral(" FAILED ") + run.failure) << '\n';
        out.flush();
    }
    return allOk ? 0 : 1;
}

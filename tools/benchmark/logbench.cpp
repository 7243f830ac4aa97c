// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-log-benchmark [FOLDER] [N]: what the station log adds to a box. Writes the records of N
// boxes (200) as upload --log does, a start record and a final one for each, each flushed to
// the disk, to a log in FOLDER (the current one; /tmp may be held in memory, where fsync costs
// nothing), and prints the median and the slowest time per box; apart, the reading of the
// system's port list for the adapter's details, which upload does once per adapter.
#include "boxreport.h"
#include "link/portinfo.h"
#include "stationlog.h"
#include "stationrecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace qx40;
using namespace qx40::cli;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = app.arguments().value(1, QDir::currentPath());
    const int lines = qBound(1, app.arguments().value(2, QStringLiteral("200")).toInt(), 100000);
    const QString path = QDir(folder).filePath(QStringLiteral("qx40-log-benchmark.log"));
    QFile::remove(path);
    const StationLog log(path);

    BoxResult result;
    result.file = QStringLiteral("hall.qxc");
    result.port = QStringLiteral("COM5");
    result.device = QStringLiteral("/dev/ttyUSB0");
    result.bytesSent = 8318;
    result.seconds = 19.4;
    const StationContext context{stationName(QString()), userName(), QString(64, QLatin1Char('a'))};

    std::vector<qint64> lookups;
    std::vector<qint64> appends;
    StationRecords records(context, [&lookups](const QString &device) {
        QElapsedTimer timer;
        timer.start();
        const PortDetails adapter = detailsOf(device, systemPorts());
        lookups.push_back(timer.nsecsElapsed());
        return adapter;
    });
    const int box = 0;
    for (int n = 1; n <= lines; ++n) {
        result.number = n;
        const QByteArray start = records.started(&box, result, QDateTime::currentDateTime());
        QElapsedTimer timer;
        timer.start();
        StationLog::Append append = log.tryAppend(start);
        qint64 spent = timer.nsecsElapsed();
        const QByteArray end = records.ended(&box, result, QDateTime::currentDateTime());
        timer.start();
        if (append.result == StationLog::Append::Result::Written)
            append = log.tryAppend(end);
        appends.push_back(spent + timer.nsecsElapsed());
        if (append.result != StationLog::Append::Result::Written) {
            out << path << ": " << (append.reason.isEmpty() ? "locked" : append.reason) << '\n';
            return 1;
        }
    }
    QFile::remove(path);
    out << Qt::fixed << qSetRealNumberPrecision(3) << lines << " boxes, two lines each, to " << path
        << '\n';
    const auto show = [&out](const char *what, std::vector<qint64> &nanoseconds) {
        std::sort(nanoseconds.begin(), nanoseconds.end());
        out << what << ": median " << nanoseconds[nanoseconds.size() / 2] / 1e6 << " ms, slowest "
            << nanoseconds.back() / 1e6 << " ms per box\n";
    };
    show("the adapter's details (the system's port list)", lookups);
    show("its two lines, each locked, appended and flushed (fsync)", appends);
    return 0;
}

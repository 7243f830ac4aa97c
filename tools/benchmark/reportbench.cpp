// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-report-benchmark [LINES] [PROGRAM] [FOLDER]: what qx40-cli report takes for a long log.
// An empty PROGRAM is the one built beside it.
// Writes LINES box records (1000000) as upload --log writes them, about 450 bytes each, to a
// log in FOLDER (the current one), runs PROGRAM (the qx40-cli built beside it) as report LOG,
// and prints its time and its peak memory (the largest resident set of the child).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// A record of the usual size: the keys of upload --log, a message, an adapter's ids.
QByteArray recordLine(int n)
{
    const int second = n % 60;
    const int minute = n / 60 % 60;
    return QStringLiteral(
               R"({"box":%1,"bytes_sent":8318,"device":"/dev/ttyUSB0","file":"hall.qxc",)"
               R"("message":"Upload completed successfully!","outcome":"%2","port":"/dev/serial/)"
               R"(by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0","product_id":"6001",)"
               R"("seconds":%3,"serial_number":"A1B2C3D4","sha256":"8570e07ccb3030ff1b2c3d4e5f6a7b8c)"
               R"(9d0e1f2a3b4c5d6e7f8091a2b3c4d5e6","station":"bench-%4","status":0,"stopped_at":)"
               R"(null,"time":"2026-03-02T09:%5:%6.512+01:00","user":"operator",)"
               R"("vendor_id":"0403","version":"1.2"})")
               .arg(n)
               .arg(n % 50 == 0 ? QStringLiteral("no-sync") : QStringLiteral("success"))
               .arg(19 + (n % 1000) / 1000.0, 0, 'f', 3)
               .arg(n % 4 + 1)
               .arg(minute, 2, 10, QLatin1Char('0'))
               .arg(second, 2, 10, QLatin1Char('0'))
               .toLatin1() +
           '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    const int lines = qMax(1, arguments.value(1, QStringLiteral("1000000")).toInt());
    const QString given = arguments.value(2);
    const QString program =
        given.isEmpty()
            ? QDir(app.applicationDirPath()).filePath(QStringLiteral("../../cli/qx40-cli"))
            : given;
    const QString folder = arguments.value(3, QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("qx40-report-benchmark.log"));

    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out << path << ": " << log.errorString() << '\n';
        return 1;
    }
    for (int n = 1; n <= lines; ++n)
        log.write(recordLine(n));
    log.close();
    const qint64 size = QFileInfo(path).size();

    QProcess report;
    report.setProgram(program);
    report.setArguments({QStringLiteral("report"), path});
    report.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    report.start();
    const bool finished = report.waitForFinished(-1);
    const qint64 elapsed = timer.elapsed();
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    QFile::remove(path);
    out << Qt::fixed << qSetRealNumberPrecision(2) << program << " report: " << lines << " lines, "
        << size / 1e6 << " MB\n";
    if (!finished || report.exitStatus() != QProcess::NormalExit) {
        out << "it did not end normally: " << report.errorString() << '\n';
        return 1;
    }
    out << "status " << report.exitCode() << ", " << elapsed / 1000.0 << " s, peak memory "
        << usage.ru_maxrss / 1024.0 << " MB\n";
    return 0;
}

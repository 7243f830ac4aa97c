// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's side of qx40-cli upload: the pinned file, the station log and its report, the dry
// run; run as a child process against simulated boxes on real pseudo-terminals.
#include "clifixture.h"
#include "support/filecontents.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace qx40;
using namespace qx40::test;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// Boxes one after another on a line: each stays a while after its upload, then the line is
// silent long enough for the command to see it gone, with room for a loaded machine.
SimulatorOptions boxesInTurn()
{
    SimulatorOptions options;
    options.staysFor = std::chrono::milliseconds(1500);
    options.awayFor = std::chrono::milliseconds(2500);
    return options;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Computed here, not by the program under test.
QString sha256Of(const QString &path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(contents(path), QCryptographicHash::Sha256).toHex());
}

QList<QJsonObject> jsonLines(const QByteArray &bytes)
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    }
    return lines;
}

// A line of a station log as upload --log writes it.
QByteArray logLine(const QString &time, const QString &station, const QString &file,
                   const QString &outcome, double seconds)
{
    const QJsonObject line{
        {"time", time},       {"station", station}, {"file", file}, {"sha256", "ab12"},
        {"outcome", outcome}, {"seconds", seconds}, {"status", 0},  {"box", 1}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// An adapter as a link in a folder that a selector's pattern covers.
bool plugIn(const QString &folder, const QString &name, const SimulatedBox &box)
{
    QDir().mkpath(folder);
    return QFile::link(box.devicePath(), folder + "/" + name);
}

} // namespace

class TestCliBench : public QObject
{
    Q_OBJECT

private slots:
    void showAndCheckPrintTheFilesSha256();
    void pinnedFile_data();
    void pinnedFile();
    void logRecordsEveryBox();
    void logIsAppendedAndSurvivesACutLine();
    void logSharedByTwoCommands();
    void logThatCannotBeWrittenStopsTheBatch_data();
    void logThatCannotBeWrittenStopsTheBatch();
    void reportTotalsPerStationAndFile();
    void reportSinceAndJson();
    void dryRunSendsNothing_data();
    void dryRunSendsNothing();
    void selectorsRefuseToGuess_data();
    void selectorsRefuseToGuess();
    void selectorWaitsForItsAdapter();
    void lanesComeAndGo();
    void latencyIsShownAndWarnedOf();
};

void TestCliBench::showAndCheckPrintTheFilesSha256()
{
    CliFixture f;
    const QString file = fixture("worked-example.qxc");
    const CliResult show = f.run({"show", "--json", file});
    QCOMPARE(show.status, 0);
    QCOMPARE(QJsonDocument::fromJson(show.out).object().value("sha256").toString(), sha256Of(file));
    // What show --json prints, convert reads back.
    const QString json = f.tempPath("pinned.json");
    QVERIFY(writeBytes(json, show.out));
    QCOMPARE(f.run({"convert", json, f.tempPath("back.qxc")}).status, 0);

    const QString missing = f.tempPath("missing.qxc");
    const CliResult check = f.run({"check", "--json", file, missing});
    QCOMPARE(check.status, 3);
    const QList<QJsonObject> lines = jsonLines(check.out);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).value("sha256").toString(), sha256Of(file));
    QCOMPARE(lines.at(0).value("status").toInt(), 0);
    QVERIFY(lines.at(1).value("sha256").isNull());
    QCOMPARE(lines.at(1).value("status").toInt(), 3);
}

void TestCliBench::pinnedFile_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    const QString right = sha256Of(fixture("worked-example.qxc"));
    QTest::newRow("the pinned file") << right << 0 << QByteArray();
    QTest::newRow("in capitals") << right.toUpper() << 0 << QByteArray();
    QTest::newRow("another file") << sha256Of(fixture("line-end-bytes.qxc")) << 4
                                  << QByteArray("not the pinned file: its SHA-256 is ") +
                                         right.toLatin1();
    QTest::newRow("not a digest") << "ab12" << 2 << QByteArray("--sha256 takes 64 hexadecimal");
}

void TestCliBench::pinnedFile()
{
    QFETCH(QString, pin);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "--sha256", pin});
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(err), result.err.constData());
    // Refused: not a byte reached the box.
    QCOMPARE(box->received().isEmpty(), status != 0);
}

void TestCliBench::logRecordsEveryBox()
{
    CliFixture f;
    const SimulatorOptions boxes = boxesInTurn();
    auto box = f.addBox(5, boxes);
    auto other = f.addBox(6, boxes);
    QVERIFY(box && other);
    const QString log = f.tempPath("station.log");
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "-p", "6", "--wait", "--count",
               "2", "--station", "bench-1", "--log", log});
    QCOMPARE(result.status, 0);

    const QList<QJsonObject> lines = jsonLines(contents(log));
    QCOMPARE(lines.size(), 4);
    QMap<QString, QList<int>> boxesByPort;
    for (const QJsonObject &line : lines) {
        const bool first = line.value("port").toString() == "COM5";
        boxesByPort[line.value("port").toString()] << line.value("box").toInt();
        QCOMPARE(line.value("station").toString(), "bench-1");
        QCOMPARE(line.value("outcome").toString(), "success");
        QCOMPARE(line.value("status").toInt(), 0);
        QCOMPARE(line.value("device").toString(), (first ? box : other)->devicePath());
        QCOMPARE(line.value("bytes_sent").toInt(), 39);
        QVERIFY(line.value("stopped_at").isNull());
        QCOMPARE(line.value("sha256").toString(), sha256Of(fixture("worked-example.qxc")));
        QVERIFY(!line.value("user").toString().isEmpty());
        QVERIFY(!line.value("version").toString().isEmpty());
        QVERIFY(line.value("seconds").toDouble() > 0);
        // A pseudo-terminal has no USB identity.
        QVERIFY(line.value("vendor_id").isNull() && line.value("serial_number").isNull());
        const QString time = line.value("time").toString();
        QVERIFY(QDateTime::fromString(time, Qt::ISODateWithMs).isValid());
        // The offset is written out, Z or +hh:mm.
        QVERIFY2(QRegularExpression("(Z|[+-]\\d\\d:\\d\\d)$").match(time).hasMatch(),
                 qPrintable(time));
    }
    QCOMPARE(boxesByPort.value("COM5"), (QList<int>{1, 2}));
    QCOMPARE(boxesByPort.value("COM6"), (QList<int>{1, 2}));
}

void TestCliBench::logIsAppendedAndSurvivesACutLine()
{
    CliFixture f;
    SimulatorOptions silent;
    silent.answerSync = false;
    auto box = f.addBox(5, silent);
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    // An earlier line whole, then one a power loss cut short.
    const QByteArray earlier = logLine("2026-01-05T09:00:00+01:00", "a", "x.qxc", "success", 4);
    QVERIFY(writeBytes(log, earlier + R"({"time":"2026-01-05T09:0)"));
    qputenv("QX40_LOG", log.toLocal8Bit());
    qputenv("QX40_STATION", "from-the-environment");
    const CliResult result = f.run({"upload", fixture("worked-example.qxc"), "-p", "5"});
    qunsetenv("QX40_LOG");
    qunsetenv("QX40_STATION");
    QCOMPARE(result.status, 8);
    const QByteArray bytes = contents(log);
    QVERIFY(bytes.startsWith(earlier + R"({"time":"2026-01-05T09:0)" + '\n'));
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
    QCOMPARE(last.value("outcome").toString(), "no-sync");
    QCOMPARE(last.value("status").toInt(), 8);
    QCOMPARE(last.value("station").toString(), "from-the-environment");
    QCOMPARE(last.value("stopped_at").toObject().value("stage").toString(), "sync");

    const CliResult report = f.run({"report", log});
    QCOMPARE(report.status, 0);
    QCOMPARE(report.err,
             QByteArray("qx40-cli: " + log.toLocal8Bit() + ": line 2 is damaged; skipped\n"));
}

void TestCliBench::logSharedByTwoCommands()
{
    CliFixture f;
    const SimulatorOptions boxes = boxesInTurn();
    auto first = f.addBox(5, boxes);
    auto second = f.addBox(6, boxes);
    QVERIFY(first && second);
    const QString log = f.tempPath("shared.log");
    const QStringList common{
        "upload", fixture("worked-example.qxc"), "--wait", "--count", "3", "--log", log};
    auto one = f.start(common + QStringList{"-p", "5"});
    auto other = f.start(common + QStringList{"-p", "6"});
    QCOMPARE(CliFixture::finish(*one).status, 0);
    QCOMPARE(CliFixture::finish(*other).status, 0);
    const QList<QJsonObject> lines = jsonLines(contents(log));
    QCOMPARE(lines.size(), 6);
    QMap<QString, QList<int>> boxesByPort;
    for (const QJsonObject &line : lines)
        boxesByPort[line.value("port").toString()] << line.value("box").toInt();
    QCOMPARE(boxesByPort.value("COM5"), (QList<int>{1, 2, 3}));
    QCOMPARE(boxesByPort.value("COM6"), (QList<int>{1, 2, 3}));
}

void TestCliBench::logThatCannotBeWrittenStopsTheBatch_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QList<int>>("uploadsPerBox");
    QTest::addColumn<QByteArray>("err");
    // Opens for appending, and takes no byte.
    QTest::newRow("a full disk") << "/dev/full" << QList<int>{1}
                                 << QByteArray("qx40-cli: /dev/full: the station log cannot be "
                                               "written (No space left on device); the batch "
                                               "stops before the next box\n");
    QTest::newRow("no such folder")
        << "/nonexistent/station.log" << QList<int>{0}
        << QByteArray("qx40-cli: /nonexistent/station.log: the station log cannot be written (No "
                      "such file or directory); no box was programmed\n");
}

void TestCliBench::logThatCannotBeWrittenStopsTheBatch()
{
    QFETCH(QString, log);
    QFETCH(QList<int>, uploadsPerBox);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(5, boxesInTurn());
    QVERIFY(box);
    const CliResult result = f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait",
                                    "--count", "3", "--log", log});
    QCOMPARE(result.status, 6);
    QVERIFY2(result.err.contains(err), result.err.constData());
    QCOMPARE(box->uploadsPerBox(), uploadsPerBox);
}

void TestCliBench::reportTotalsPerStationAndFile()
{
    CliFixture f;
    const QString a = f.tempPath("a.log");
    const QString b = f.tempPath("b.log");
    QVERIFY(
        writeBytes(a, logLine("2026-01-05T09:00:00+01:00", "bench-1", "x.qxc", "success", 4) +
                          logLine("2026-01-05T09:01:00+01:00", "bench-1", "x.qxc", "no-sync", 0.5) +
                          logLine("2026-01-05T09:02:00+01:00", "bench-1", "y.qxc", "success", 6) +
                          "not a line\n"));
    QVERIFY(writeBytes(b, logLine("2026-01-06T10:00:00Z", "bench-2", "x.qxc", "success", 5) +
                              logLine("2026-01-06T10:01:00Z", "bench-2", "x.qxc", "success", 7)));
    const CliResult result = f.run({"report", a, b});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out,
             QByteArray("station bench-1: 3 boxes, 2 programmed, 1 failed (no-sync 1); median "
                        "5.000 s\n"
                        "station bench-2: 2 boxes, 2 programmed, 0 failed; median 6.000 s\n"
                        "file x.qxc (SHA-256 ab12): 4 boxes, 3 programmed, 1 failed (no-sync 1); "
                        "median 5.000 s\n"
                        "file y.qxc (SHA-256 ab12): 1 boxes, 1 programmed, 0 failed; median "
                        "6.000 s\n"));
    QCOMPARE(result.err, "qx40-cli: " + a.toLocal8Bit() + ": line 4 is damaged; skipped\n");

    const CliResult missing = f.run({"report", f.tempPath("none.log"), b});
    QCOMPARE(missing.status, 3);
    QVERIFY(missing.out.startsWith("station bench-2: 2 boxes"));
}

void TestCliBench::reportSinceAndJson()
{
    CliFixture f;
    const QString log = f.tempPath("a.log");
    QVERIFY(writeBytes(log,
                       logLine("2026-01-05T23:30:00Z", "s", "x.qxc", "success", 4) +
                           logLine("2026-01-06T08:00:00+01:00", "s", "x.qxc", "unacknowledged", 2) +
                           logLine("2026-01-06T09:00:00Z", "s", "x.qxc", "success", 3)));
    const CliResult result = f.run({"report", "--json", "--since", "2026-01-06T06:00:00Z", log});
    QCOMPARE(result.status, 0);
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    const QJsonObject station = root.value("stations").toArray().at(0).toObject();
    QCOMPARE(station.value("station").toString(), "s");
    QCOMPARE(station.value("boxes").toInt(), 2);
    QCOMPARE(station.value("succeeded").toInt(), 1);
    QCOMPARE(station.value("failed").toArray(),
             QJsonArray({QJsonObject{{"outcome", "unacknowledged"}, {"boxes", 1}}}));
    QCOMPARE(station.value("median_seconds").toDouble(), 3.0);
    QCOMPARE(root.value("files").toArray().at(0).toObject().value("sha256").toString(), "ab12");
    QCOMPARE(root.value("skipped").toArray().size(), 0);

    QCOMPARE(f.run({"report", "--since", "yesterday", log}).status, 2);
}

void TestCliBench::dryRunSendsNothing_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("a free port") << "5" << false << 0
                                 << QByteArray("COM5: the port opens; an upload can start\n");
    QTest::newRow("a held port") << "5" << true << 7
                                 << QByteArray("Port not available, please free up the selected "
                                               "port");
    QTest::newRow("no device") << "9" << false << 10 << QByteArray("No serial device for COM9");
}

void TestCliBench::dryRunSendsNothing()
{
    QFETCH(QString, port);
    QFETCH(bool, held);
    QFETCH(int, status);
    QFETCH(QByteArray, said);
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    QSerialPort holder(box->devicePath());
    if (held)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    const QString log = f.tempPath("station.log");
    const CliResult result = f.run(
        {"upload", fixture("worked-example.qxc"), "-p", port, "--dry-run", "--wait", "--log", log});
    QCOMPARE(result.status, status);
    QVERIFY2((result.out + result.err).contains(said), (result.out + result.err).constData());
    // The worked example: item 1 "ON", CTS assertion, 19200.
    QVERIFY(result.out.startsWith("sync: AA\nbaud rate: 00 4B\nstartup condition: 00\n"
                                  "item 1: length 02, string 4F 4E\nitem 2: length 00\n"));
    QVERIFY2(result.out.contains("39 exchanges; about 0.08 s at 9600 8N1\n"),
             result.out.constData());
    QCOMPARE(box->received(), QByteArray());
    QCOMPARE(contents(log), QByteArray());
}

void TestCliBench::selectorsRefuseToGuess_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("two adapters match")
        << QStringList{"-p", "ADAPTERS/usb-Sim_*"} << 2
        << QByteArray("ADAPTERS/usb-Sim_* matches 2 serial ports; name one, or give --all");
    QTest::newRow("none matches") << QStringList{"-p", "ADAPTERS/usb-Other_*"} << 10
                                  << QByteArray("usb-Other_* matches no serial port\n");
    QTest::newRow("no such USB adapter")
        << QStringList{"-p", "usb:fffe:fffd"} << 10
        << QByteArray("qx40-cli: usb:fffe:fffd matches no serial port\n");
    QTest::newRow("a USB id cut short") << QStringList{"-p", "usb:403:6001"} << 2
                                        << QByteArray("\"usb:403:6001\" is not a USB selector");
    QTest::newRow("a wildcard in a folder")
        << QStringList{"-p", "/dev/*/usb-Sim"} << 2
        << QByteArray("a wildcard may stand in the last part of the path only");
    QTest::newRow("--all without a selector")
        << QStringList{"-p", "5", "--all"} << 2 << QByteArray("--all goes with a selector");
}

void TestCliBench::selectorsRefuseToGuess()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto first = f.addBox(5);
    auto second = f.addBox(6);
    QVERIFY(first && second);
    const QString adapters = f.tempPath("adapters");
    QVERIFY(plugIn(adapters, "usb-Sim_A1", *first));
    QVERIFY(plugIn(adapters, "usb-Sim_B2", *second));
    arguments.replaceInStrings("ADAPTERS", adapters);
    err.replace("ADAPTERS", adapters.toLocal8Bit());
    const CliResult result =
        f.run(QStringList{"upload", fixture("worked-example.qxc")} + arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(err), result.err.constData());
    if (status == 2 && arguments.size() == 2 && arguments.at(1).endsWith("usb-Sim_*")) {
        // The matches are listed, each with the link that matched.
        QVERIFY(result.err.contains("  " + first->devicePath().toLocal8Bit() + "  " +
                                    adapters.toLocal8Bit() + "/usb-Sim_A1\n"));
        QVERIFY(result.err.contains("  " + second->devicePath().toLocal8Bit() + "  " +
                                    adapters.toLocal8Bit() + "/usb-Sim_B2\n"));
    }
    QVERIFY(first->received().isEmpty() && second->received().isEmpty());
}

// With --wait a selector that matches nothing waits for its adapter.
void TestCliBench::selectorWaitsForItsAdapter()
{
    CliFixture f;
    const QString adapters = f.tempPath("adapters");
    QDir().mkpath(adapters);
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", adapters + "/usb-Sim_*",
                            "--wait", "--count", "1"});
    QVERIFY(process->waitForStarted());
    QSignalSpy said(process.get(), &QProcess::readyReadStandardError);
    QVERIFY(said.wait(kChildLimitMs));
    auto box = f.addBox(5);
    QVERIFY(box);
    QVERIFY(plugIn(adapters, "usb-Sim_A1", *box));
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 0);
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
}

// Adapters plugged in while the bench runs become lanes; one pulled mid-upload fails that box
// alone.
void TestCliBench::lanesComeAndGo()
{
    CliFixture f;
    const SimulatorOptions boxes = boxesInTurn();
    auto first = f.addBox(5, boxes);
    auto second = f.addBox(6, boxes);
    SimulatorOptions pulled;
    pulled.hangUpAt = 10;
    auto third = f.addBox(7, pulled);
    // Made now, so that it cannot take the pulled adapter's terminal; plugged in later.
    auto late = f.addBox(8, boxes);
    QVERIFY(first && second && third && late);
    const QString adapters = f.tempPath("adapters");
    QVERIFY(plugIn(adapters, "usb-Sim_A1", *first));
    QVERIFY(plugIn(adapters, "usb-Sim_B2", *second));
    QVERIFY(plugIn(adapters, "usb-Sim_C3", *third));
    auto process = f.start({"upload", fixture("worked-example.qxc"), "--wait", "--all", "-p",
                            adapters + "/usb-Sim_*", "--count", "2"});
    QSignalSpy completed(first.get(), &SimulatedBox::uploadCompleted);
    QSignalSpy received(third.get(), &SimulatedBox::byteReceived);
    while (!third->isHungUp())
        QVERIFY(received.wait(kChildLimitMs));
    // Its link goes with it: its terminal's number may come back as another program's.
    QVERIFY(QFile::remove(adapters + "/usb-Sim_C3"));
    QVERIFY(completed.count() > 0 || completed.wait(kChildLimitMs));
    QVERIFY(plugIn(adapters, "usb-Sim_D4", *late));
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 10);
    QCOMPARE(first->uploadsPerBox(), (QList<int>{1, 1}));
    QCOMPARE(second->uploadsPerBox(), (QList<int>{1, 1}));
    QCOMPARE(late->uploadsPerBox(), (QList<int>{1, 1}));
    QVERIFY(third->isHungUp());
    const QByteArray c3 = adapters.toLocal8Bit() + "/usb-Sim_C3: ";
    QVERIFY2(result.err.contains(c3 + "the adapter has gone; the lane ends\n"),
             result.err.constData());
    QVERIFY2(result.out.endsWith(c3 + "Boxes programmed: 0, failed: 1\n" + adapters.toLocal8Bit() +
                                 "/usb-Sim_D4: Boxes programmed: 2, failed: 0\n"
                                 "In all, 4 lanes: boxes programmed: 6, failed: 1\n"),
             result.out.constData());
}

// An adapter whose driver holds each byte back: the simulator's reply delay stands for it, and
// a sysfs of the test's own gives the driver's timer.
void TestCliBench::latencyIsShownAndWarnedOf()
{
    CliFixture f;
    SimulatorOptions held;
    held.replyDelay = std::chrono::milliseconds(16);
    auto box = f.addBox(5, held);
    QVERIFY(box);
    const QString sysfs = f.tempPath("sys");
    const QString timer = sysfs + "/bus/usb-serial/devices/" +
                          QFileInfo(box->devicePath()).fileName() + "/latency_timer";
    QVERIFY(QDir().mkpath(QFileInfo(timer).path()));
    QVERIFY(writeBytes(timer, "16\n"));
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(sysfs));
    const auto unset = qScopeGuard([] { qunsetenv("QX40_SYSFS_ROOT"); });

    const CliResult ports = f.run({"ports", "--json"});
    QCOMPARE(ports.status, 0);
    const QList<QJsonObject> listed = jsonLines(ports.out);
    const auto com5 = std::find_if(listed.cbegin(), listed.cend(), [](const QJsonObject &port) {
        return port.value("port").toString() == "COM5";
    });
    QVERIFY(com5 != listed.cend());
    QCOMPARE(com5->value("latency_ms").toInt(), 16);
    QVERIFY(f.run({"ports"}).out.contains(box->devicePath().toLocal8Bit() + "  latency 16 ms\n"));

    const QString file = fixture("worked-example.qxc");
    const CliResult upload = f.run({"upload", file, "-p", "5", "--json"});
    QCOMPARE(upload.status, 0);
    // 39 exchanges, each a byte out and back at 9600 8N1 plus 16 ms.
    const QByteArray warning = "qx40-cli: COM5: the adapter holds each byte it receives for 16 "
                               "ms, so this upload takes about 0.71 s instead of 0.12 s. Set its "
                               "latency timer to 1 ms: echo 1 | sudo tee " +
                               QFile::encodeName(timer) + "\n";
    QVERIFY2(upload.err.contains(warning), upload.err.constData());
    // The box holds each of the 39 replies 16 ms, which the upload takes at the least; a
    // pseudo-terminal adds none of the estimate's line time, and its timer may aim a little early.
    const double seconds = jsonLines(upload.out).value(0).value("seconds").toDouble();
    QVERIFY2(seconds >= 0.98 * 39 * 0.016, QByteArray::number(seconds));

    const CliResult dry = f.run({"upload", file, "-p", "5", "--dry-run"});
    QCOMPARE(dry.status, 0);
    QVERIFY2(dry.out.contains("COM5: the port opens; an upload can start; its adapter holds each "
                              "reply 16 ms, so the upload takes about 0.71 s\n"),
             dry.out.constData());

    // Set to 1 ms, as the warning says: nothing more to say.
    QVERIFY(writeBytes(timer, "1\n"));
    const CliResult quick = f.run({"upload", file, "-p", "5"});
    QCOMPARE(quick.status, 0);
    QVERIFY(!quick.err.contains("latency"));

    // Served by ftdi_sio, which holds bytes 1 ms while the upload has the port in low-latency
    // mode: the listing gives what an upload gets, not the timer at rest.
    QVERIFY(writeBytes(timer, "16\n"));
    QVERIFY(QDir().mkpath(sysfs + "/bus/usb-serial/drivers/ftdi_sio"));
    QVERIFY(QFile::link("../../drivers/ftdi_sio", QFileInfo(timer).path() + "/driver"));
    QVERIFY(f.run({"ports"}).out.contains(box->devicePath().toLocal8Bit() + "  latency 1 ms\n"));
}

QTEST_GUILESS_MAIN(TestCliBench)
#include "test_cli_bench.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-cli report against station logs written here: what counts as a box, what is a damaged
// line, and how names reach the terminal.
#include "clifixture.h"
#include "support/filecontents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <unistd.h>

using namespace qx40;
using namespace qx40::test;

namespace {

// A box's record as upload --log writes it; a start record has the outcome "started".
QJsonObject record(const QString &time, const QString &outcome, double seconds = 4)
{
    // Every record shares the station, file, hash, status and box number; only time, outcome and
    // seconds vary, so all lines fall under one station.
    return {{"time", time},       {"station", "bench-1"}, {"file", "hall.qxc"}, {"sha256", "ab12"},
            {"outcome", outcome}, {"seconds", seconds},   {"status", 0},        {"box", 1}};
}

QJsonObject withId(QJsonObject line, const QString &id)
{
    // The object was taken by value, so the caller's record is left without the id.
    line.insert("upload_id", id);
    return line;
}

QByteArray lineOf(const QJsonObject &line)
{
    // One compact object ended by a newline, as a log line holds it.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// Fixed ids, so that start and end records can be paired across logs and orders.
const QString kId1 = "6f1c1f6e-0d52-4d1f-9a57-2f0d8e0b7a11";
const QString kId2 = "b1e0c5a2-3c44-4e8b-8f2e-5a7d1c9e0f22";
const QString kId3 = "0a9d8c7b-6e5f-4a3b-9c2d-1e0f9a8b7c33";

// report in a fixed time zone, so that a date's midnight is known here.
CliResult report(CliFixture &f, const QStringList &arguments, const QByteArray &input = {})
{
    // prepare returns a process that has not started yet, so its environment can still be changed.
    auto process = f.prepare(QStringList{"report"} + arguments);
    QProcessEnvironment environment = process->processEnvironment();
    // TZ=UTC makes a bare date mean midnight UTC, and a time without an offset a UTC time.
    environment.insert("TZ", "UTC");
    process->setProcessEnvironment(environment);
    process->start();
    // A process that fails to start gives a default result, which then fails the caller's status
    // check.
    if (!process->waitForStarted())
        return {};
    process->write(input);
    // Closing the write channel gives standard input an end, so "-" is read to completion.
    process->closeWriteChannel();
    return CliFixture::finish(*process);
}

// The one station's totals in report --json.
QJsonObject onlyStation(const CliResult &result)
{
    const QJsonArray stations =
        QJsonDocument::fromJson(result.out).object().value("stations").toArray();
    // Anything but exactly one station gives an empty object, whose values then fail the
    // comparisons.
    return stations.size() == 1 ? stations.at(0).toObject() : QJsonObject();
}

QList<qint64> skippedLines(const CliResult &result)
{
    QList<qint64> lines;
    for (const QJsonValue skipped :
         QJsonDocument::fromJson(result.out).object().value("skipped").toArray())
        lines << skipped.toObject().value("line").toInteger();
    return lines;
}

} // namespace

class TestCliReport : public QObject
{
    Q_OBJECT

private slots:
    void sinceTakesWholeIsoDatesAndTimesOnly_data();
    void sinceTakesWholeIsoDatesAndTimesOnly();
    void valuesNoBoxCouldHaveAreDamaged_data();
    void valuesNoBoxCouldHaveAreDamaged();
    void aLineLongerThanARecordIsDamaged();
    void aDeviceIsNoLog();
    void aLogNamedTwiceCountsOnce();
    void standardInputIsALog();
    void aBoxStartedAndNeverEndedIsUnknown();
    void namesAreShownWithTheirControlCharactersEscaped();
    void aStationNameNotUtf8IsOneStationFromEitherSource();
};

void TestCliReport::sinceTakesWholeIsoDatesAndTimesOnly_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<int>("boxes"); // -1: refused
    // The three records fall at 06:30Z and 07:30Z on the first day and at 00:30Z on the next. A
    // date counts from its midnight, so it catches all three.
    QTest::newRow("a date, its midnight") << "2026-03-01" << 3;
    QTest::newRow("the next date") << "2026-03-02" << 1;
    // A time without an offset is read in TZ, here UTC, so 07:00 keeps the 07:30 box and the next
    // day's box.
    QTest::newRow("date and time here") << "2026-03-01T07:00" << 2;
    // The bound is inclusive: a box at exactly the given time counts.
    QTest::newRow("the very time of a box") << "2026-03-01T07:30:00.000" << 2;
    // A comma is taken as the decimal sign. One millisecond past 07:30 leaves only the next day's
    // box.
    QTest::newRow("a fraction of a second past it") << "2026-03-01T07:30:00,001" << 1;
    QTest::newRow("in UTC") << "2026-03-01T07:00Z" << 2;
    // 08:00 at +01:00 is 07:00 UTC, the same bound as the row above.
    QTest::newRow("at an offset") << "2026-03-01T08:00:00+01:00" << 2;
    // Each row from here on is refused outright rather than read in part.
    QTest::newRow("words after the T") << "2026-03-01Tfoo" << -1;
    QTest::newRow("words after the date") << "2026-03-01garbage" << -1;
    QTest::newRow("an hour of one digit") << "2026-03-01T8:00" << -1;
    QTest::newRow("a blank before the offset") << "2026-03-01T08:00:00 +01:00" << -1;
    QTest::newRow("hour 25") << "2026-03-01T25:00" << -1;
    QTest::newRow("offset +24:00") << "2026-03-01T08:00+24:00" << -1;
    QTest::newRow("February 30") << "2026-02-30" << -1;
    QTest::newRow("an hour alone") << "2026-03-01T08" << -1;
    QTest::newRow("a word") << "yesterday" << -1;
    QTest::newRow("nothing") << "" << -1;
}

// Anything but a whole date or time is refused, never read as the midnight it starts with.
void TestCliReport::sinceTakesWholeIsoDatesAndTimesOnly()
{
    QFETCH(QString, since);
    QFETCH(int, boxes);
    CliFixture f;
    const QString log = f.tempPath("station.log");
    QVERIFY(writeContents(log, lineOf(record("2026-03-01T06:30:00Z", "success")) +
                                   lineOf(record("2026-03-01T07:30:00Z", "success")) +
                                   lineOf(record("2026-03-02T00:30:00Z", "no-sync"))));
    // boxes -1 marks a refused value: exit status 2, nothing on standard output, and a message
    // quoting the value.
    const CliResult result = report(f, {"--json", "--since", since, log});
    if (boxes < 0) {
        QCOMPARE(result.status, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.startsWith("qx40-cli: report: --since \"" + since.toUtf8() +
                                       "\" is not an ISO 8601 date"),
                 result.err.constData());
        return;
    }
    QCOMPARE(result.status, 0);
    QCOMPARE(onlyStation(result).value("boxes").toInt(), boxes);
}

void TestCliReport::valuesNoBoxCouldHaveAreDamaged_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("seconds of a box") << "seconds" << QJsonValue(19.4) << false;
    QTest::newRow("no seconds at all, failed at once") << "seconds" << QJsonValue(0) << false;
    QTest::newRow("seconds beyond any upload") << "seconds" << QJsonValue(9.3e15) << true;
    QTest::newRow("negative seconds") << "seconds" << QJsonValue(-3) << true;
    QTest::newRow("seconds as text") << "seconds" << QJsonValue("4") << true;
    QTest::newRow("an outcome of ours") << "outcome" << QJsonValue("port-error") << false;
    QTest::newRow("an outcome in capitals") << "outcome" << QJsonValue("SUCCESS") << true;
    QTest::newRow("an outcome no upload has") << "outcome" << QJsonValue("unknown") << true;
    QTest::newRow("an upload id") << "upload_id" << QJsonValue(kId1) << false;
    QTest::newRow("an upload id that is none") << "upload_id" << QJsonValue("1") << true;
    QTest::newRow("no station") << "station" << QJsonValue("") << true;
    QTest::newRow("station bytes that are not hex") << "station_bytes" << QJsonValue("zz") << true;
    QTest::newRow("a time without its date") << "time" << QJsonValue("09:00:00") << true;
}

void TestCliReport::valuesNoBoxCouldHaveAreDamaged()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, damaged);
    CliFixture f;
    const QString log = f.tempPath("station.log");
    QJsonObject changed = record("2026-03-01T09:00:00+01:00", "success", 3);
    changed.insert(key, value);
    QVERIFY(writeContents(log, lineOf(record("2026-03-01T08:00:00+01:00", "success", 5)) +
                                   lineOf(changed)));
    const CliResult result = report(f, {"--json", log});
    QCOMPARE(result.status, 0);
    // A damaged line is dropped whole, and the exit status stays 0.
    QCOMPARE(onlyStation(result).value("boxes").toInt(), damaged ? 1 : 2);
    QCOMPARE(skippedLines(result), damaged ? QList<qint64>{2} : QList<qint64>{});
    QCOMPARE(result.err, damaged ? "qx40-cli: " + log.toUtf8() + ": line 2 is damaged; skipped\n"
                                 : QByteArray());
    // A median stays a time a box took.
    const double median = onlyStation(result).value("median_seconds").toDouble();
    // 19.4 is the largest seconds of any valid row. A negative or huge damaged value leaking into
    // the median would push it outside this range.
    QVERIFY2(median >= 0 && median <= 19.4, qPrintable(QString::number(median)));
}

// However long a line runs, it is read in pieces and dropped; the lines after it still count.
void TestCliReport::aLineLongerThanARecordIsDamaged()
{
    CliFixture f;
    const QString log = f.tempPath("station.log");
    QJsonObject huge = record("2026-03-01T09:00:00Z", "success");
    // 5 MiB in one field, inside one complete line.
    huge.insert("file", QString(5 * 1024 * 1024, 'x'));
    // The third line is 5 MiB of blanks with no end and is damaged too; only the no-sync line
    // between the two counts.
    QVERIFY(writeContents(log, lineOf(huge) + lineOf(record("2026-03-01T10:00:00Z", "no-sync")) +
                                   "{\"time\":" + QByteArray(5 * 1024 * 1024, ' ')));
    const CliResult result = report(f, {"--json", log});
    QCOMPARE(result.status, 0);
    QCOMPARE(skippedLines(result), (QList<qint64>{1, 3}));
    QCOMPARE(onlyStation(result).value("boxes").toInt(), 1);
    QCOMPARE(onlyStation(result).value("succeeded").toInt(), 0);
}

// A device would be read for ever (/dev/zero is one endless line).
void TestCliReport::aDeviceIsNoLog()
{
    CliFixture f;
    const QString log = f.tempPath("station.log");
    QVERIFY(writeContents(log, lineOf(record("2026-03-01T09:00:00Z", "success"))));
    // The device is refused with status 3, yet the log after it is still read and reported.
    const CliResult result = report(f, {"/dev/zero", log});
    QCOMPARE(result.status, 3);
    QCOMPARE(result.err, QByteArray("qx40-cli: /dev/zero: a device, not a log\n"));
    QVERIFY2(result.out.startsWith("station bench-1: 1 box, 1 programmed"), result.out.constData());
}

// By another name, through a link or as it is: one log, counted once, and said so.
void TestCliReport::aLogNamedTwiceCountsOnce()
{
    CliFixture f;
    const QString log = f.tempPath("station.log");
    const QString link = f.tempPath("latest.log");
    QVERIFY(writeContents(log, lineOf(record("2026-03-01T09:00:00Z", "success")) +
                                   lineOf(record("2026-03-01T09:01:00Z", "no-sync"))));
    // A symbolic link to the same file; the log is also named twice by its own path.
    QVERIFY(QFile::link(log, link));
    const CliResult result = report(f, {"--json", log, link, log});
    QCOMPARE(result.status, 0);
    QCOMPARE(onlyStation(result).value("boxes").toInt(), 2);
    // One note for each repeat, in argument order, each naming the first name under which the log
    // was read.
    QCOMPARE(result.err, "qx40-cli: " + link.toUtf8() + ": the same log as " + log.toUtf8() +
                             "; counted once\n" + "qx40-cli: " + log.toUtf8() +
                             ": the same log as " + log.toUtf8() + "; counted once\n");
}

// - reads standard input, as convert and diff do, and only once.
void TestCliReport::standardInputIsALog()
{
    CliFixture f;
    const QString log = f.tempPath("station.log");
    QVERIFY(writeContents(log, lineOf(record("2026-03-01T09:00:00Z", "success"))));
    const QByteArray piped = lineOf(record("2026-03-01T09:00:00Z", "success", 6)) + "{\"cut";
    // "-" appears twice, but standard input is read only once.
    const CliResult result = report(f, {"--json", log, "-", "-"}, piped);
    QCOMPARE(result.status, 0);
    QCOMPARE(onlyStation(result).value("boxes").toInt(), 2);
    // The median of 4 s from the file and 6 s from standard input is 5.
    QCOMPARE(onlyStation(result).value("median_seconds").toDouble(), 5.0);
    QCOMPARE(result.err, QByteArray("qx40-cli: standard input: the same log as standard input; "
                                    "counted once\n"
                                    "qx40-cli: standard input: line 2 is damaged; skipped\n"));
}

// A start record is a box only until its final record is found, in whichever log and order.
void TestCliReport::aBoxStartedAndNeverEndedIsUnknown()
{
    CliFixture f;
    const QString newer = f.tempPath("station.log");
    const QString older = f.tempPath("station.log.1");
    // The older log was rotated while box 3 was on the line; an old line has no id.
    QVERIFY(writeContents(older,
                          lineOf(record("2026-03-01T09:00:00Z", "success", 3)) +
                              lineOf(withId(record("2026-03-01T09:01:00Z", "started", 0), kId1)) +
                              lineOf(withId(record("2026-03-01T09:02:00Z", "started", 0), kId2)) +
                              lineOf(withId(record("2026-03-01T09:03:00Z", "success", 5), kId1)) +
                              lineOf(withId(record("2026-03-01T09:04:00Z", "started", 0), kId3))));
    QVERIFY(writeContents(
        newer, lineOf(withId(record("2026-03-01T09:05:00Z", "unacknowledged", 2), kId3))));
    // Both orders must give the same totals, so the pairing does not depend on which log is read
    // first.
    for (const QStringList &order : {QStringList{older, newer}, QStringList{newer, older}}) {
        const CliResult result = report(f, QStringList{"--json"} + order);
        QCOMPARE(result.status, 0);
        const QJsonObject station = onlyStation(result);
        // Four boxes: the line with no id, kId1 (started, then succeeded), kId2 (started, never
        // ended) and kId3 (started in the older log, unacknowledged in the newer).
        QCOMPARE(station.value("boxes").toInt(), 4);
        QCOMPARE(station.value("succeeded").toInt(), 2);
        // kId2 has no final record in either log, so it is counted under the outcome "unknown".
        QCOMPARE(station.value("failed").toArray(),
                 QJsonArray({QJsonObject{{"outcome", "unacknowledged"}, {"boxes", 1}},
                             QJsonObject{{"outcome", "unknown"}, {"boxes", 1}}}));
        // 4 is the median of the two successes, 3 s and 5 s; the failed box's 2 s does not enter
        // it.
        QCOMPARE(station.value("median_seconds").toDouble(), 4.0);
    }
    // A box never ended counts from its start, one ended from its end.
    const CliResult since = report(f, {"--since", "2026-03-01T09:04:30Z", older, newer});
    QVERIFY2(since.out.startsWith("station bench-1: 1 box, 0 programmed, 1 failed "
                                  "(unacknowledged 1)"),
             since.out.constData());
}

// A name cannot break a line or colour the terminal; JSON escapes it its own way.
void TestCliReport::namesAreShownWithTheirControlCharactersEscaped()
{
    CliFixture f;
    // The log's own path holds an escape sequence, which the damaged-line message must show
    // escaped too.
    const QString log = f.tempPath("station\x1b[7m.log");
    QJsonObject line = record("2026-03-01T09:00:00Z", "success");
    line.insert("station", "s\n\x1b[31mred\t\x7f\u0085");
    line.insert("file", "x\r\ny.qxc");
    QVERIFY(writeContents(log, lineOf(line) + "cut\n"));
    const CliResult text = report(f, {log});
    QCOMPARE(text.status, 0);
    QCOMPARE(text.out, QByteArray("station s\\n\\x1b[31mred\\t\\x7f\\u0085: 1 box, 1 programmed, 0 "
                                  "failed; median 4.000 s\n"
                                  "file x\\r\\ny.qxc (SHA-256 ab12): 1 box, 1 programmed, 0 "
                                  "failed; median 4.000 s\n"));
    QCOMPARE(text.err, "qx40-cli: " + f.tempPath("station\\x1b[7m.log").toUtf8() +
                           ": line 2 is damaged; skipped\n");
    const CliResult json = report(f, {"--json", log});
    // JSON output gives the station back exactly as it was written, relying on JSON's own
    // escaping.
    QCOMPARE(onlyStation(json).value("station").toString(), line.value("station").toString());
}

// --station and QX40_STATION carry the same bytes into the log, as file names are carried: the
// text with U+FFFD, and the bytes in hex; report counts them as one station and shows the bytes.
void TestCliReport::aStationNameNotUtf8IsOneStationFromEitherSource()
{
    CliFixture f;
    const QString log = f.tempPath("station.log");
    // A box that never answers is enough for a record.
    SimulatorOptions silent;
    // The box never answers the sync byte, so each upload fails but still writes a record to the
    // log.
    silent.answerSync = false;
    auto box = f.addBox(5, silent);
    QVERIFY(box);
    // Each script runs the program under bash, with $0 as the program, $1 as the fixture file and
    // $2 as the log. The station name ends in the byte 0xFF and is passed first as --station, then
    // through QX40_STATION.
    for (const char *script :
         {R"sh(exec "$0" upload "$1" -p 5 --log "$2" --station "bad$(printf '\377')")sh",
          R"sh(QX40_STATION="bad$(printf '\377')" exec "$0" upload "$1" -p 5 --log "$2")sh"}) {
        auto process = f.prepare({});
        // bash -c takes the script, followed by the values for $0, $1 and $2.
        process->setArguments(
            {"-c", script, process->program(), QX40_FIXTURES_DIR "/worked-example.qxc", log});
        process->setProgram("bash");
        process->start();
        // Both runs, with the box silent, end with the same status, 8.
        QCOMPARE(CliFixture::finish(*process).status, 8);
    }
    // trimmed drops the final newline, so the split gives exactly the two records.
    const QList<QByteArray> lines = contents(log).trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray &line : lines) {
        const QJsonObject written = QJsonDocument::fromJson(line).object();
        // Both sources yield the same text, with U+FFFD, and the same hex bytes.
        QCOMPARE(written.value("station").toString(), QString("bad\ufffd"));
        QCOMPARE(written.value("station_bytes").toString(), QString("626164ff"));
    }
    const CliResult json = report(f, {"--json", log});
    // The two records count as one station with two boxes.
    QCOMPARE(onlyStation(json).value("boxes").toInt(), 2);
    QCOMPARE(onlyStation(json).value("station").toString(), QString("bad\ufffd"));
    QCOMPARE(onlyStation(json).value("station_bytes").toString(), QString("626164ff"));
    // Text output writes the station's original bytes, not the replacement character.
    QVERIFY(report(f, {log}).out.startsWith("station bad\xff: 2 boxes, 0 programmed"));
}

// Runs the report tests without a GUI application.
QTEST_GUILESS_MAIN(TestCliReport)
#include "test_cli_report.moc"

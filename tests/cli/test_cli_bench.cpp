// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's side of qx40-cli upload: the pinned file, the station log and its report, the dry
// run; run as a child process against simulated boxes on real pseudo-terminals.
#include "clifixture.h"
#include "support/filecontents.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qx40;
using namespace qx40::test;

namespace {

QString fixture(const QString &name)
{
    // QX40_FIXTURES_DIR is pasted beside the literal "/" by the preprocessor, so it has to be a
    // string literal itself; the name is appended with no check that such a fixture exists.
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// Boxes one after another on a line: each stays a while after its upload, then the line is
// silent long enough for the command to see it gone, with room for a loaded machine.
SimulatorOptions boxesInTurn()
{
    // Each box stays 1.5 s after its upload and the line is then silent for 2.5 s; the silence is
    // sized to outlast the time the command needs to notice the box leaving.
    SimulatorOptions options;
    options.staysFor = std::chrono::milliseconds(1500);
    options.awayFor = std::chrono::milliseconds(2500);
    return options;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates an existing file, so the file ends up holding exactly these bytes; a
    // failed open or a short write gives false, which callers turn into a failed QVERIFY.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Computed here, not by the program under test.
QString sha256Of(const QString &path)
{
    // Hashes whatever contents() returns and hex-encodes it in lower case; the capitals row of
    // pinnedFile checks that the command also takes the upper-case form of this same digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(contents(path), QCryptographicHash::Sha256).toHex());
}

QList<QJsonObject> jsonLines(const QByteArray &bytes)
{
    QList<QJsonObject> lines;
    // Blank pieces are skipped, including the one after the final newline. A line that is not a
    // JSON object still adds an entry, an empty QJsonObject, so line counts include damaged lines.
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
    // sha256 is a fixed short value rather than a real digest, and status and box are always 0 and
    // 1. report groups files together with this value, which is why its expected output reads
    // SHA-256 ab12.
    const QJsonObject line{
        {"time", time},       {"station", station}, {"file", file}, {"sha256", "ab12"},
        {"outcome", outcome}, {"seconds", seconds}, {"status", 0},  {"box", 1}};
    // The compact form keeps the record on one line, and the appended newline is what makes it a
    // whole line of the log.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// Another program's hold on a station log: the lock each writer takes for its line.
class LogLock
{
public:
    // Opens the log the way a writer would, creating it with mode 0644 when it is missing, so the
    // file exists from construction even before any lock is taken. A failed open leaves m_fd at
    // -1.
    explicit LogLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(),
                      O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644))
    {
    }
    // Closing the descriptor also drops any flock still held on it, so a slot that never calls
    // release frees the log when this object goes out of scope. O_CLOEXEC keeps the descriptor out
    // of the child.
    ~LogLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LogLock(const LogLock &) = delete;
    LogLock &operator=(const LogLock &) = delete;

    // Blocks until the exclusive lock is granted; the command runs as another process, so if it
    // holds the lock at that moment, this call waits for it. Returns false when the open failed or
    // flock fails.
    bool take() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0; }
    // Lets a command that is blocked waiting for the lock go on to append its record.
    void release() { ::flock(m_fd, LOCK_UN); }
    bool write(const QByteArray &bytes)
    {
        // O_APPEND puts each write at the current end of the file, so two writes in a row land as
        // the two halves of one line. Returns true only when every byte went in with this one
        // call.
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    // Descriptor of the log opened for appending, or -1 when the open failed.
    int m_fd;
};

// Reads the command's standard error into err, in the event loop, until it holds text; false
// when the command ended first.
bool saysOnStderr(QProcess &process, QByteArray &err, const QByteArray &text)
{
    // The loop wakes on new standard-error data, on the command's end or on the limit. Each pass
    // reads whatever is pending before deciding, so text that came in with the last signal is not
    // missed.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The limit covers the whole wait, not each read: the single-shot timer is started once and
    // never restarted.
    limit.start(kChildLimitMs);
    for (;;) {
        err += process.readAllStandardError();
        if (err.contains(text))
            return true;
        // The end of the process is checked only after its last output was read above, so text
        // written just before exit still gives true. A single-shot timer that is no longer active
        // means the limit was reached.
        if (process.state() == QProcess::NotRunning || !limit.isActive())
            return false;
        loop.exec();
    }
}

// Sets an environment variable for the commands a test starts, until the guard goes.
auto environmentFor(const char *name, const QByteArray &value)
{
    // The guard keeps name as a pointer, so the string has to outlive it. Callers must keep the
    // returned guard in a named variable, because a discarded temporary would unset the variable
    // at once.
    qputenv(name, value);
    return qScopeGuard([name] { qunsetenv(name); });
}

// The environment variable that bounds, in milliseconds, how long the command waits for the
// station log's lock. The expected messages show 300 as 0.3 s and 60000 as 60 s.
constexpr char kLockWait[] = "QX40_LOG_LOCK_WAIT_MS";

// An adapter as a link in a folder that a selector's pattern covers.
bool plugIn(const QString &folder, const QString &name, const SimulatedBox &box)
{
    // The link points at the simulator's pseudo-terminal. QFile::link fails when a link of that
    // name already exists, so a name can be plugged in again only after QFile::remove.
    QDir().mkpath(folder);
    return QFile::link(box.devicePath(), folder + "/" + name);
}

// Points a link at another device in one step, as udev re-points a by-path link.
bool repoint(const QString &link, const QString &device)
{
    // The new link is made beside the old one, and rename replaces the old link in a single step,
    // so a reader of the folder sees either the old target or the new one, never no link at all. A
    // leftover .new entry makes QFile::link fail.
    const QString made = link + ".new";
    return QFile::link(device, made) && std::rename(QFile::encodeName(made).constData(),
                                                    QFile::encodeName(link).constData()) == 0;
}

// Reads the child's standard error into err until text is in it times times; false when the
// child falls silent first.
bool waitForErr(QProcess &process, QByteArray &err, const QByteArray &text, int times = 1)
{
    // Unlike saysOnStderr, the bound here applies to each wait rather than to the whole call:
    // every arrival of data restarts kChildLimitMs, so a child that keeps talking can be followed
    // for longer. err counts every occurrence so far, which is why callers pass a running total as
    // times.
    QSignalSpy said(&process, &QProcess::readyReadStandardError);
    err += process.readAllStandardError();
    while (err.count(text) < times) {
        if (!said.wait(kChildLimitMs))
            return false;
        err += process.readAllStandardError();
    }
    return true;
}

} // namespace

// Each slot builds its own CliFixture with its boxes and temporary paths. Every _data slot feeds
// rows to the slot of the same name.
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
    void logMustBeARegularFile_data();
    void logMustBeARegularFile();
    void emptyLogNameIsAUsageError_data();
    void emptyLogNameIsAUsageError();
    void logHoldsTheStartOfABoxCutShort();
    void successIsToldOnceItsRecordIsOnTheDisk();
    void heldLogLockIsWaitedFor_data();
    void heldLogLockIsWaitedFor();
    void heldLogLockSlowsNoOtherPort();
    void logLineAnotherWriterIsWritingStaysWhole();
    void reportTotalsPerStationAndFile();
    void reportSinceAndJson();
    void dryRunSendsNothing_data();
    void dryRunSendsNothing();
    void selectorsRefuseToGuess_data();
    void selectorsRefuseToGuess();
    void selectorWaitsForItsAdapter();
    void lanesComeAndGo();
    void laneStaysWithItsAdapter_data();
    void laneStaysWithItsAdapter();
    void lanesThatDidNothingLeaveOnlyTheirCount_data();
    void lanesThatDidNothingLeaveOnlyTheirCount();
    void wildcardTakesSerialPortsOnly_data();
    void wildcardTakesSerialPortsOnly();
    void latencyIsShownAndWarnedOf();
};

void TestCliBench::showAndCheckPrintTheFilesSha256()
{
    // One run checks two things: show --json reports the digest computed here, and its output is
    // something convert accepts back.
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
    // check carries on past a missing file. It prints one JSON line per argument, with a null
    // sha256 and status 3 for the missing one, and the command exits with 3.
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
    // Each row pairs a --sha256 value with an exit status and a piece of standard error. An empty
    // expected err is contained in any output, so the success rows check only the status.
    const QString right = sha256Of(fixture("worked-example.qxc"));
    QTest::newRow("the pinned file") << right << 0 << QByteArray();
    QTest::newRow("in capitals") << right.toUpper() << 0 << QByteArray();
    // Pinning another fixture's digest gives status 4, and the message names the digest of the
    // file actually given.
    QTest::newRow("another file") << sha256Of(fixture("line-end-bytes.qxc")) << 4
                                  << QByteArray("not the pinned file: its SHA-256 is ") +
                                         right.toLatin1();
    // Four hex digits are not a digest, so this is a usage error with status 2.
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
    // Two ports with two boxes each, so every box must leave a started record and a final record
    // in the log.
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "-p", "6", "--wait", "--count",
               "2", "--station", "bench-1", "--log", log});
    QCOMPARE(result.status, 0);

    const QList<QJsonObject> lines = jsonLines(contents(log));
    // 2 ports × 2 boxes × 2 records = 8. A missing start record or a doubled final record changes
    // this count.
    QCOMPARE(lines.size(), 8);
    QMap<QString, QList<int>> boxesByPort;
    // Each box's start record comes before its final one, which has the same upload_id.
    QMap<QString, QJsonObject> started;
    static const QRegularExpression uuid(
        "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    for (const QJsonObject &line : lines) {
        // Only the two ports exist here, so a line that is not COM5's belongs to the other box's
        // device.
        const bool first = line.value("port").toString() == "COM5";
        const QString uploadId = line.value("upload_id").toString();
        QVERIFY2(uuid.match(uploadId).hasMatch(), qPrintable(uploadId));
        QCOMPARE(line.value("station").toString(), "bench-1");
        QCOMPARE(line.value("status").toInt(), 0);
        QCOMPARE(line.value("device").toString(), (first ? box : other)->devicePath());
        QVERIFY(line.value("stopped_at").isNull());
        QCOMPARE(line.value("sha256").toString(), sha256Of(fixture("worked-example.qxc")));
        QVERIFY(!line.value("user").toString().isEmpty());
        QVERIFY(!line.value("version").toString().isEmpty());
        if (line.value("outcome").toString() == "started") {
            QVERIFY(!started.contains(uploadId));
            started.insert(uploadId, line);
            // The start record counts a single byte as sent: it is written once the sync exchange
            // is through, before the rest of the upload.
            QCOMPARE(line.value("bytes_sent").toInt(), 1);
            continue;
        }
        QVERIFY(started.contains(uploadId));
        QCOMPARE(started.value(uploadId).value("box"), line.value("box"));
        QCOMPARE(started.value(uploadId).value("port"), line.value("port"));
        boxesByPort[line.value("port").toString()] << line.value("box").toInt();
        QCOMPARE(line.value("outcome").toString(), "success");
        // 39 bytes is the whole worked example, the same number the dry run prints as exchanges.
        QCOMPARE(line.value("bytes_sent").toInt(), 39);
        QVERIFY(line.value("seconds").toDouble() > 0);
        // A pseudo-terminal has no USB identity.
        QVERIFY(line.value("vendor_id").isNull() && line.value("serial_number").isNull());
        const QString time = line.value("time").toString();
        QVERIFY(QDateTime::fromString(time, Qt::ISODateWithMs).isValid());
        // The offset is written out, Z or +hh:mm.
        QVERIFY2(QRegularExpression("(Z|[+-]\\d\\d:\\d\\d)$").match(time).hasMatch(),
                 qPrintable(time));
    }
    // Box numbers count per port, 1 then 2, in the order the final records appear in the log.
    QCOMPARE(boxesByPort.value("COM5"), (QList<int>{1, 2}));
    QCOMPARE(boxesByPort.value("COM6"), (QList<int>{1, 2}));
}

void TestCliBench::logIsAppendedAndSurvivesACutLine()
{
    CliFixture f;
    SimulatorOptions silent;
    // A box that never answers sync ends with outcome no-sync and status 8. It also leaves no
    // start record, since that record follows the sync answer.
    silent.answerSync = false;
    auto box = f.addBox(5, silent);
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    // An earlier line whole, then one a power loss cut short.
    const QByteArray earlier = logLine("2026-01-05T09:00:00+01:00", "a", "x.qxc", "success", 4);
    // The cut line has no newline. The command must end it before appending, or its own record
    // would run on from the fragment and form one unreadable line.
    QVERIFY(writeBytes(log, earlier + R"({"time":"2026-01-05T09:0)"));
    // Both the log and the station come only from the environment here. They are unset straight
    // after the run, before any check can return early.
    qputenv("QX40_LOG", log.toLocal8Bit());
    qputenv("QX40_STATION", "from-the-environment");
    const CliResult result = f.run({"upload", fixture("worked-example.qxc"), "-p", "5"});
    qunsetenv("QX40_LOG");
    qunsetenv("QX40_STATION");
    QCOMPARE(result.status, 8);
    const QByteArray bytes = contents(log);
    // The fragment stays as it was, closed only by a newline.
    QVERIFY(bytes.startsWith(earlier + R"({"time":"2026-01-05T09:0)" + '\n'));
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    // The earlier line, the closed fragment and the no-sync final record make three lines.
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
    // Two command processes append to one log at once; each runs on its own port and counts three
    // boxes.
    auto one = f.start(common + QStringList{"-p", "5"});
    auto other = f.start(common + QStringList{"-p", "6"});
    QCOMPARE(CliFixture::finish(*one).status, 0);
    QCOMPARE(CliFixture::finish(*other).status, 0);
    const QList<QJsonObject> lines = jsonLines(contents(log));
    // 2 commands × 3 boxes × 2 records = 12. A torn or interleaved line would parse as an empty
    // object and leave a port's box list short.
    QCOMPARE(lines.size(), 12);
    QMap<QString, QList<int>> boxesByPort;
    for (const QJsonObject &line : lines) {
        if (line.value("outcome").toString() != "started")
            boxesByPort[line.value("port").toString()] << line.value("box").toInt();
    }
    QCOMPARE(boxesByPort.value("COM5"), (QList<int>{1, 2, 3}));
    QCOMPARE(boxesByPort.value("COM6"), (QList<int>{1, 2, 3}));
}

void TestCliBench::logThatCannotBeWrittenStopsTheBatch_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QByteArray>("err");
    // Opens for appending and takes no byte, as a full disk would: the shell's limit on a
    // file's size, which the log has reached.
    QTest::newRow("a full disk") << "LIMITED"
                                 << QByteArray("qx40-cli: LIMITED: the station log cannot be "
                                               "written (File too large); the batch stops before "
                                               "the next box\nqx40-cli: LIMITED: not written "
                                               "(File too large): {");
    // A log in a folder that does not exist fails the check made before any box, so the message
    // says no box was programmed.
    QTest::newRow("no such folder")
        << "/nonexistent/station.log"
        << QByteArray("qx40-cli: /nonexistent/station.log: the station log cannot be written (No "
                      "such file or directory); no box was programmed\n");
}

// No box is programmed without its record: the start record that cannot be written stops the
// box after the sync byte, and is printed whole so that it is not lost.
void TestCliBench::logThatCannotBeWrittenStopsTheBatch()
{
    QFETCH(QString, log);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(5, boxesInTurn());
    QVERIFY(box);
    const bool limited = log == "LIMITED";
    if (limited) {
        log = f.tempPath("station.log");
        // ulimit -f counts blocks of 1024 bytes.
        QVERIFY(writeBytes(log, QByteArray(1023, ' ') + '\n'));
        err.replace("LIMITED", log.toLocal8Bit());
    }
    // The command runs under bash so that ulimit applies to it alone. exec replaces the shell, so
    // the exit status is the command's own, and "-" fills $0 so that the remaining arguments
    // become "$@".
    auto process = f.prepare({});
    process->setProgram("bash");
    process->setArguments({"-c", limited ? R"(ulimit -f 1 && exec "$@")" : R"(exec "$@")", "-",
                           QX40_CLI_PATH, "upload", fixture("worked-example.qxc"), "-p", "5",
                           "--wait", "--count", "3", "--log", log});
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // Both rows give status 6, the status this file pairs with a station log that cannot be
    // written.
    QCOMPARE(result.status, 6);
    QVERIFY2(result.err.contains(err), result.err.constData());
    // The box was reached but never programmed.
    QCOMPARE(box->uploadsPerBox(), QList<int>{0});
    // Nothing after the sync byte.
    QCOMPARE(box->received(), QByteArray(limited ? "\xaa" : ""));
    if (limited) {
        // 30 is the length of "not written (File too large): ", that is 12 + 16 + 2, so from
        // points at the record's opening brace, and the record runs to the end of that line.
        const qsizetype from = result.err.indexOf("not written (File too large): ") + 30;
        const QJsonObject record =
            QJsonDocument::fromJson(result.err.mid(from, result.err.indexOf('\n', from) - from))
                .object();
        QCOMPARE(record.value("outcome").toString(), "started");
        QCOMPARE(record.value("port").toString(), "COM5");
        // The log is unchanged: not even part of the record got in.
        QCOMPARE(contents(log), QByteArray(1023, ' ') + '\n');
    }
}

void TestCliBench::logMustBeARegularFile_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QByteArray>("reason");
    // FIFO and FIFO-READ stand for a FIFO that the slot makes. A blocking open for writing would
    // wait with no reader present and would succeed with one; both cases must be refused in the
    // same way.
    QTest::newRow("a FIFO with a reader")
        << "FIFO-READ" << false << QByteArray("not a regular file but a FIFO");
    QTest::newRow("a FIFO nobody reads")
        << "FIFO" << false << QByteArray("not a regular file but a FIFO");
    QTest::newRow("a FIFO, in a dry run")
        << "FIFO" << true << QByteArray("not a regular file but a FIFO");
    // /dev/null and /dev/full are character devices, refused as devices before any box.
    QTest::newRow("/dev/null") << "/dev/null" << false
                               << QByteArray("not a regular file but a device");
    QTest::newRow("/dev/full") << "/dev/full" << false
                               << QByteArray("not a regular file but a device");
    // A file under /proc that the kernel generates rather than one stored on a disk, refused with
    // its own reason.
    QTest::newRow("a file of /proc") << "/proc/self/status" << false
                                     << QByteArray("a file the kernel makes up, not one on a disk");
}

// Refused before any box, and never opened in a way that waits for a reader.
void TestCliBench::logMustBeARegularFile()
{
    QFETCH(QString, log);
    QFETCH(bool, dryRun);
    QFETCH(QByteArray, reason);
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    // The guard closes the reader on every exit from the slot, including a failed QCOMPARE.
    int reader = -1;
    const auto closeReader = qScopeGuard([&reader] {
        if (reader >= 0)
            ::close(reader);
    });
    if (log.startsWith("FIFO")) {
        const QString fifo = f.tempPath("station.log");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        if (log == "FIFO-READ") {
            // O_NONBLOCK lets the read end open without a writer, and it keeps the FIFO open for
            // reading while the command runs.
            reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        }
        log = fifo;
    }
    QStringList arguments{"upload", fixture("worked-example.qxc"), "-p", "5", "--log", log};
    if (dryRun)
        arguments << "--dry-run";
    const CliResult result = f.run(arguments);
    // The whole of standard error must be this one refusal, and the box must have received
    // nothing.
    QCOMPARE(result.status, 6);
    QCOMPARE(result.err, "qx40-cli: " + log.toLocal8Bit() +
                             ": the station log cannot be written (" + reason +
                             "); no box was programmed\n");
    QCOMPARE(box->received(), QByteArray());
}

void TestCliBench::emptyLogNameIsAUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("variable"); // QX40_LOG, "unset" for none
    QTest::addColumn<QByteArray>("err");
    // Shared by both --log "" rows: an explicit empty --log is refused whether QX40_LOG is set or
    // not, so the variable does not quietly take the option's place.
    const QByteArray given = "qx40-cli: upload: --log \"\" names no file; leave --log out to keep "
                             "no station log\n";
    QTest::newRow("--log \"\"") << QStringList{"--log", ""} << QByteArray("unset") << given;
    QTest::newRow("--log \"\" with QX40_LOG set")
        << QStringList{"--log", ""} << QByteArray("VARIABLE") << given;
    // An empty value puts QX40_LOG in the environment with nothing in it, unlike the "unset" rows.
    QTest::newRow("QX40_LOG set but empty")
        << QStringList{} << QByteArray("")
        << QByteArray("qx40-cli: upload: QX40_LOG is set but empty; unset it to keep no station "
                      "log\n");
}

// A script's --log "$LOG" with LOG unset programs no box without its record.
void TestCliBench::emptyLogNameIsAUsageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    const QString fromTheEnvironment = f.tempPath("environment.log");
    // VARIABLE becomes a real path in the temporary folder; the last check proves that file was
    // never created.
    variable.replace("VARIABLE", QFile::encodeName(fromTheEnvironment));
    if (variable != "unset")
        qputenv("QX40_LOG", variable);
    // The guard unsets QX40_LOG even in rows that never set it, which leaves the environment as
    // the row found it.
    const auto unset = qScopeGuard([] { qunsetenv("QX40_LOG"); });
    const CliResult result =
        f.run(QStringList{"upload", fixture("worked-example.qxc"), "-p", "5"} + arguments);
    QCOMPARE(result.status, 2);
    // Status 2 followed by the help hint marks a usage error, reported before any port is opened.
    QCOMPARE(result.err, err + "Try 'qx40-cli upload --help'.\n");
    QCOMPARE(box->received(), QByteArray());
    QVERIFY(!QFile::exists(fromTheEnvironment));
}

// Killed mid-upload, the command leaves the box's start record: a box of unknown outcome, not
// no box at all. The record is on the disk before the first byte after the sync answer.
void TestCliBench::logHoldsTheStartOfABoxCutShort()
{
    CliFixture f;
    // BoxThread::Test is given to the boxes whose byteReceived a lambda here watches exchange by
    // exchange.
    auto box = f.addBox(5, {}, BoxThread::Test);
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    auto process = f.start(
        {"upload", fixture("worked-example.qxc"), "-p", "5", "--station", "bench-1", "--log", log});
    QByteArray atFirstByteAfterSync;
    QObject::connect(box.get(), &SimulatedBox::byteReceived, process.get(), [&] {
        // Exchange 2 is the first byte after the sync answer; the log read at that moment is what
        // the command had on disk by then.
        if (box->exchangeCount() == 2)
            atFirstByteAfterSync = contents(log);
        // Nearly half way.
        if (box->exchangeCount() == 18)
            process->kill();
    });
    const CliResult result = CliFixture::finish(*process);
    QVERIFY(result.crashed);
    // Equal to the snapshot: the start record was on disk by exchange 2, and nothing followed it.
    QCOMPARE(contents(log), atFirstByteAfterSync);
    const QList<QJsonObject> lines = jsonLines(contents(log));
    QCOMPARE(lines.size(), 1);
    const QJsonObject started = lines.first();
    QCOMPARE(started.value("outcome").toString(), "started");
    QCOMPARE(started.value("box").toInt(), 1);
    QCOMPARE(started.value("port").toString(), "COM5");
    QCOMPARE(started.value("device").toString(), box->devicePath());
    QCOMPARE(started.value("file").toString(), fixture("worked-example.qxc"));
    QCOMPARE(started.value("station").toString(), "bench-1");
    QCOMPARE(started.value("sha256").toString(), sha256Of(fixture("worked-example.qxc")));
    // The two keys are present even when their values are null.
    QVERIFY(started.contains("vendor_id") && started.contains("serial_number"));
    // 36 characters: 32 hex digits and four hyphens.
    QCOMPARE(started.value("upload_id").toString().size(), 36);
}

// "Upload completed successfully!" is said once the box's final record is on the disk, and
// not at all when it cannot be: the record is then printed whole.
void TestCliBench::successIsToldOnceItsRecordIsOnTheDisk()
{
    CliFixture f;
    auto box = f.addBox(5, {}, BoxThread::Test);
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    // Constructed now but not locked; the lock is taken only once the start record is in.
    LogLock lock(log);
    // A bound of 300 ms, which the messages show as 0.3 s.
    const auto wait = environmentFor(kLockWait, "300");
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "--log", log});
    // Taken as the box's upload has started: its start record is in, its final one waits.
    QObject::connect(box.get(), &SimulatedBox::byteReceived, process.get(), [&] {
        if (box->exchangeCount() == 2)
            QVERIFY(lock.take());
    });
    const CliResult result = CliFixture::finish(*process);
    // The box is programmed, yet the status is 6 because its record could not be written.
    QCOMPARE(result.status, 6);
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
    QVERIFY2(!result.out.contains("Upload completed successfully!"), result.out.constData());
    QVERIFY2(result.err.contains("qx40-cli: COM5: the box is programmed, but the station log has "
                                 "no record of it\n"),
             result.err.constData());
    const QList<QJsonObject> lines = jsonLines(contents(log));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().value("outcome").toString(), "started");
    const QByteArray notWritten = "qx40-cli: " + log.toLocal8Bit() +
                                  ": not written (another program held its lock for 0.3 s): ";
    const qsizetype from = result.err.indexOf(notWritten);
    QVERIFY2(from >= 0, result.err.constData());
    // Cuts out the record between the prefix and the end of that line. It must be the success
    // record, sharing its upload_id with the start record on disk.
    const QByteArray record = result.err.mid(
        from + notWritten.size(), result.err.indexOf('\n', from) - from - notWritten.size());
    const QJsonObject final = QJsonDocument::fromJson(record).object();
    QCOMPARE(final.value("outcome").toString(), "success");
    QCOMPARE(final.value("bytes_sent").toInt(), 39);
    QCOMPARE(final.value("upload_id"), lines.first().value("upload_id"));
}

void TestCliBench::heldLogLockIsWaitedFor_data()
{
    QTest::addColumn<QByteArray>("waitMs");
    QTest::addColumn<QString>("meanwhile"); // release, SIGTERM or nothing
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // With a 60 s bound, the slot releases the lock once the command says it is waiting, and the
    // upload finishes with status 0.
    QTest::newRow("released meanwhile") << QByteArray("60000") << "release" << 0 << QByteArray();
    // A 300 ms bound that runs out gives status 6, and no further box is started.
    QTest::newRow("held to the end")
        << QByteArray("300") << "nothing" << 6
        << QByteArray(": the station log cannot be written (another program held its lock for "
                      "0.3 s); the batch stops before the next box\n");
    // 143 is 128 + 15, SIGTERM's number, the status the shell gives a process ended by that
    // signal. The record that is printed begins with box 1.
    QTest::newRow("a signal meanwhile")
        << QByteArray("60000") << "SIGTERM" << 143
        << QByteArray(": not written (SIGTERM came while another program held its lock): "
                      "{\"box\":1,");
}

// A lock another program holds is waited for with a bound, said while waiting; the box waits
// after the sync byte, and signals are heard meanwhile.
void TestCliBench::heldLogLockIsWaitedFor()
{
    QFETCH(QByteArray, waitMs);
    QFETCH(QString, meanwhile);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(5, boxesInTurn());
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    LogLock lock(log);
    // Locked before the command starts, so the command's very first record, the start record, is
    // the one that waits.
    QVERIFY(lock.take());
    const auto wait = environmentFor(kLockWait, waitMs);
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait", "--count",
                            "1", "--log", log});
    QByteArray said;
    const QByteArray waiting = "qx40-cli: " + log.toLocal8Bit() +
                               ": another program holds the station log's lock; waiting up to " +
                               QByteArray::number(waitMs.toInt() / 1000.0) + " s for it\n";
    QVERIFY2(saysOnStderr(*process, said, waiting), said.constData());
    if (meanwhile == "release") {
        // Nothing after the sync byte while the record waits.
        QCOMPARE(box->received(), QByteArray("\xaa"));
        lock.release();
    } else if (meanwhile == "SIGTERM") {
        process->terminate();
    }
    CliResult result = CliFixture::finish(*process);
    // saysOnStderr already took said off the pipe, so it is put back in front before the check.
    result.err.prepend(said);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(err), result.err.constData());
    const QList<QJsonObject> lines = jsonLines(contents(log));
    if (status == 0) {
        QCOMPARE(box->uploadsPerBox(), QList<int>{1});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value("outcome").toString(), "started");
        QCOMPARE(lines.at(1).value("outcome").toString(), "success");
    } else {
        // On failure nothing was logged and the box got only the sync byte: no box went on without
        // its start record.
        QCOMPARE(box->received(), QByteArray("\xaa"));
        QCOMPARE(lines.size(), 0);
    }
}

// While one port's record waits for the lock, another port's upload goes on.
void TestCliBench::heldLogLockSlowsNoOtherPort()
{
    CliFixture f;
    SimulatorOptions failing;
    // COM5's box replies after 20 ms and stops answering at 20. COM6's box takes 100 ms per reply,
    // so its upload is still running while COM5's final record waits for the lock.
    failing.replyDelay = std::chrono::milliseconds(20);
    failing.stopAnsweringAt = 20;
    SimulatorOptions slow;
    slow.replyDelay = std::chrono::milliseconds(100);
    auto failed = f.addBox(5, failing);
    auto other = f.addBox(6, slow, BoxThread::Test);
    QVERIFY(failed && other);
    const QString log = f.tempPath("station.log");
    LogLock lock(log);
    const auto wait = environmentFor(kLockWait, "60000");
    auto process =
        f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "-p", "6", "--log", log});
    // Taken once COM6's box has its start record: its first byte after the sync answer. COM5's
    // box fails a while later, and its final record waits.
    QObject::connect(other.get(), &SimulatedBox::byteReceived, process.get(), [&] {
        if (other->exchangeCount() == 2)
            QVERIFY(lock.take());
    });
    // COM6's box finishing its upload while the lock is held shows that COM5's waiting record held
    // nothing else back.
    QSignalSpy completed(other.get(), &SimulatedBox::uploadCompleted);
    QVERIFY(completed.wait(kChildLimitMs));
    QByteArray said;
    QVERIFY2(saysOnStderr(*process, said, "another program holds the station log's lock"),
             said.constData());
    lock.release();
    const CliResult result = CliFixture::finish(*process);
    // Status 9 comes with COM5's unacknowledged box.
    QCOMPARE(result.status, 9);
    QCOMPARE(other->uploadsPerBox(), QList<int>{1});
    QStringList outcomes;
    for (const QJsonObject &line : jsonLines(contents(log)))
        outcomes << line.value("port").toString() + " " + line.value("outcome").toString();
    // Sorted, because the two ports' records may land in the log in either order.
    outcomes.sort();
    QCOMPARE(outcomes,
             (QStringList{"COM5 started", "COM5 unacknowledged", "COM6 started", "COM6 success"}));
}

// Why the log is locked: a writer may write its line in parts, and only under the lock can a
// line being written be told from one cut short, which the next record would end and so split.
void TestCliBench::logLineAnotherWriterIsWritingStaysWhole()
{
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    const QString log = f.tempPath("station.log");
    const QByteArray theirs = logLine("2026-01-05T09:00:00+01:00", "a", "x.qxc", "success", 4);
    LogLock lock(log);
    QVERIFY(lock.take());
    // Writes the first 30 bytes of a line and keeps the lock, like a writer partway through its
    // line.
    QVERIFY(lock.write(theirs.left(30)));
    const auto wait = environmentFor(kLockWait, "60000");
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "--log", log});
    QByteArray said;
    // Without the lock the command would not wait, and would be done by now.
    saysOnStderr(*process, said, "another program holds the station log's lock");
    QVERIFY(lock.write(theirs.mid(30)));
    lock.release();
    QCOMPARE(CliFixture::finish(*process).status, 0);
    const QByteArray bytes = contents(log);
    QVERIFY2(bytes.startsWith(theirs), bytes.constData());
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    // Their line, then the command's start record and final record. Had the command taken the half
    // line for a cut one and ended it with a newline, their line would have split in two.
    QCOMPARE(lines.size(), 3);
    for (const QByteArray &line : lines)
        QVERIFY2(QJsonDocument::fromJson(line).isObject(), line.constData());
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
    // Medians cover programmed boxes only. bench-1's successes took 4 and 6 s, giving a median of
    // 5, and the 0.5 s no-sync box is left out; bench-2's 5 and 7 give 6; x.qxc's 4, 5 and 7 give
    // 5. A count of one reads "1 box".
    QCOMPARE(result.out,
             QByteArray("station bench-1: 3 boxes, 2 programmed, 1 failed (no-sync 1); median "
                        "5.000 s\n"
                        "station bench-2: 2 boxes, 2 programmed, 0 failed; median 6.000 s\n"
                        "file x.qxc (SHA-256 ab12): 4 boxes, 3 programmed, 1 failed (no-sync 1); "
                        "median 5.000 s\n"
                        "file y.qxc (SHA-256 ab12): 1 box, 1 programmed, 0 failed; median "
                        "6.000 s\n"));
    QCOMPARE(result.err, "qx40-cli: " + a.toLocal8Bit() + ": line 4 is damaged; skipped\n");

    // A missing log makes the status 3, but the logs that can be read are still reported.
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
    // Times are compared as instants, not as text. The first line falls before the cut. The
    // second, 08:00 at +01:00, is 07:00 UTC and counts, and so does the third, which gives 2
    // boxes.
    const CliResult result = f.run({"report", "--json", "--since", "2026-01-06T06:00:00Z", log});
    QCOMPARE(result.status, 0);
    const QJsonObject root = QJsonDocument::fromJson(result.out).object();
    const QJsonObject station = root.value("stations").toArray().at(0).toObject();
    QCOMPARE(station.value("station").toString(), "s");
    QCOMPARE(station.value("boxes").toInt(), 2);
    QCOMPARE(station.value("succeeded").toInt(), 1);
    QCOMPARE(station.value("failed").toArray(),
             QJsonArray({QJsonObject{{"outcome", "unacknowledged"}, {"boxes", 1}}}));
    // The median covers the one success, 3 s; the unacknowledged box counts only under failed.
    QCOMPARE(station.value("median_seconds").toDouble(), 3.0);
    QCOMPARE(root.value("files").toArray().at(0).toObject().value("sha256").toString(), "ab12");
    QCOMPARE(root.value("skipped").toArray().size(), 0);

    // A --since that is not a date and time is a usage error, status 2.
    QCOMPARE(f.run({"report", "--since", "yesterday", log}).status, 2);
}

void TestCliBench::dryRunSendsNothing_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said");
    // A free port: status 0 and the line saying that an upload can start.
    QTest::newRow("a free port") << "5" << false << 0
                                 << QByteArray("COM5: the port opens; an upload can start\n");
    // A port held open by this process gives status 7 and the port-busy message.
    QTest::newRow("a held port") << "5" << true << 7
                                 << QByteArray("Port not available, please free up the selected "
                                               "port");
    // No box was made on port 9, so the status is 10.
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
    // The QSerialPort is constructed for every row but opened only when held; it closes when it
    // goes out of scope.
    QSerialPort holder(box->devicePath());
    if (held)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    const QString log = f.tempPath("station.log");
    const CliResult result = f.run(
        {"upload", fixture("worked-example.qxc"), "-p", port, "--dry-run", "--wait", "--log", log});
    QCOMPARE(result.status, status);
    // Both streams are searched, because the message goes to a different stream depending on the
    // row.
    QVERIFY2((result.out + result.err).contains(said), (result.out + result.err).constData());
    // The worked example: item 1 "ON", CTS assertion, 19200.
    QVERIFY(result.out.startsWith("sync: AA\nbaud rate: 00 4B\nstartup condition: 00\n"
                                  "item 1: length 02, string 4F 4E\nitem 2: length 00\n"));
    // 39 exchanges, each one byte out and one back at 10 bits per byte for 8N1, take 39 × 2 × 10 /
    // 9600 ≈ 0.081 s, printed as at least 0.08 s. The plan is printed in every row, even when the
    // port is busy or missing.
    QVERIFY2(result.out.contains("39 exchanges; at least 0.08 s at 9600 8N1\n"),
             result.out.constData());
    QCOMPARE(box->received(), QByteArray());
    // Checked, not created.
    QCOMPARE(contents(log), QByteArray("(missing)"));
}

void TestCliBench::selectorsRefuseToGuess_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    // The slot puts its folder of links in place of ADAPTERS. Two links match, and picking one of
    // them would be a guess, refused with status 2.
    QTest::newRow("two adapters match")
        << QStringList{"-p", "ADAPTERS/usb-Sim_*"} << 2
        << QByteArray("ADAPTERS/usb-Sim_* matches 2 serial ports; name one, or give --all");
    // Status 10 when nothing matches and --wait is not given.
    QTest::newRow("none matches") << QStringList{"-p", "ADAPTERS/usb-Other_*"} << 10
                                  << QByteArray("usb-Other_* matches no serial port\n");
    QTest::newRow("no such USB adapter")
        << QStringList{"-p", "usb:fffe:fffd"} << 10
        << QByteArray("qx40-cli: usb:fffe:fffd matches no serial port\n");
    // A USB selector whose vendor id has three digits is refused as a usage error.
    QTest::newRow("a USB id cut short") << QStringList{"-p", "usb:403:6001"} << 2
                                        << QByteArray("\"usb:403:6001\" is not a USB selector");
    QTest::newRow("a wildcard in a folder")
        << QStringList{"-p", "/dev/*/usb-Sim"} << 2
        << QByteArray("a wildcard may stand in the last part of the path only");
    // --all with a plain port number is a usage error.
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
    // Only the two-matches row has exactly two arguments ending in usb-Sim_*; in that row the
    // refusal lists each device together with the link that matched it.
    if (status == 2 && arguments.size() == 2 && arguments.at(1).endsWith("usb-Sim_*")) {
        // The matches are listed, each with the link that matched.
        QVERIFY(result.err.contains("  " + first->devicePath().toLocal8Bit() + "  " +
                                    adapters.toLocal8Bit() + "/usb-Sim_A1\n"));
        QVERIFY(result.err.contains("  " + second->devicePath().toLocal8Bit() + "  " +
                                    adapters.toLocal8Bit() + "/usb-Sim_B2\n"));
    }
    // No row sends a byte to either box.
    QVERIFY(first->received().isEmpty() && second->received().isEmpty());
}

// With --wait a selector that matches nothing waits for its adapter.
void TestCliBench::selectorWaitsForItsAdapter()
{
    CliFixture f;
    const QString adapters = f.tempPath("adapters");
    // The folder exists but is empty, so at the start the selector matches nothing.
    QDir().mkpath(adapters);
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", adapters + "/usb-Sim_*",
                            "--wait", "--count", "1"});
    QVERIFY(process->waitForStarted());
    QSignalSpy said(process.get(), &QProcess::readyReadStandardError);
    // Any standard-error output is taken as a sign that the command is now waiting; the box and
    // its link are created only after it.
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
    // The third box is set to hang up at 10, partway through the 39 exchanges.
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
    // Waits byte by byte until the pulled box has hung up.
    while (!third->isHungUp())
        QVERIFY(received.wait(kChildLimitMs));
    // Its link goes with it: its terminal's number may come back as another program's.
    QVERIFY(QFile::remove(adapters + "/usb-Sim_C3"));
    // The first box must have finished an upload, either already or within the limit, before the
    // late adapter is plugged in.
    QVERIFY(completed.count() > 0 || completed.wait(kChildLimitMs));
    QVERIFY(plugIn(adapters, "usb-Sim_D4", *late));
    const CliResult result = CliFixture::finish(*process);
    // Status 10 comes with the one box that failed on the pulled adapter.
    QCOMPARE(result.status, 10);
    // Two boxes, each programmed once: --count 2 per lane.
    QCOMPARE(first->uploadsPerBox(), (QList<int>{1, 1}));
    QCOMPARE(second->uploadsPerBox(), (QList<int>{1, 1}));
    QCOMPARE(late->uploadsPerBox(), (QList<int>{1, 1}));
    QVERIFY(third->isHungUp());
    const QByteArray c3 = adapters.toLocal8Bit() + "/usb-Sim_C3: ";
    QVERIFY2(result.err.contains(c3 + "the adapter has gone; the lane ends\n"),
             result.err.constData());
    // Four lanes, A1, B2, C3 and D4: 2 + 2 + 0 + 2 = 6 boxes programmed and 1 failed. Only the
    // tail of the output is checked, from C3's tally on.
    QVERIFY2(result.out.endsWith(c3 + "Boxes programmed: 0, failed: 1\n" + adapters.toLocal8Bit() +
                                 "/usb-Sim_D4: Boxes programmed: 2, failed: 0\n"
                                 "In all, 4 lanes: boxes programmed: 6, failed: 1\n"),
             result.out.constData());
}

// A lane stays with the adapter it found, whatever becomes of the name it found it by: it never
// reaches the adapter that name is given to next, and goes on when the name goes while another
// still reaches its adapter. Each box is programmed once.
void TestCliBench::laneStaysWithItsAdapter_data()
{
    QTest::addColumn<bool>("secondLink");
    QTest::addColumn<bool>("pointedElsewhere");
    QTest::addColumn<QList<int>>("firstUploads");
    QTest::addColumn<QList<int>>("otherUploads");
    QTest::addColumn<QByteArray>("tally");
    // Two links lead to the first box. lane1 is removed but lane2 still reaches the box, so the
    // lane carries on, and the other box, never linked, is untouched.
    QTest::newRow("its link removed, another left")
        << true << false << QList<int>{1, 1} << QList<int>{0}
        << QByteArray("ADAPTERS/lane1: Boxes programmed: 2, failed: 0\n"
                      "In all, 1 lane: boxes programmed: 2, failed: 0\n");
    // lane1 is pointed at the other box. The first lane stays with its device through lane2, while
    // the name lane1 now brings up a second lane on the other box; both tallies carry the name
    // lane1.
    QTest::newRow("its link pointed elsewhere, another left")
        << true << true << QList<int>{1, 1} << QList<int>{1, 1}
        << QByteArray("ADAPTERS/lane1: Boxes programmed: 2, failed: 0\n"
                      "ADAPTERS/lane1: Boxes programmed: 2, failed: 0\n"
                      "In all, 2 lanes: boxes programmed: 4, failed: 0\n");
    // With its only link pointed elsewhere, the first lane ends after one box, and a new lane
    // under the same name programs the other box twice: 1 + 2 = 3.
    QTest::newRow("its only link pointed elsewhere")
        << false << true << QList<int>{1} << QList<int>{1, 1}
        << QByteArray("ADAPTERS/lane1: Boxes programmed: 1, failed: 0\n"
                      "ADAPTERS/lane1: Boxes programmed: 2, failed: 0\n"
                      "In all, 2 lanes: boxes programmed: 3, failed: 0\n");
}

void TestCliBench::laneStaysWithItsAdapter()
{
    QFETCH(bool, secondLink);
    QFETCH(bool, pointedElsewhere);
    QFETCH(QList<int>, firstUploads);
    QFETCH(QList<int>, otherUploads);
    QFETCH(QByteArray, tally);
    CliFixture f;
    auto first = f.addBox(5, boxesInTurn());
    auto other = f.addBox(6, boxesInTurn());
    QVERIFY(first && other);
    const QString adapters = f.tempPath("adapters");
    QVERIFY(plugIn(adapters, "lane1", *first));
    if (secondLink)
        QVERIFY(plugIn(adapters, "lane2", *first));
    QSignalSpy programmed(first.get(), &SimulatedBox::uploadCompleted);
    auto process = f.start({"upload", fixture("worked-example.qxc"), "--wait", "--all", "-p",
                            adapters + "/lane*", "--count", "2"});
    // The name is changed only after a box has finished, so the first lane has already programmed
    // one.
    QVERIFY(programmed.wait(kChildLimitMs));
    const QString link = adapters + "/lane1";
    if (pointedElsewhere)
        QVERIFY(repoint(link, other->devicePath()));
    else
        QVERIFY(QFile::remove(link));
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 0);
    QCOMPARE(first->uploadsPerBox(), firstUploads);
    QCOMPARE(other->uploadsPerBox(), otherUploads);
    // The adapter-gone message appears only when no link still leads to the first box.
    QCOMPARE(result.err.contains("the adapter has gone; the lane ends\n"), !secondLink);
    tally.replace("ADAPTERS", adapters.toLocal8Bit());
    QVERIFY2(result.out.endsWith(tally), result.out.constData());
}

// A bench runs for days with adapters coming and going: a lane that had no box leaves nothing
// behind but its count.
void TestCliBench::lanesThatDidNothingLeaveOnlyTheirCount_data()
{
    QTest::addColumn<int>("emptyLanes");
    QTest::addColumn<QByteArray>("inAll");
    QTest::newRow("one lane") << 0
                              << QByteArray("In all, 1 lane: boxes programmed: 1, failed: 0\n");
    // Three lanes that each appear and go without a box, then the real one: 4 lanes, 1 box
    // programmed.
    QTest::newRow("three without a box before it")
        << 3 << QByteArray("In all, 4 lanes: boxes programmed: 1, failed: 0\n");
}

void TestCliBench::lanesThatDidNothingLeaveOnlyTheirCount()
{
    QFETCH(int, emptyLanes);
    QFETCH(QByteArray, inAll);
    CliFixture f;
    SimulatorOptions silent;
    silent.answerSync = false;
    // The idle box never answers sync, so a lane on it programs nothing.
    auto idle = f.addBox(5, silent);
    auto box = f.addBox(6);
    QVERIFY(idle && box);
    const QString adapters = f.tempPath("adapters");
    QVERIFY(QDir().mkpath(adapters));
    auto process = f.start({"upload", fixture("worked-example.qxc"), "--wait", "--all", "-p",
                            adapters + "/usb-*", "--count", "1"});
    QByteArray err;
    for (int lane = 1; lane <= emptyLanes; ++lane) {
        QVERIFY(plugIn(adapters, "usb-Idle", *idle));
        // The running lane number is passed as times: each cycle adds one of each message, so
        // waiting for the lane-th occurrence waits for this cycle's lane rather than an earlier
        // one.
        QVERIFY(waitForErr(*process, err, "a new lane on", lane));
        QVERIFY(QFile::remove(adapters + "/usb-Idle"));
        QVERIFY(waitForErr(*process, err, "the adapter has gone; the lane ends\n", lane));
    }
    QVERIFY(plugIn(adapters, "usb-Box", *box));
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 0);
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
    // The idle lanes leave no tally line; only the in-all count includes them.
    QVERIFY2(!result.out.contains("usb-Idle"), result.out.constData());
    QVERIFY2(result.out.endsWith(adapters.toLocal8Bit() +
                                 "/usb-Box: Boxes programmed: 1, failed: 0\n" + inAll),
             result.out.constData());
}

// A wildcard takes what the ports listing would show as a serial port, and nothing else its
// pattern covers.
void TestCliBench::wildcardTakesSerialPortsOnly_data()
{
    QTest::addColumn<QString>("beside");
    QTest::newRow("a plain file") << "file";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to /dev/null") << "/dev/null";
    QTest::newRow("a link to the controlling terminal") << "/dev/tty";
    QTest::newRow("a link to the pseudo-terminal master") << "/dev/ptmx";
}

void TestCliBench::wildcardTakesSerialPortsOnly()
{
    QFETCH(QString, beside);
    CliFixture f;
    auto box = f.addBox(5);
    QVERIFY(box);
    const QString adapters = f.tempPath("adapters");
    QVERIFY(plugIn(adapters, "lane0", *box));
    // Beside the real link, lane1 is a regular file, a FIFO or a link to a device other than a
    // serial port, one per row.
    const QString other = adapters + "/lane1";
    if (beside == "file")
        QVERIFY(writeBytes(other, "no port\n"));
    else if (beside == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(beside, other));
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "-p", adapters + "/lane*", "--all"});
    QCOMPARE(result.status, 0);
    // --all takes every match, yet lane1 is not even mentioned, and the one box is programmed
    // once.
    QVERIFY2(!result.err.contains("lane1"), result.err.constData());
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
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
    // The folder stands in for sysfs, and QX40_SYSFS_ROOT points the command at it. The timer's
    // path follows the usb-serial devices layout, named after the pseudo-terminal.
    const QString sysfs = f.tempPath("sys");
    const QString timer = sysfs + "/bus/usb-serial/devices/" +
                          QFileInfo(box->devicePath()).fileName() + "/latency_timer";
    QVERIFY(QDir().mkpath(QFileInfo(timer).path()));
    // 16 ms, the same as the simulator's reply delay.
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
    // The plain listing shows the latency on the device's line.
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
    // 0.98 × 39 × 0.016 = 0.61152 s. The replies alone are held for 0.624 s, and 2% is allowed for
    // a timer that fires early.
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
    // With the timer at 1 ms, the upload prints no latency warning at all.
    QVERIFY(!quick.err.contains("latency"));

    // Served by ftdi_sio, which holds bytes 1 ms while the upload has the port in low-latency
    // mode: the listing gives what an upload gets, not the timer at rest.
    QVERIFY(writeBytes(timer, "16\n"));
    QVERIFY(QDir().mkpath(sysfs + "/bus/usb-serial/drivers/ftdi_sio"));
    // From the device's folder, ../../drivers/ftdi_sio resolves to the driver folder made just
    // above, as the driver link does in sysfs.
    QVERIFY(QFile::link("../../drivers/ftdi_sio", QFileInfo(timer).path() + "/driver"));
    // The timer file still reads 16, yet the listing shows 1 ms for a port served by ftdi_sio.
    QVERIFY(f.run({"ports"}).out.contains(box->devicePath().toLocal8Bit() + "  latency 1 ms\n"));
}

// Runs the slots without a GUI application; QCoreApplication still provides the event loop that
// QProcess, QSignalSpy and the timers here rely on.
QTEST_GUILESS_MAIN(TestCliBench)
#include "test_cli_bench.moc"

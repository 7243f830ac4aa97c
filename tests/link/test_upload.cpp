// Uploads through the real QSerialPort over a pseudo-terminal to a simulated box.
#include "boxprocess.h"
#include "link/serialport.h"
#include "link/upload.h"
#include "linkfixture.h"
#include "model/elements.h"
#include "uploaddecoder.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qx40;
using namespace qx40::test;

using Kind = UploadOutcome::Kind;
using Stage = UploadOutcome::Stage;
Q_DECLARE_METATYPE(UploadOutcome::Kind)
Q_DECLARE_METATYPE(UploadOutcome::Stage)
Q_DECLARE_METATYPE(qx40::SimulatorOptions)

namespace {

constexpr int kBoxPort = 5;
// No machine is this slow to answer, so a slow machine cannot turn a success into a failure.
constexpr int kPatientReplyMs = 30000;
// Only for the exchange that is meant to go unanswered.
constexpr int kShortReplyMs = 40;
constexpr int kFinishMs = 60000;
// What the upload reports for every way of losing the line, restated here.
constexpr int kLineLostNumber = 8300;

void appendText(ActionItem &item, const QByteArray &text)
{
    for (const char c : text)
        appendElement(item, characterElement(c));
}

Configuration filledConfiguration(int items, int length)
{
    Configuration configuration;
    for (int i = 1; i <= items; ++i) {
        ActionItem &item = configuration.table.item(i);
        appendText(item, QByteArray(length - 2, char('A' + i % 26)));
        appendElement(item, waitElement(i % kWaitCodeCount));
    }
    return configuration;
}

// Each item's length byte and bytes, as the box must receive them after the header.
QByteArray itemsOnTheWire(const Configuration &configuration)
{
    QByteArray bytes;
    for (int i = 1; i <= kItemCount; ++i) {
        const ActionItem &item = configuration.table.item(i);
        bytes += char(item.stringLength) + item.serialString();
    }
    return bytes;
}

QString lineLostText(const QString &device)
{
    return QStringLiteral("The connection to %1 was lost").arg(device);
}

struct Run
{
    Upload upload;
    QList<UploadOutcome> outcomes;
    int synchronised = 0;
    QSignalSpy ended{&upload, &Upload::finished};

    Run()
    {
        upload.setReplyTimeout(kPatientReplyMs);
        QObject::connect(&upload, &Upload::finished,
                         [this](const UploadOutcome &outcome) { outcomes.append(outcome); });
        QObject::connect(&upload, &Upload::synchronised, [this] { ++synchronised; });
    }
    // The test's own limit, not the upload's.
    bool waitForEnd() { return !outcomes.isEmpty() || ended.wait(kFinishMs); }
    // From exchange on (numbered from 1, the sync byte) replies are awaited only briefly: the
    // box has answered everything before it by then.
    void shortenReplyTimeoutAt(BoxSimulator &box, int exchange)
    {
        if (exchange <= 1) {
            upload.setReplyTimeout(kShortReplyMs);
            return;
        }
        QObject::connect(&box, &BoxSimulator::byteReceived, &upload, [this, &box, exchange] {
            if (box.exchangeCount() == exchange - 1)
                upload.setReplyTimeout(kShortReplyMs);
        });
    }
};

// Starts an upload and waits for its end.
#define UPLOAD(run, configuration, port)                                                           \
    do {                                                                                           \
        QVERIFY((run).upload.start((port), (configuration)));                                      \
        QVERIFY((run).waitForEnd());                                                               \
    } while (false)

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void emptyConfiguration();
    void refreshAfterStartupByte();
    void fullConfigurations_data();
    void fullConfigurations();
    void everyElementKindDecoded();
    void failureAtEachStage_data();
    void failureAtEachStage();
    void replyDelay_data();
    void replyDelay();
    void lineLostWhileWaiting_data();
    void lineLostWhileWaiting();
    void writeOnHungUpLine();
    void simulatorLeavingAfterOneUpload();
    void replyTimeoutIsHalfASecond();
    void portHeldByAnotherOpener();
    void portThatDoesNotExist();
    void unknownBaudRateSendsNothing();
    void staleInputDroppedOnOpen();
    void secondStartRefused();
    void abortClosesThePort();
    void snapshotTakenAtStart();
};

void TestUpload::emptyConfiguration()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Configuration configuration;
    configuration.startup = StartupCondition::CtsAssertion;
    Run run;
    UPLOAD(run, configuration, kBoxPort);

    QCOMPARE(run.outcomes.size(), 1);
    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QCOMPARE(box->lastUpload(), QByteArray("\xaa\x80\x25\x00", 4) + QByteArray(33, '\0'));
    QCOMPARE(run.upload.progressTotal(), 36);
    QCOMPARE(run.upload.progressCount(), 36);
    QCOMPARE(percentText(run.upload.progressCount(), run.upload.progressTotal()), "100");
    QCOMPARE(run.synchronised, 1);
    QVERIFY(!run.upload.isRunning());
    QVERIFY(isFree(box->devicePath()));
}

void TestUpload::refreshAfterStartupByte()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Configuration configuration;
    appendText(configuration.table.item(1), "abc");
    Run run;
    // A refresh while the first length byte is on its way to the box.
    QString shown;
    connect(box.get(), &BoxSimulator::byteReceived, this, [&] {
        if (box->exchangeCount() == 5)
            shown = percentText(run.upload.progressCount(), run.upload.progressTotal());
    });
    UPLOAD(run, configuration, kBoxPort);
    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QCOMPARE(run.upload.progressTotal(), 39);
    QCOMPARE(shown, "7.69");
}

void TestUpload::fullConfigurations_data()
{
    QTest::addColumn<int>("items");
    QTest::newRow("one item of 251 bytes ending in a wait") << 1;
    QTest::newRow("all 33 items of 251 bytes") << 33;
}

void TestUpload::fullConfigurations()
{
    QFETCH(int, items);
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    const Configuration configuration = filledConfiguration(items, 251);
    Run run;
    UPLOAD(run, configuration, kBoxPort);

    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    const QByteArray upload = box->lastUpload();
    QCOMPARE(quint8(upload.at(4)), quint8(251));
    QCOMPARE(upload.mid(4), itemsOnTheWire(configuration));
    QCOMPARE(run.upload.progressTotal(), 36 + 251 * items);
    QCOMPARE(run.upload.progressCount(), run.upload.progressTotal());
}

void TestUpload::everyElementKindDecoded()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Configuration configuration;
    configuration.baudRate = QStringLiteral("19200");
    ActionItem &first = configuration.table.item(1);
    appendText(first, "Hi, 7~");
    appendElement(first, hexElement("07"));
    appendElement(first, hexElement("1B"));
    appendElement(first, carriageReturnElement());
    appendElement(first, hexElement("FF"));
    for (int code = 0; code < kWaitCodeCount; ++code)
        appendElement(configuration.table.item(33), waitElement(code));
    Run run;
    UPLOAD(run, configuration, kBoxPort);
    QCOMPARE(run.outcomes.first().kind, Kind::Success);

    const DecodedUpload decoded = decodeUpload(box->lastUpload());
    QVERIFY(decoded.complete);
    QCOMPARE(decoded.baudRate, "19200");
    QCOMPARE(decoded.startupCondition, "on QX-40 power on");
    QCOMPARE(decoded.items.size(), kItemCount);
    for (int i = 1; i <= kItemCount; ++i) {
        const ActionItem &item = configuration.table.item(i);
        QCOMPARE(decoded.items[i - 1].bytes, item.serialString());
        QCOMPARE(decoded.items[i - 1].tokens, composeDisplayText(item));
    }
    const QString report = describeUpload(decoded);
    QVERIFY(report.contains("48 69 2C 20 37 7E 07 1B FF 0D FF"));
    QVERIFY(report.contains(" 'WAIT 10  min' "));
}

void TestUpload::failureAtEachStage_data()
{
    QTest::addColumn<SimulatorOptions>("options");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("bytesSent");

    SimulatorOptions noSync;
    noSync.answerSync = false;
    QTest::newRow("no answer to the sync") << noSync << Kind::NoSync << Stage::Sync << 0 << 1;
    const struct
    {
        const char *name;
        int exchange;
        Stage stage;
        int item;
    } stops[] = {
        {"baud low", 2, Stage::BaudRate, 0}, {"baud high", 3, Stage::BaudRate, 0},
        {"startup", 4, Stage::Startup, 0},   {"length", 5, Stage::Length, 1},
        {"string", 7, Stage::String, 1},     {"second item's length", 8, Stage::Length, 2},
    };
    for (const auto &stop : stops) {
        SimulatorOptions silent;
        silent.stopAnsweringAt = stop.exchange;
        QTest::addRow("silent at %s", stop.name)
            << silent << Kind::Unacknowledged << stop.stage << stop.item << stop.exchange;
        SimulatorOptions wrong;
        wrong.wrongByteAt = stop.exchange;
        QTest::addRow("wrong byte at %s", stop.name)
            << wrong << Kind::Unacknowledged << stop.stage << stop.item << stop.exchange;
    }
}

void TestUpload::failureAtEachStage()
{
    QFETCH(SimulatorOptions, options);
    QFETCH(Kind, kind);
    QFETCH(Stage, stage);
    QFETCH(int, item);
    QFETCH(int, bytesSent);
    LinkFolder links;
    auto box = links.addBox(kBoxPort, options);
    QVERIFY(box);
    Configuration configuration;
    appendText(configuration.table.item(1), "ab");
    Run run;
    run.shortenReplyTimeoutAt(*box, bytesSent);
    UPLOAD(run, configuration, kBoxPort);

    QCOMPARE(run.outcomes.size(), 1);
    QCOMPARE(run.outcomes.first().kind, kind);
    QCOMPARE(run.outcomes.first().stage, stage);
    QCOMPARE(run.outcomes.first().item, item);
    // The port is closed by now, so nothing more can follow the unanswered byte.
    QVERIFY(isFree(box->devicePath()));
    QCOMPARE(box->received().size(), bytesSent);
}

void TestUpload::replyDelay_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("within the time-out") << 5 << kPatientReplyMs << Kind::Success;
    // The reply is due well after the time-out, so a stalled loop still meets the time-out first.
    QTest::newRow("after the time-out") << 200 << kShortReplyMs << Kind::NoSync;
}

void TestUpload::replyDelay()
{
    QFETCH(int, delayMs);
    QFETCH(int, timeoutMs);
    QFETCH(Kind, kind);
    LinkFolder links;
    SimulatorOptions options;
    options.replyDelay = std::chrono::milliseconds(delayMs);
    auto box = links.addBox(kBoxPort, options);
    QVERIFY(box);
    Run run;
    run.upload.setReplyTimeout(timeoutMs);
    UPLOAD(run, Configuration{}, kBoxPort);
    QCOMPARE(run.outcomes.first().kind, kind);
}

void TestUpload::lineLostWhileWaiting_data()
{
    QTest::addColumn<bool>("boxProcess");
    QTest::addColumn<int>("hangUpAt");
    QTest::addColumn<Stage>("stage");
    for (const bool process : {false, true}) {
        const char *where = process ? "box process" : "box";
        QTest::addRow("%s hangs up at the sync byte", where) << process << 1 << Stage::Sync;
        QTest::addRow("%s hangs up at a string byte", where) << process << 10 << Stage::String;
    }
}

// The box's side goes while a reply is awaited: the read meets the end of the file.
void TestUpload::lineLostWhileWaiting()
{
    QFETCH(bool, boxProcess);
    QFETCH(int, hangUpAt);
    QFETCH(Stage, stage);
    LinkFolder links;
    std::unique_ptr<BoxSimulator> box;
    std::unique_ptr<BoxProcess> process;
    QString device;
    if (boxProcess) {
        process = std::make_unique<BoxProcess>(
            links.path(), kBoxPort,
            QStringList{QStringLiteral("--hang-up-at"), QString::number(hangUpAt)});
        device = process->devicePath();
    } else {
        SimulatorOptions options;
        options.hangUpAt = hangUpAt;
        box = links.addBox(kBoxPort, options);
        QVERIFY(box);
        device = box->devicePath();
    }
    QVERIFY(!device.isEmpty());
    Run run;
    UPLOAD(run, filledConfiguration(1, 20), kBoxPort);

    const UploadOutcome outcome = run.outcomes.first();
    QCOMPARE(outcome.kind, Kind::Error);
    QCOMPARE(outcome.stage, stage);
    QCOMPARE(outcome.failure->number, kLineLostNumber);
    QCOMPARE(outcome.failure->description, lineLostText(device));
    QVERIFY(!run.upload.isRunning());
    QVERIFY(!run.upload.isPortOpen());
    // A hung-up line keeps failing; the upload reports it once and stops listening.
    QVERIFY(!run.ended.wait(200));
    QCOMPARE(run.outcomes.size(), 1);
}

// The line goes between two passes of the event loop, so the write itself meets the hang-up.
void TestUpload::writeOnHungUpLine()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    SerialPort port;
    QList<Failure> errors;
    QObject::connect(&port, &SerialPort::failed,
                     [&errors](const Failure &error) { errors.append(error); });
    QSignalSpy failed(&port, &SerialPort::failed);
    QVERIFY(!port.open(box->devicePath()));
    box->hangUp();
    port.write('A');
    QVERIFY(!port.isOpen());
    QVERIFY(failed.wait(kFinishMs));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().number, kLineLostNumber);
    QCOMPARE(errors.first().description, lineLostText(box->devicePath()));
    QVERIFY(!failed.wait(200));
    QCOMPARE(errors.size(), 1);
}

// The simulator asked to leave after one upload still lets the last reply reach the program.
void TestUpload::simulatorLeavingAfterOneUpload()
{
    LinkFolder links;
    BoxProcess process(links.path(), kBoxPort, QStringList{QStringLiteral("--once")});
    QVERIFY(!process.devicePath().isEmpty());
    Run run;
    UPLOAD(run, filledConfiguration(1, 20), kBoxPort);
    QCOMPARE(run.outcomes.size(), 1);
    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QVERIFY(!run.upload.isPortOpen());
}

// The real figure, read from Timer1 as the sync reply is awaited rather than waited out.
void TestUpload::replyTimeoutIsHalfASecond()
{
    LinkFolder links;
    SimulatorOptions options;
    options.answerSync = false;
    auto box = links.addBox(kBoxPort, options);
    QVERIFY(box);
    Upload upload;
    QVERIFY(upload.start(kBoxPort, Configuration{}));
    const auto *timer1 = upload.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer1);
    QVERIFY(timer1->isActive());
    QVERIFY(timer1->isSingleShot());
    QCOMPARE(timer1->interval(), 500);
    // A coarse timer may fire up to 5 % early.
    QCOMPARE(timer1->timerType(), Qt::PreciseTimer);
    upload.abort();
    QVERIFY(!timer1->isActive());
}

void TestUpload::portHeldByAnotherOpener()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    QSerialPort holder(box->devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    Run run;
    UPLOAD(run, Configuration{}, kBoxPort);

    QCOMPARE(run.outcomes.first().kind, Kind::PortBusy);
    QCOMPARE(run.outcomes.first().failure->number, 8005);
    QVERIFY(box->received().isEmpty());
}

void TestUpload::portThatDoesNotExist()
{
    LinkFolder links;
    Run run;
    QVERIFY(run.upload.start(kBoxPort, Configuration{}));
    // Reported from the event loop, never inside start().
    QVERIFY(run.outcomes.isEmpty());
    QVERIFY(run.waitForEnd());

    QCOMPARE(run.outcomes.first().kind, Kind::Error);
    QVERIFY(run.outcomes.first().failure->number != 8005);
    QVERIFY(run.outcomes.first().failure->number != 8012);
    QVERIFY(run.outcomes.first().failure->description.contains("COM5"));
}

void TestUpload::unknownBaudRateSendsNothing()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Configuration configuration;
    configuration.baudRate = QStringLiteral("300");
    Run run;
    UPLOAD(run, configuration, kBoxPort);

    QCOMPARE(run.outcomes.first().kind, Kind::Error);
    QVERIFY(run.outcomes.first().failure->description.contains("300"));
    QVERIFY(box->received().isEmpty());
}

void TestUpload::staleInputDroppedOnOpen()
{
    LinkFolder links;
    SimulatorOptions options;
    options.answerSync = false;
    auto box = links.addBox(kBoxPort, options);
    QVERIFY(box);
    // A sync reply left over from before the port was opened must not count as an answer.
    box->sendRaw("\x0a");
    Run run;
    run.upload.setReplyTimeout(kShortReplyMs);
    UPLOAD(run, Configuration{}, kBoxPort);
    QCOMPARE(run.outcomes.first().kind, Kind::NoSync);
}

void TestUpload::secondStartRefused()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Run run;
    QVERIFY(run.upload.start(kBoxPort, Configuration{}));
    QVERIFY(run.upload.isRunning());
    QVERIFY(!run.upload.start(kBoxPort, filledConfiguration(1, 5)));
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.outcomes.size(), 1);
    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QCOMPARE(box->lastUpload().size(), 4 + kItemCount);
    // Once it has ended, the next upload starts.
    QVERIFY(run.upload.start(kBoxPort, Configuration{}));
    run.upload.abort();
}

void TestUpload::abortClosesThePort()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Run run;
    connect(box.get(), &BoxSimulator::byteReceived, &run.upload, [&] {
        if (box->exchangeCount() == 10)
            run.upload.abort();
    });
    QVERIFY(run.upload.start(kBoxPort, filledConfiguration(2, 100)));
    QVERIFY(run.waitForEnd());

    QCOMPARE(run.outcomes.size(), 1);
    QCOMPARE(run.outcomes.first().kind, Kind::Aborted);
    QVERIFY(isFree(box->devicePath()));
    QCOMPARE(box->received().size(), 10);
}

void TestUpload::snapshotTakenAtStart()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    Configuration configuration;
    appendText(configuration.table.item(1), "old");
    Run run;
    QVERIFY(run.upload.start(kBoxPort, configuration));
    configuration.table.item(1).clear();
    appendText(configuration.table.item(1), "new!");
    configuration.baudRate = QStringLiteral("1200");
    QVERIFY(run.waitForEnd());

    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QCOMPARE(box->lastUpload().mid(1, 2), QByteArray("\x80\x25"));
    QCOMPARE(box->lastUpload().mid(4, 4), QByteArray("\x03old"));
    QCOMPARE(run.upload.progressTotal(), 39);
}

QTEST_GUILESS_MAIN(TestUpload)
#include "test_upload.moc"

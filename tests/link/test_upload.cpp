// Uploads through the real QSerialPort over a pseudo-terminal to a simulated box.
#include "link/serialport.h"
#include "link/upload.h"
#include "linkfixture.h"
#include "model/elements.h"
#include "uploaddecoder.h"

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
// Long enough for a loaded machine, short enough that failures end quickly.
constexpr int kTestTimeoutMs = 50;
constexpr int kFinishMs = 60000;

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

struct Run
{
    Upload upload;
    QList<UploadOutcome> outcomes;
    int synchronised = 0;

    Run()
    {
        upload.setReplyTimeout(kTestTimeoutMs);
        QObject::connect(&upload, &Upload::finished,
                         [this](const UploadOutcome &outcome) { outcomes.append(outcome); });
        QObject::connect(&upload, &Upload::synchronised, [this] { ++synchronised; });
    }
};

// Starts an upload and waits for its end; the test's own time limit, not the upload's.
#define UPLOAD(run, configuration, port)                                                           \
    do {                                                                                           \
        QVERIFY((run).upload.start((port), (configuration)));                                      \
        QTRY_VERIFY_WITH_TIMEOUT(!(run).outcomes.isEmpty(), kFinishMs);                            \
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
    void hangUpMidUpload();
    void writeOnHungUpLine();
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
    QTest::newRow("within the time-out") << 5 << 500 << Kind::Success;
    QTest::newRow("after the time-out") << 100 << 20 << Kind::NoSync;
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

void TestUpload::hangUpMidUpload()
{
    LinkFolder links;
    SimulatorOptions options;
    options.hangUpAt = 10;
    auto box = links.addBox(kBoxPort, options);
    QVERIFY(box);
    Run run;
    UPLOAD(run, filledConfiguration(1, 20), kBoxPort);

    const UploadOutcome outcome = run.outcomes.first();
    QCOMPARE(outcome.kind, Kind::Error);
    QCOMPARE(outcome.stage, Stage::String);
    QVERIFY(outcome.errorNumber != 0);
    QVERIFY(outcome.errorDescription.contains(box->devicePath()));
    QVERIFY(!run.upload.isRunning());
    // A hung-up line keeps failing; the upload reports it once and stops listening.
    QTest::qWait(3 * kTestTimeoutMs);
    QCOMPARE(run.outcomes.size(), 1);
}

void TestUpload::writeOnHungUpLine()
{
    LinkFolder links;
    auto box = links.addBox(kBoxPort);
    QVERIFY(box);
    SerialPort port;
    QList<PortError> errors;
    QObject::connect(&port, &SerialPort::failed,
                     [&errors](const PortError &error) { errors.append(error); });
    QVERIFY(!port.open(box->devicePath()));
    box->hangUp();
    // No pass of the event loop in between, so the write itself meets the hang-up.
    port.write('A');
    QVERIFY(!port.isOpen());
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().number, kPortErrorBase + int(QSerialPort::ResourceError));
    QVERIFY(errors.first().description.contains(box->devicePath()));
    QTest::qWait(kTestTimeoutMs);
    QCOMPARE(errors.size(), 1);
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
    QCOMPARE(run.outcomes.first().errorNumber, 8005);
    QVERIFY(box->received().isEmpty());
}

void TestUpload::portThatDoesNotExist()
{
    LinkFolder links;
    Run run;
    QVERIFY(run.upload.start(kBoxPort, Configuration{}));
    // Reported from the event loop, never inside start().
    QVERIFY(run.outcomes.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!run.outcomes.isEmpty(), kFinishMs);

    QCOMPARE(run.outcomes.first().kind, Kind::Error);
    QVERIFY(run.outcomes.first().errorNumber != 8005);
    QVERIFY(run.outcomes.first().errorNumber != 8012);
    QVERIFY(run.outcomes.first().errorDescription.contains("COM5"));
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
    QVERIFY(run.outcomes.first().errorDescription.contains("300"));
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
    QTRY_VERIFY_WITH_TIMEOUT(!run.outcomes.isEmpty(), kFinishMs);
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
    QTRY_VERIFY_WITH_TIMEOUT(!run.outcomes.isEmpty(), kFinishMs);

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
    QTRY_VERIFY_WITH_TIMEOUT(!run.outcomes.isEmpty(), kFinishMs);

    QCOMPARE(run.outcomes.first().kind, Kind::Success);
    QCOMPARE(box->lastUpload().mid(1, 2), QByteArray("\x80\x25"));
    QCOMPARE(box->lastUpload().mid(4, 4), QByteArray("\x03old"));
    QCOMPARE(run.upload.progressTotal(), 39);
}

QTEST_GUILESS_MAIN(TestUpload)
#include "test_upload.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Uploads through the real QSerialPort over a pseudo-terminal to a simulated box.
#include "link/devicenode.h"
#include "link/serialport.h"
#include "link/upload.h"
#include "model/elements.h"
#include "support/boxprocess.h"
#include "support/configurations.h"
#include "support/linkfixture.h"
#include "texts/percenttext.h"
#include "texts/porttexts.h"
#include "uploaddecoder.h"

#include <QSignalSpy>
#include <QTest>

using namespace qx40;
using namespace qx40::test;
using fixtures::appendText;
using fixtures::filledConfiguration;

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
    UploadTimings timings{kPatientReplyMs};
    Upload upload{timings};
    QList<UploadOutcome> outcomes;
    int synchronised = 0;
    QSignalSpy ended{&upload, &Upload::finished};

    Run()
    {
        QObject::connect(&upload, &Upload::finished,
                         [this](const UploadOutcome &outcome) { outcomes.append(outcome); });
        QObject::connect(&upload, &Upload::synchronised, [this] { ++synchronised; });
    }
    // The test's own limit, not the upload's.
    bool waitForEnd() { return !outcomes.isEmpty() || ended.wait(kFinishMs); }
    // From exchange on (numbered from 1, the sync byte) replies are awaited only briefly: the
    // box has answered everything before it by then.
    void shortenReplyTimeoutAt(SimulatedBox &box, int exchange)
    {
        if (exchange <= 1) {
            timings.replyTimeoutMs = kShortReplyMs;
            return;
        }
        QObject::connect(&box, &SimulatedBox::byteReceived, &upload, [this, &box, exchange] {
            if (box.exchangeCount() == exchange - 1)
                timings.replyTimeoutMs = kShortReplyMs;
        });
    }
};

// Starts the fixture's upload to the box's port and waits for its end.
#define UPLOAD(configuration)                                                                      \
    do {                                                                                           \
        QVERIFY(m_run->upload.start(kBoxPort, (configuration)));                                   \
        QVERIFY(m_run->waitForEnd());                                                              \
    } while (false)

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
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
    void hungUpLine_data();
    void hungUpLine();
    void simulatorLeavingAfterOneUpload();
    void theProgramWaitsHalfASecond();
    void portHeldByAnotherOpener();
    void portThatDoesNotExist();
    void boundToItsDeviceNode();
    void unknownBaudRateSendsNothing();
    void staleInputDroppedOnOpen();
    void secondStartRefused();
    void abortClosesThePort();
    void snapshotTakenAtStart();

private:
    // A box on kBoxPort in the test's link folder; false (with a warning) when none starts. On
    // the test's thread where a handler must act on a byte before the box answers it.
    bool startBox(const SimulatorOptions &options = {}, BoxThread thread = BoxThread::Own);

    // Each test's own: a link folder, at most one box, and an upload to it.
    std::unique_ptr<LinkFolder> m_links;
    std::unique_ptr<SimulatedBox> m_box;
    std::unique_ptr<BoxProcess> m_process;
    std::unique_ptr<Run> m_run;
};

void TestUpload::init()
{
    m_links = std::make_unique<LinkFolder>();
    m_run = std::make_unique<Run>();
}

// The upload lets go of the port before its box goes, and the box before its link folder.
void TestUpload::cleanup()
{
    m_run.reset();
    m_process.reset();
    m_box.reset();
    m_links.reset();
}

bool TestUpload::startBox(const SimulatorOptions &options, BoxThread thread)
{
    m_box = m_links->addBox(kBoxPort, options, thread);
    return m_box != nullptr;
}

void TestUpload::emptyConfiguration()
{
    QVERIFY(startBox());
    Configuration configuration;
    configuration.startup = StartupCondition::CtsAssertion;
    UPLOAD(configuration);

    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QCOMPARE(m_box->lastUpload(), QByteArray("\xaa\x80\x25\x00", 4) + QByteArray(33, '\0'));
    QCOMPARE(m_run->upload.progressTotal(), 36);
    QCOMPARE(m_run->upload.progressCount(), 36);
    QCOMPARE(percentText(m_run->upload.progressCount(), m_run->upload.progressTotal()), "100");
    QCOMPARE(m_run->synchronised, 1);
    QVERIFY(!m_run->upload.isRunning());
    QVERIFY(isFree(m_box->devicePath()));
}

void TestUpload::refreshAfterStartupByte()
{
    QVERIFY(startBox({}, BoxThread::Test));
    Configuration configuration;
    appendText(configuration.table.item(1), "abc");
    // A refresh while the first length byte is on its way to the box.
    QString shown;
    connect(m_box.get(), &SimulatedBox::byteReceived, this, [&] {
        if (m_box->exchangeCount() == 5)
            shown = percentText(m_run->upload.progressCount(), m_run->upload.progressTotal());
    });
    UPLOAD(configuration);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QCOMPARE(m_run->upload.progressTotal(), 39);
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
    QVERIFY(startBox());
    const Configuration configuration = filledConfiguration(items, 251);
    UPLOAD(configuration);

    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    const QByteArray upload = m_box->lastUpload();
    QCOMPARE(quint8(upload.at(4)), quint8(251));
    QCOMPARE(upload.mid(4), itemsOnTheWire(configuration));
    QCOMPARE(m_run->upload.progressTotal(), 36 + 251 * items);
    QCOMPARE(m_run->upload.progressCount(), m_run->upload.progressTotal());
}

void TestUpload::everyElementKindDecoded()
{
    QVERIFY(startBox());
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
    UPLOAD(configuration);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);

    const DecodedUpload decoded = decodeUpload(m_box->lastUpload());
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
    QVERIFY(startBox(options, BoxThread::Test));
    Configuration configuration;
    appendText(configuration.table.item(1), "ab");
    m_run->shortenReplyTimeoutAt(*m_box, bytesSent);
    UPLOAD(configuration);

    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->outcomes.first().kind, kind);
    QCOMPARE(m_run->outcomes.first().stage, stage);
    QCOMPARE(m_run->outcomes.first().item, item);
    // The port is closed by now, so nothing more can follow the unanswered byte.
    QVERIFY(isFree(m_box->devicePath()));
    QCOMPARE(m_box->received().size(), bytesSent);
}

void TestUpload::replyDelay_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("within the time-out") << 5 << kPatientReplyMs << Kind::Success;
    // The reply is due well after the time-out; from a box on the test's own event loop it cannot
    // be taken in before the time-out however long that loop stalls.
    QTest::newRow("after the time-out") << 200 << kShortReplyMs << Kind::NoSync;
}

void TestUpload::replyDelay()
{
    QFETCH(int, delayMs);
    QFETCH(int, timeoutMs);
    QFETCH(Kind, kind);
    SimulatorOptions options;
    options.replyDelay = std::chrono::milliseconds(delayMs);
    QVERIFY(startBox(options, BoxThread::Test));
    m_run->timings.replyTimeoutMs = timeoutMs;
    UPLOAD(Configuration{});
    QCOMPARE(m_run->outcomes.first().kind, kind);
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
    QString device;
    if (boxProcess) {
        m_process = std::make_unique<BoxProcess>(
            m_links->path(), kBoxPort,
            QStringList{QStringLiteral("--hang-up-at"), QString::number(hangUpAt)});
        device = m_process->devicePath();
    } else {
        SimulatorOptions options;
        options.hangUpAt = hangUpAt;
        QVERIFY(startBox(options));
        device = m_box->devicePath();
    }
    QVERIFY(!device.isEmpty());
    UPLOAD(filledConfiguration(1, 20));

    const UploadOutcome outcome = m_run->outcomes.first();
    QCOMPARE(outcome.kind, Kind::Error);
    QCOMPARE(outcome.stage, stage);
    QCOMPARE(outcome.failure->number, kLineLostNumber);
    QCOMPARE(portFailureText(*outcome.failure), lineLostText(device));
    QVERIFY(!m_run->upload.isRunning());
    QVERIFY(!m_run->upload.isPortOpen());
    // A hung-up line keeps failing; the upload reports it once and stops listening.
    QVERIFY(!m_run->ended.wait(200));
    QCOMPARE(m_run->outcomes.size(), 1);
}

void TestUpload::hungUpLine_data()
{
    QTest::addColumn<bool>("write");
    // The line goes between two passes of the event loop, so the write itself meets the hang-up.
    QTest::newRow("a write meets the hang-up") << true;
    // Nothing is read or written: the system's word of the hang-up alone ends the line.
    QTest::newRow("an idle line hangs up") << false;
}

void TestUpload::hungUpLine()
{
    QFETCH(bool, write);
    QVERIFY(startBox());
    SerialPort port;
    QList<Failure> errors;
    QObject::connect(&port, &SerialPort::failed,
                     [&errors](const Failure &error) { errors.append(error); });
    QSignalSpy failed(&port, &SerialPort::failed);
    QVERIFY(!port.open(m_box->devicePath()));
    m_box->hangUp();
    if (write) {
        port.write('A');
        QVERIFY(!port.isOpen());
    }
    QVERIFY(failed.wait(kFinishMs));
    QVERIFY(!port.isOpen());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().number, kLineLostNumber);
    QCOMPARE(portFailureText(errors.first()), lineLostText(m_box->devicePath()));
    QVERIFY(!failed.wait(200));
    QCOMPARE(errors.size(), 1);
}

// The simulator asked to leave after one upload still lets the last reply reach the program.
void TestUpload::simulatorLeavingAfterOneUpload()
{
    m_process = std::make_unique<BoxProcess>(m_links->path(), kBoxPort,
                                             QStringList{QStringLiteral("--once")});
    QVERIFY(!m_process->devicePath().isEmpty());
    UPLOAD(filledConfiguration(1, 20));
    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QVERIFY(!m_run->upload.isPortOpen());
}

// The program's own figures, which the window and the command line take unless handed others:
// each reply is awaited 500 ms, and the progress is refreshed every 500 ms.
void TestUpload::theProgramWaitsHalfASecond()
{
    QCOMPARE(defaultUploadTimings().replyTimeoutMs, 500);
    QCOMPARE(defaultUploadTimings().progressRefreshMs, 500);
}

void TestUpload::portHeldByAnotherOpener()
{
    QVERIFY(startBox());
    QSerialPort holder(m_box->devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    UPLOAD(Configuration{});

    QCOMPARE(m_run->outcomes.first().kind, Kind::PortBusy);
    QCOMPARE(m_run->outcomes.first().failure->number, 8005);
    QVERIFY(m_box->received().isEmpty());
}

void TestUpload::portThatDoesNotExist()
{
    QVERIFY(m_run->upload.start(kBoxPort, Configuration{}));
    // Reported from the event loop, never inside start().
    QVERIFY(m_run->outcomes.isEmpty());
    QVERIFY(m_run->waitForEnd());

    QCOMPARE(m_run->outcomes.first().kind, Kind::Error);
    QVERIFY(m_run->outcomes.first().failure->number != 8005);
    QVERIFY(m_run->outcomes.first().failure->number != 8012);
    QVERIFY(m_run->outcomes.first().failure->description.contains("COM5"));
}

// Bound to the device node it found, an upload never reaches the box its port's name is given to
// next, and reaches its own again once the name is back.
void TestUpload::boundToItsDeviceNode()
{
    QVERIFY(startBox());
    auto next = m_links->addBox(kBoxPort + 1);
    QVERIFY(next);
    const auto node = deviceNodeAt(m_box->devicePath());
    QVERIFY(node);
    m_run->upload.bindToNode(node);
    const QString link = m_box->linkPath();
    const auto pointAt = [&link](const QString &device) {
        return QFile::remove(link) && QFile::link(device, link);
    };
    QVERIFY(pointAt(next->devicePath()));
    UPLOAD(Configuration{});
    QCOMPARE(m_run->outcomes.first().kind, Kind::Error);
    QCOMPARE(m_run->outcomes.first().failure->number,
             kPortErrorBase + QSerialPort::DeviceNotFoundError);
    QVERIFY(next->received().isEmpty());

    QVERIFY(pointAt(m_box->devicePath()));
    m_run->outcomes.clear();
    UPLOAD(Configuration{});
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QVERIFY(next->received().isEmpty());
}

void TestUpload::unknownBaudRateSendsNothing()
{
    QVERIFY(startBox());
    Configuration configuration;
    configuration.baudRate = QStringLiteral("300");
    UPLOAD(configuration);

    QCOMPARE(m_run->outcomes.first().kind, Kind::Error);
    QVERIFY(portFailureText(*m_run->outcomes.first().failure).contains("Unknown baud rate: 300"));
    QVERIFY(m_box->received().isEmpty());
}

void TestUpload::staleInputDroppedOnOpen()
{
    SimulatorOptions options;
    options.answerSync = false;
    QVERIFY(startBox(options));
    // A sync reply left over from before the port was opened must not count as an answer.
    m_box->sendRaw("\x0a");
    m_run->timings.replyTimeoutMs = kShortReplyMs;
    UPLOAD(Configuration{});
    QCOMPARE(m_run->outcomes.first().kind, Kind::NoSync);
}

void TestUpload::secondStartRefused()
{
    QVERIFY(startBox());
    QVERIFY(m_run->upload.start(kBoxPort, Configuration{}));
    QVERIFY(m_run->upload.isRunning());
    QVERIFY(!m_run->upload.start(kBoxPort, filledConfiguration(1, 5)));
    QVERIFY(m_run->waitForEnd());
    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QCOMPARE(m_box->lastUpload().size(), 4 + kItemCount);
    // Once it has ended, the next upload starts.
    QVERIFY(m_run->upload.start(kBoxPort, Configuration{}));
    m_run->upload.abort();
}

void TestUpload::abortClosesThePort()
{
    QVERIFY(startBox({}, BoxThread::Test));
    connect(m_box.get(), &SimulatedBox::byteReceived, &m_run->upload, [&] {
        if (m_box->exchangeCount() == 10)
            m_run->upload.abort();
    });
    QVERIFY(m_run->upload.start(kBoxPort, filledConfiguration(2, 100)));
    QVERIFY(m_run->waitForEnd());

    QCOMPARE(m_run->outcomes.size(), 1);
    QCOMPARE(m_run->outcomes.first().kind, Kind::Aborted);
    QVERIFY(isFree(m_box->devicePath()));
    QCOMPARE(m_box->received().size(), 10);
}

void TestUpload::snapshotTakenAtStart()
{
    QVERIFY(startBox());
    Configuration configuration;
    appendText(configuration.table.item(1), "old");
    QVERIFY(m_run->upload.start(kBoxPort, configuration));
    configuration.table.item(1).clear();
    appendText(configuration.table.item(1), "new!");
    configuration.baudRate = QStringLiteral("1200");
    QVERIFY(m_run->waitForEnd());

    QCOMPARE(m_run->outcomes.first().kind, Kind::Success);
    QCOMPARE(m_box->lastUpload().mid(1, 2), QByteArray("\x80\x25"));
    QCOMPARE(m_box->lastUpload().mid(4, 4), QByteArray("\x03old"));
    QCOMPARE(m_run->upload.progressTotal(), 39);
}

QTEST_GUILESS_MAIN(TestUpload)
#include "test_upload.moc"

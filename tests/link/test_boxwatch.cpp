// The watch between boxes against a simulated box on a pseudo-terminal, with short time-outs.
#include "link/boxwatch.h"
#include "link/upload.h"
#include "support/linkfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace qx40;
using namespace qx40::test;

namespace {

constexpr int kComPort = 4;
// Generous: a loaded machine, never a measure of speed.
constexpr int kLimitMs = 60000;

UploadTimings shortTimings()
{
    UploadTimings timings;
    timings.replyTimeoutMs = 40;
    timings.boxGoneSilenceMs = 120;
    timings.boxWatchChecks = 5;
    return timings;
}

} // namespace

class TestBoxWatch : public QObject
{
    Q_OBJECT

private slots:
    void aBoxThatLeavesIsGone_data();
    void aBoxThatLeavesIsGone();
    void aBoxThatStaysIsNeverProgrammedAgain();
    void aPulledAdapterIsGone();
};

void TestBoxWatch::aBoxThatLeavesIsGone_data()
{
    QTest::addColumn<int>("staysMs");
    QTest::newRow("taken away at once") << 0;
    QTest::newRow("taken away after a while") << 200;
}

// Checks start a reply time-out after the last acknowledgement, come no more often than once per
// time-out, and the box counts as gone only after the line has been silent for the set time.
void TestBoxWatch::aBoxThatLeavesIsGone()
{
    QFETCH(int, staysMs);
    const UploadTimings timings = shortTimings();
    LinkFolder links;
    SimulatorOptions options;
    options.staysFor = std::chrono::milliseconds(staysMs);
    options.awayFor = std::chrono::milliseconds(60000);
    auto box = links.addBox(kComPort, options);
    QVERIFY(box);
    Upload upload(timings);
    QSignalSpy finished(&upload, &Upload::finished);
    QVERIFY(upload.start(kComPort, Configuration{}));
    QVERIFY(finished.wait(kLimitMs));
    QCOMPARE(finished.first().first().value<UploadOutcome>().kind, UploadOutcome::Kind::Success);

    QElapsedTimer clock;
    QList<qint64> checksAt;
    connect(box.get(), &BoxSimulator::byteReceived, this, [&] { checksAt << clock.elapsed(); });
    BoxWatch watch(timings);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    clock.start();
    watch.start(box->devicePath());
    QVERIFY(gone.wait(kLimitMs));
    const qint64 goneAt = clock.elapsed();

    QVERIFY(!checksAt.isEmpty());
    QVERIFY2(checksAt.first() >= timings.replyTimeoutMs - 1,
             qPrintable(QString::number(checksAt.first())));
    for (qsizetype i = 1; i < checksAt.size(); ++i)
        QVERIFY(checksAt.at(i) - checksAt.at(i - 1) >= timings.replyTimeoutMs - 1);
    QVERIFY(goneAt >= timings.boxGoneSilenceMs);
    QVERIFY(!watch.isRunning());
    QVERIFY(isFree(box->devicePath()));
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
}

// A box left on the line answers every check; the watch stops long before those answers could
// add up to an upload.
void TestBoxWatch::aBoxThatStaysIsNeverProgrammedAgain()
{
    const UploadTimings timings = shortTimings();
    LinkFolder links;
    auto box = links.addBox(kComPort);
    QVERIFY(box);
    BoxWatch watch(timings);
    QSignalSpy stayed(&watch, &BoxWatch::stayed);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    watch.start(box->devicePath());
    QVERIFY(stayed.wait(kLimitMs));
    QCOMPARE(gone.count(), 0);
    QCOMPARE(box->received().size(), timings.boxWatchChecks);
    QCOMPARE(box->uploadsPerBox(), QList<int>{0});
    QVERIFY(isFree(box->devicePath()));
}

void TestBoxWatch::aPulledAdapterIsGone()
{
    UploadTimings timings = shortTimings();
    // Only the lost line can end this watch.
    timings.boxGoneSilenceMs = 10 * kLimitMs;
    timings.boxWatchChecks = 1000000;
    LinkFolder links;
    auto box = links.addBox(kComPort);
    QVERIFY(box);
    const QString device = box->devicePath();
    BoxWatch watch(timings);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    QSignalSpy received(box.get(), &BoxSimulator::byteReceived);
    watch.start(device);
    QVERIFY(received.wait(kLimitMs));
    // Pulled while the watch holds the port.
    box->hangUp();
    QVERIFY(gone.wait(kLimitMs));
    QVERIFY(!watch.isRunning());
}

QTEST_GUILESS_MAIN(TestBoxWatch)
#include "test_boxwatch.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The watch between boxes against a simulated box on a pseudo-terminal, with short time-outs.
#include "link/boxwatch.h"
#include "link/upload.h"
#include "support/linkfixture.h"
#include "texts/porttexts.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace qx40;
using namespace qx40::test;

namespace {

constexpr int kComPort = 4;
// Generous: a loaded machine, never a measure of speed.
constexpr int kLimitMs = 60000;
// No machine is this slow to answer, so a slow machine cannot turn a success into a failure.
constexpr int kPatientReplyMs = 30000;
// For checks that must count as answered: the box answers at once from its own thread, but a
// loaded machine may hold that thread, or the line between, for tens of milliseconds.
constexpr int kCheckAnsweredMs = 500;

UploadTimings shortTimings()
{
    UploadTimings timings;
    timings.replyTimeoutMs = 40;
    timings.boxGoneSilenceMs = 120;
    timings.boxWatchChecks = 5;
    return timings;
}

// Uploads an empty configuration to the box on kComPort; how the upload ended. Replies are
// awaited patiently, as the upload is not what is watched, but for the byte numbered
// unansweredAt (from 1, the sync byte), which the box leaves unanswered.
UploadOutcome::Kind uploadOnce(int unansweredAt = 0)
{
    UploadTimings timings;
    timings.replyTimeoutMs = kPatientReplyMs;
    Upload upload(timings);
    QObject::connect(&upload, &Upload::byteSent, [&] {
        if (upload.bytesSent() == unansweredAt)
            timings.replyTimeoutMs = shortTimings().replyTimeoutMs;
    });
    QSignalSpy finished(&upload, &Upload::finished);
    if (!upload.start(kComPort, Configuration{}) || !finished.wait(kLimitMs))
        return UploadOutcome::Kind::Aborted;
    return finished.first().first().value<UploadOutcome>().kind;
}

} // namespace

class TestBoxWatch : public QObject
{
    Q_OBJECT

private slots:
    void aBoxThatLeavesIsGone_data();
    void aBoxThatLeavesIsGone();
    void aBoxThatStaysIsNeverProgrammedAgain();
    void aBoxThatMissesACheckHasNotGone_data();
    void aBoxThatMissesACheckHasNotGone();
    void aPortHeldByAnotherProgramIsWaitedFor();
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
    QCOMPARE(uploadOnce(), UploadOutcome::Kind::Success);

    QElapsedTimer clock;
    QList<qint64> checksAt;
    connect(box.get(), &SimulatedBox::byteReceived, this, [&] { checksAt << clock.elapsed(); });
    BoxWatch watch(timings);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    clock.start();
    watch.start(box->devicePath());
    QVERIFY(gone.wait(kLimitMs));
    const qint64 goneAt = clock.elapsed();

    QVERIFY(!checksAt.isEmpty());
    QVERIFY2(checksAt.first() >= timings.replyTimeoutMs - 1,
             qPrintable(QString::number(checksAt.first())));
    // Counted, not spaced: a loaded machine may deliver two checks to the box in one read.
    QVERIFY2(checksAt.size() <= goneAt / timings.replyTimeoutMs + 1,
             qPrintable(QStringLiteral("%1 checks in %2 ms").arg(checksAt.size()).arg(goneAt)));
    QVERIFY(goneAt >= timings.boxGoneSilenceMs);
    QVERIFY(goneAt >= qint64(timings.boxGoneMissedChecks) * timings.replyTimeoutMs);
    QVERIFY(!watch.isRunning());
    QVERIFY(isFree(box->devicePath()));
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
}

// A box left on the line answers every check; the watch stops long before those answers could
// add up to an upload.
void TestBoxWatch::aBoxThatStaysIsNeverProgrammedAgain()
{
    UploadTimings timings = shortTimings();
    // Every check is counted, so each must be answered in time whatever the machine's load.
    timings.replyTimeoutMs = 4 * kCheckAnsweredMs;
    timings.boxWatchChecks = 2;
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

void TestBoxWatch::aBoxThatMissesACheckHasNotGone_data()
{
    QTest::addColumn<int>("stopAnsweringAt");
    QTest::addColumn<int>("loseReplyAfterUpload");
    QTest::addColumn<int>("outcome");
    QTest::newRow("programmed, one check's reply lost on the line")
        << 0 << 5 << int(UploadOutcome::Kind::Success);
    // After its failure such a box answers the sync byte of every other check.
    QTest::newRow("failed after answering the sync byte")
        << 2 << 0 << int(UploadOutcome::Kind::Unacknowledged);
}

// A box that leaves an answer out, but answers again, is the same box: it must never count as
// gone, even where a single missed check makes as long a silence as going would.
void TestBoxWatch::aBoxThatMissesACheckHasNotGone()
{
    QFETCH(int, stopAnsweringAt);
    QFETCH(int, loseReplyAfterUpload);
    QFETCH(int, outcome);
    UploadTimings timings = shortTimings();
    timings.replyTimeoutMs = kCheckAnsweredMs;
    timings.boxGoneSilenceMs = timings.replyTimeoutMs;
    timings.boxWatchChecks = 6;
    LinkFolder links;
    SimulatorOptions options;
    options.stopAnsweringAt = stopAnsweringAt;
    options.loseReplyAfterUpload = loseReplyAfterUpload;
    auto box = links.addBox(kComPort, options);
    QVERIFY(box);
    QCOMPARE(int(uploadOnce(stopAnsweringAt)), outcome);
    const qsizetype sentByUpload = box->received().size();

    BoxWatch watch(timings);
    QSignalSpy stayed(&watch, &BoxWatch::stayed);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    watch.start(box->devicePath());
    QVERIFY(stayed.wait(kLimitMs));
    QCOMPARE(gone.count(), 0);
    // Unanswered checks came between the answered ones.
    QVERIFY(box->received().size() - sentByUpload > timings.boxWatchChecks);
}

// Another program opening the port for a moment between boxes (a look at the port list) is
// neither the box going nor a failure: the watch waits for the port and goes on.
void TestBoxWatch::aPortHeldByAnotherProgramIsWaitedFor()
{
    UploadTimings timings = shortTimings();
    timings.boxWatchChecks = 3;
    // Only the port held and freed is watched here; a check answered late must not end it.
    timings.boxGoneSilenceMs = 10 * kLimitMs;
    LinkFolder links;
    auto box = links.addBox(kComPort);
    QVERIFY(box);
    auto holder = std::make_unique<SerialPort>();
    QVERIFY(!holder->open(box->devicePath()));
    BoxWatch watch(timings);
    QSignalSpy held(&watch, &BoxWatch::held);
    QSignalSpy failed(&watch, &BoxWatch::failed);
    QSignalSpy gone(&watch, &BoxWatch::gone);
    QSignalSpy stayed(&watch, &BoxWatch::stayed);
    watch.start(box->devicePath());
    QVERIFY(held.wait(kLimitMs));
    const QString reason = refusalText(held.first().first().value<PortRefusal>());
    QVERIFY2(reason.contains("held by another program"), qPrintable(reason));
    holder.reset();
    QVERIFY(stayed.wait(kLimitMs));
    QCOMPARE(held.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(gone.count(), 0);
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
    QSignalSpy received(box.get(), &SimulatedBox::byteReceived);
    watch.start(device);
    QVERIFY(received.wait(kLimitMs));
    // Pulled while the watch holds the port.
    box->hangUp();
    QVERIFY(gone.wait(kLimitMs));
    QVERIFY(!watch.isRunning());
}

QTEST_GUILESS_MAIN(TestBoxWatch)
#include "test_boxwatch.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The acknowledged exchange, driven byte by byte without a port or a clock.
#include "link/exchange.h"

#include <QTest>

using namespace qx40;

namespace {

// Wire values restated: a test that imported them could not catch a change.
constexpr char kAck = 9;
// Both acknowledgements are shown by the tests: sendByte waits for kAck and ignores kStringAck,
// while sendString and these waits expect kStringAck.
constexpr char kStringAck = 6;

// Counts each signal the Exchange emits, so a test can check writes, completions and timer use
// without a port or a clock.
struct Harness
{
    Exchange exchange;
    QByteArray writes;
    int done = 0;
    // What each done() said.
    QList<bool> results;
    int timerStarts = 0;
    int timerStops = 0;

    Harness()
    {
        QObject::connect(&exchange, &Exchange::writeRequested,
                         [this](char byte) { writes.append(byte); });
        QObject::connect(&exchange, &Exchange::done, [this](bool acknowledged) {
            ++done;
            results.append(acknowledged);
        });
        QObject::connect(&exchange, &Exchange::waitStarted, [this] { ++timerStarts; });
        QObject::connect(&exchange, &Exchange::waitEnded, [this] { ++timerStops; });
    }
    // Stands in for bytes read from the port.
    void feed(const QByteArray &bytes) { exchange.received(bytes); }
};

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    void waitEndsAtFirstExpectedByte_data();
    void waitEndsAtFirstExpectedByte();
    void otherBytesAreDroppedUntilTimeout();
    void byteWaitingAtStartSucceedsOnlyAtTimeout();
    void strayByteWaitingAtStartFails();
    void sendByteZero();
    void stringStopsAtUnacknowledgedByte();
    void emptyStringSendsNothing_data();
    void emptyStringSendsNothing();
    void burstOfRepliesIsReadOneAtATime();
};

void TestExchange::waitEndsAtFirstExpectedByte_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("leftUnread");
    QTest::newRow("at once") << QByteArray("\x06") << QByteArray();
    QTest::newRow("after 5, 5") << QByteArray("\x05\x05\x06") << QByteArray();
    // The explicit length keeps the QByteArray from depending on how the literal ends.
    QTest::newRow("rest stays unread") << QByteArray("\x06\x07", 2) << QByteArray("\x07");
}

void TestExchange::waitEndsAtFirstExpectedByte()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, leftUnread);
    Harness h;
    h.exchange.waitForReply(kStringAck);
    QCOMPARE(h.timerStarts, 1);
    QCOMPARE(h.done, 0);
    h.feed(input);
    QCOMPARE(h.done, 1);
    QCOMPARE(h.timerStops, 1);
    // replyStatus is 1 after an acknowledged wait and 0 after a timed-out one.
    QCOMPARE(h.exchange.replyStatus(), 1);
    QCOMPARE(h.results, QList<bool>{true});
    QVERIFY(!h.exchange.isWaiting());

    // What was left unread is what the next wait's opening read takes.
    h.exchange.waitForReply(0x07);
    h.exchange.replyTimedOut();
    // The new wait's opening read takes any byte left over; that byte only counts when the
    // time-out ends the wait, so the status is 1 exactly when 0x07 was left over.
    QCOMPARE(h.exchange.replyStatus(), leftUnread.isEmpty() ? 0 : 1);
}

void TestExchange::otherBytesAreDroppedUntilTimeout()
{
    Harness h;
    h.exchange.waitForReply(kStringAck);
    h.feed(QByteArray(1, kAck));
    QCOMPARE(h.done, 0);
    QVERIFY(h.exchange.isWaiting());
    h.exchange.replyTimedOut();
    QCOMPARE(h.done, 1);
    QCOMPARE(h.exchange.replyStatus(), 0);
    QCOMPARE(h.results, QList<bool>{false});
    // A late tick after the wait ended changes nothing.
    h.exchange.replyTimedOut();
    // A second time-out after the wait has already ended must not emit done again.
    QCOMPARE(h.done, 1);
}

void TestExchange::byteWaitingAtStartSucceedsOnlyAtTimeout()
{
    Harness h;
    // The byte is already waiting when sendByte starts. Its opening read accepts the byte but
    // keeps waiting until the time-out, which then reports success and one unit of progress.
    h.feed(QByteArray(1, kAck));
    h.exchange.sendByte(0x41);
    QCOMPARE(h.done, 0);
    QVERIFY(h.exchange.isWaiting());
    h.exchange.replyTimedOut();
    QCOMPARE(h.done, 1);
    QCOMPARE(h.exchange.replyStatus(), 1);
    QCOMPARE(h.exchange.progressCount(), 1);
}

void TestExchange::strayByteWaitingAtStartFails()
{
    Harness h;
    h.feed("\x05");
    // A waiting byte that is not kAck makes the wait fail at time-out with no progress.
    h.exchange.sendByte(0x41);
    h.exchange.replyTimedOut();
    QCOMPARE(h.exchange.replyStatus(), 0);
    QCOMPARE(h.exchange.progressCount(), 0);
}

void TestExchange::sendByteZero()
{
    Harness h;
    h.exchange.sendByte(0);
    // Byte zero is written as a real byte. The first reply (kStringAck) is ignored and only kAck
    // ends the wait.
    QCOMPARE(h.writes, QByteArray(1, '\0'));
    h.feed(QByteArray(1, kStringAck));
    QCOMPARE(h.done, 0);
    h.feed(QByteArray(1, kAck));
    QCOMPARE(h.done, 1);
    QCOMPARE(h.exchange.replyStatus(), 1);
    QCOMPARE(h.exchange.progressCount(), 1);
}

void TestExchange::stringStopsAtUnacknowledgedByte()
{
    Harness h;
    // Only one character goes out at a time; the next is written only after the previous one is
    // acknowledged. At the time-out "c" is never written, and the progress count of 1 is the one
    // acknowledged character.
    h.exchange.sendString("abc");
    QCOMPARE(h.writes, QByteArray("a"));
    h.feed(QByteArray(1, kStringAck));
    QCOMPARE(h.writes, QByteArray("ab"));
    h.exchange.replyTimedOut();
    QCOMPARE(h.writes, QByteArray("ab"));
    QCOMPARE(h.done, 1);
    QCOMPARE(h.exchange.replyStatus(), 0);
    QCOMPARE(h.exchange.progressCount(), 1);
}

void TestExchange::emptyStringSendsNothing_data()
{
    QTest::addColumn<bool>("previousWaitSucceeded");
    QTest::newRow("after a success") << true;
    QTest::newRow("after a failure") << false;
}

void TestExchange::emptyStringSendsNothing()
{
    QFETCH(bool, previousWaitSucceeded);
    Harness h;
    h.exchange.sendByte(1);
    if (previousWaitSucceeded)
        h.feed(QByteArray(1, kAck));
    else
        h.exchange.replyTimedOut();
    const int progress = h.exchange.progressCount();
    h.writes.clear();

    // An empty string emits done at once, without writing or starting a timer, and repeats the
    // previous wait's result and status; done reaches 2 because sendByte's wait gave the first.
    h.exchange.sendString(QByteArray());
    QCOMPARE(h.done, 2);
    QVERIFY(h.writes.isEmpty());
    QCOMPARE(h.timerStarts, 1);
    QCOMPARE(h.exchange.replyStatus(), previousWaitSucceeded ? 1 : 0);
    QCOMPARE(h.results, QList<bool>(2, previousWaitSucceeded));
    QCOMPARE(h.exchange.progressCount(), progress);
}

void TestExchange::burstOfRepliesIsReadOneAtATime()
{
    // Three acknowledgements arrive together: the first ends the wait for x; the opening read
    // of y's wait takes the second without ending it; the third ends it.
    Harness h;
    h.exchange.sendString("xyz");
    h.feed(QByteArray(3, kStringAck));
    QCOMPARE(h.writes, QByteArray("xyz"));
    // Progress counts x and y; z has been written and its wait is still open.
    QCOMPARE(h.exchange.progressCount(), 2);
    QVERIFY(h.exchange.isWaiting());
    QCOMPARE(h.done, 0);
}

QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"

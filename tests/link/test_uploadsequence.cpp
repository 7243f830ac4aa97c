// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The order of an upload and its outcomes, driven without a port; and the progress figures.
#include "link/progress.h"
#include "link/uploadsequence.h"
#include "model/elements.h"
#include "support/configurations.h"
#include "texts/percenttext.h"

#include <QTest>

using namespace qx40;

using Kind = UploadOutcome::Kind;
using Stage = UploadOutcome::Stage;
// Registers both enums with Qt's meta-type system so that failureAtEachStage_data can use them as
// column types and QFETCH can read them back.
Q_DECLARE_METATYPE(UploadOutcome::Kind)
Q_DECLARE_METATYPE(UploadOutcome::Stage)

namespace {

// Each upload test starts from a default-constructed configuration with the CTS startup condition
// and text only in item 1, so every other item sends a single zero length byte.
Configuration configurationWith(const QByteArray &firstItem)
{
    Configuration configuration;
    // CtsAssertion goes out as startup byte 0, the fourth write that emptyConfigurationOrder
    // expects.
    configuration.startup = StartupCondition::CtsAssertion;
    fixtures::appendText(configuration.table.item(1), firstItem);
    return configuration;
}

// What the box answers, exchange by exchange, for strings of these lengths: 10 to the sync,
// 9 to the three header bytes and to each length, 6 to each string byte.
QByteArray boxReplies(const QList<int> &lengths)
{
    // 0x0a answers the sync byte, and the three 9s acknowledge baud low, baud high and startup in
    // that order; the loop adds one reply per length and string byte, so lengths needs one entry
    // per item for the upload to reach its end.
    QByteArray replies("\x0a\x09\x09\x09");
    for (const int length : lengths)
        replies += QByteArray(1, 9) + QByteArray(length, 6);
    return replies;
}

// Index 0 is item 1, so lengths[32] belongs to item 33.
QList<int> lengthsWithFirst(int first)
{
    QList<int> lengths(kItemCount, 0);
    lengths[0] = first;
    return lengths;
}

// Records everything the sequence emits: every requested byte in writes, every finished outcome,
// and how many times the sync signal came.
struct Harness
{
    UploadSequence sequence;
    QByteArray writes;
    QList<UploadOutcome> outcomes;
    int synchronised = 0;

    Harness()
    {
        QObject::connect(&sequence, &UploadSequence::writeRequested,
                         [this](char byte) { writes.append(byte); });
        QObject::connect(&sequence, &UploadSequence::finished,
                         [this](const UploadOutcome &outcome) { outcomes.append(outcome); });
        QObject::connect(&sequence, &UploadSequence::synchronised, [this] { ++synchronised; });
    }
    // Answers the next count exchanges, one reply after each write.
    void answer(const QByteArray &replies)
    {
        // Each reply goes in as its own one-byte chunk, so each one completes one exchange and
        // triggers its next write before the following reply arrives.
        for (const char reply : replies)
            sequence.received(QByteArray(1, reply));
    }
};

} // namespace

class TestUploadSequence : public QObject
{
    Q_OBJECT

private slots:
    void emptyConfigurationOrder();
    void itemBytesFollowTheirLength();
    void holdAfterSync_data();
    void holdAfterSync();
    void failureAtEachStage_data();
    void failureAtEachStage();
    void progressTotal_data();
    void progressTotal();
    void percent_data();
    void percent();
};

void TestUploadSequence::emptyConfigurationOrder()
{
    Harness h;
    h.sequence.start(configurationWith({}));
    // Start sends only the sync byte and then waits for its answer.
    QCOMPARE(h.writes, QByteArray("\xaa"));
    h.answer(boxReplies(lengthsWithFirst(0)));
    // Sync, baud low 0x80, baud high 0x25 and startup 0, then one zero length per item; the
    // explicit size 4 keeps the trailing zero, which would otherwise end the literal.
    QCOMPARE(h.writes, QByteArray("\xaa\x80\x25\x00", 4) + QByteArray(kItemCount, '\0'));
    QCOMPARE(h.synchronised, 1);
    QCOMPARE(h.outcomes.size(), 1);
    QCOMPARE(h.outcomes.first().kind, Kind::Success);
    // Progress counts acknowledged bytes after the sync: 3 header bytes plus 33 lengths make 36.
    QCOMPARE(h.sequence.progressCount(), 36);
}

void TestUploadSequence::itemBytesFollowTheirLength()
{
    Harness h;
    Configuration configuration = configurationWith("abc");
    configuration.startup = StartupCondition::PowerOn;
    configuration.baudRate = QStringLiteral("57600");
    // A wait of code 8 is two bytes, 0x1B 0x08, which is why lengths[32] is set to 2 below.
    appendElement(configuration.table.item(33), waitElement(8));
    h.sequence.start(configuration);
    QList<int> lengths = lengthsWithFirst(3);
    lengths[32] = 2;
    h.answer(boxReplies(lengths));
    // "\x03" and "abc" are split because a hex escape would swallow a, b and c as hex digits; the
    // size 8 keeps the 0x00 low byte of 57600. After item 1 come 31 empty lengths, then item 33's
    // length 2 and its wait bytes.
    const QByteArray expected = QByteArray("\xaa\x00\xe1\x01\x03"
                                           "abc",
                                           8) +
                                QByteArray(31, '\0') + QByteArray("\x02\x1b\x08");
    QCOMPARE(h.writes, expected);
    QCOMPARE(h.outcomes.size(), 1);
    QCOMPARE(h.outcomes.first().kind, Kind::Success);
    // 3 header bytes, 33 lengths, 3 bytes of item 1 and 2 bytes of item 33 make 41.
    QCOMPARE(h.sequence.progressCount(), 36 + 5);
}

void TestUploadSequence::holdAfterSync_data()
{
    QTest::addColumn<bool>("resumeInHandler");
    QTest::newRow("resumed later") << false;
    QTest::newRow("resumed by the signal's handler") << true;
}

// Held after the sync answer, nothing more goes out until resumed, and resuming twice sends no
// byte twice.
void TestUploadSequence::holdAfterSync()
{
    QFETCH(bool, resumeInHandler);
    Harness h;
    // With the hold on, the sequence stops after the sync answer until resumeAfterSync is called.
    h.sequence.setHoldAfterSync(true);
    QByteArray writesAtSync;
    // Snapshots the writes when the signal fires; resuming inside the handler sends the baud low
    // byte before start's answer loop returns.
    QObject::connect(&h.sequence, &UploadSequence::synchronised, [&] {
        writesAtSync = h.writes;
        if (resumeInHandler)
            h.sequence.resumeAfterSync();
    });
    h.sequence.start(configurationWith({}));
    h.answer("\x0a");
    QCOMPARE(writesAtSync, QByteArray("\xaa"));
    // Held and not yet resumed, the sync answer triggers no write.
    QCOMPARE(h.writes, resumeInHandler ? QByteArray("\xaa\x80") : QByteArray("\xaa"));
    h.sequence.resumeAfterSync();
    // The second resume finds nothing held, so 0x80 is written only once.
    h.sequence.resumeAfterSync();
    QCOMPARE(h.writes, QByteArray("\xaa\x80"));
    // mid(1) drops the sync answer, which was already given above.
    h.answer(boxReplies(lengthsWithFirst(0)).mid(1));
    QCOMPARE(h.writes, QByteArray("\xaa\x80\x25\x00", 4) + QByteArray(kItemCount, '\0'));
    QCOMPARE(h.outcomes.size(), 1);
    QCOMPARE(h.outcomes.first().kind, Kind::Success);
}

void TestUploadSequence::failureAtEachStage_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("progress");
    // answered is how many replies arrive before the timeout, and the write left unanswered
    // decides the stage; with 4 replies, sync, both baud bytes and startup are acknowledged,
    // progress is 3, and item 1's length is the one left hanging.
    QTest::newRow("sync") << 0 << Kind::NoSync << Stage::Sync << 0 << 0;
    QTest::newRow("baud low") << 1 << Kind::Unacknowledged << Stage::BaudRate << 0 << 0;
    QTest::newRow("baud high") << 2 << Kind::Unacknowledged << Stage::BaudRate << 0 << 1;
    QTest::newRow("startup") << 3 << Kind::Unacknowledged << Stage::Startup << 0 << 2;
    QTest::newRow("length 1") << 4 << Kind::Unacknowledged << Stage::Length << 1 << 3;
    QTest::newRow("string 1, first byte") << 5 << Kind::Unacknowledged << Stage::String << 1 << 4;
    QTest::newRow("string 1, last byte") << 6 << Kind::Unacknowledged << Stage::String << 1 << 5;
    QTest::newRow("length 2") << 7 << Kind::Unacknowledged << Stage::Length << 2 << 6;
}

void TestUploadSequence::failureAtEachStage()
{
    QFETCH(int, answered);
    QFETCH(Kind, kind);
    QFETCH(Stage, stage);
    QFETCH(int, item);
    QFETCH(int, progress);
    Harness h;
    h.sequence.start(configurationWith("ab"));
    // left(answered) cuts the reply stream, so the last write stays unanswered until replyTimedOut
    // ends the run.
    h.answer(boxReplies(lengthsWithFirst(2)).left(answered));
    QCOMPARE(h.outcomes.size(), 0);
    h.sequence.replyTimedOut();

    QCOMPARE(h.outcomes.size(), 1);
    QCOMPARE(h.outcomes.first().kind, kind);
    QCOMPARE(h.outcomes.first().stage, stage);
    QCOMPARE(h.outcomes.first().item, item);
    QCOMPARE(h.sequence.progressCount(), progress);
    // The sync signal fires once the sync byte is answered, whatever fails after it.
    QCOMPARE(h.synchronised, answered > 0 ? 1 : 0);
    // Nothing more goes out after the byte that went unanswered.
    QCOMPARE(h.writes.size(), answered + 1);
    QVERIFY(!h.sequence.isRunning());
}

void TestUploadSequence::progressTotal_data()
{
    QTest::addColumn<QByteArray>("firstItem");
    QTest::addColumn<int>("total");
    // 3 header bytes plus 33 lengths make 36; three bytes in item 1 add 3.
    QTest::newRow("empty") << QByteArray() << 36;
    QTest::newRow("three bytes") << QByteArray("abc") << 39;
}

void TestUploadSequence::progressTotal()
{
    QFETCH(QByteArray, firstItem);
    QFETCH(int, total);
    QCOMPARE(progressTotalFor(configurationWith(firstItem)), total);
}

void TestUploadSequence::percent_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 36 << "0";
    // 1/36 is 2.777..., rounded to two decimals.
    QTest::newRow("one of 36") << 1 << 36 << "2.78";
    QTest::newRow("half") << 18 << 36 << "50";
    QTest::newRow("all") << 36 << 36 << "100";
    QTest::newRow("after startup byte") << 3 << 39 << "7.69";
    QTest::newRow("one trailing zero dropped") << 1 << 40 << "2.5";
    // 1/32 = 3.125 and 3/32 = 9.375 are exact in binary, so these are true ties, and each rounds
    // to the even last digit.
    QTest::newRow("tie to even, down") << 1 << 32 << "3.12";
    QTest::newRow("tie to even, up") << 3 << 32 << "9.38";
    QTest::newRow("rounds up") << 2 << 3 << "66.67";
    // 8319 = 36 + 33 × 251, with every item at its 251-byte most (249 characters and a wait, as in
    // test_model's fullItem); one byte short still shows 99.99 rather than 100.
    QTest::newRow("largest upload") << 8318 << 8319 << "99.99";
}

void TestUploadSequence::percent()
{
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(QString, text);
    // The separator is a point whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(percentText(count, total), text);
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestUploadSequence)
#include "test_uploadsequence.moc"

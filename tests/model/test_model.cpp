// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/actiontable.h"
#include "model/configuration.h"
#include "model/editing.h"
#include "model/elements.h"
#include "support/configurations.h"

#include <QTest>

using namespace qx40;

using fixtures::itemWithCharacters;

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void initialisedTableIsEmpty();
    void elementBytesAndTokens_data();
    void elementBytesAndTokens();
    void displayTextJoinsTokensOnly();
    void removeLastElementTakesWholeWait();
    void removeFromEmptyItem();
    void fullItem();
    void textChange_data();
    void textChange();
    void capacity_data();
    void capacity();
    void keys_data();
    void keys();
    void hexEntries_data();
    void hexEntries();
    void baudRates_data();
    void baudRates();
    void assignChecksCounts_data();
    void assignChecksCounts();
};

void TestModel::names_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    // Odd items are falling edges and even items rising edges of input (n + 1) / 2, so item 19 is
    // input 10 falling; item 33 is the startup string.
    QTest::newRow("1") << 1 << "Input 1 - falling edge";
    // The double space is part of the name and makes it as long as the falling-edge text, twelve
    // characters after the dash.
    QTest::newRow("2") << 2 << "Input 1 - rising  edge";
    QTest::newRow("19") << 19 << "Input 10 - falling edge";
    QTest::newRow("32") << 32 << "Input 16 - rising  edge";
    QTest::newRow("33") << 33 << "Startup String";
}

void TestModel::names()
{
    QFETCH(int, item);
    QFETCH(QString, name);
    // A freshly constructed table already carries the names without calling initialise.
    ActionTable table;
    QCOMPARE(table.item(item).name, name);
    // itemNames is indexed from 0, while table.item counts from 1.
    QCOMPARE(itemNames().at(item - 1), name);
}

void TestModel::initialisedTableIsEmpty()
{
    ActionTable table;
    // Gives item 5 an element and a wrong name, so initialise has to undo both.
    appendElement(table.item(5), characterElement('x'));
    table.item(5).name = "changed";
    table.initialise();
    // Every item from 1 to kItemCount must come back with no elements and its first free slot at
    // 1.
    for (int n = 1; n <= kItemCount; ++n) {
        const ActionItem &item = table.item(n);
        QCOMPARE(item.nextElement, 1);
        QCOMPARE(item.stringLength, 0);
        QCOMPARE(item.displayLength, 0);
        QVERIFY(composeDisplayText(item).isEmpty());
        QVERIFY(item.elementBytes[0].isEmpty());
    }
    // initialise restores the names too: 5 is odd, so item 5 is input (5 + 1) / 2 = 3, falling
    // edge.
    QCOMPARE(table.item(5).name, QString("Input 3 - falling edge"));
}

void TestModel::elementBytesAndTokens_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("token");
    // kind: 0 character, 1 hex, 2 carriage return, 3 wait (argument is the code)
    QTest::newRow("character") << 0 << QByteArray("A") << QByteArray("A") << QByteArray("A");
    // Hex tokens keep the entry as typed, so D and 0D give the same byte but different tokens.
    QTest::newRow("hex 0D") << 1 << QByteArray("0D") << QByteArray("\x0d")
                            << QByteArray(" '&h0D' ");
    QTest::newRow("hex D") << 1 << QByteArray("D") << QByteArray("\x0d") << QByteArray(" '&hD' ");
    // The zero byte needs an explicit size, since a literal would end at it.
    QTest::newRow("hex 00") << 1 << QByteArray("00") << QByteArray(1, '\0')
                            << QByteArray(" '&h00' ");
    QTest::newRow("hex FF") << 1 << QByteArray("FF") << QByteArray("\xff")
                            << QByteArray(" '&hFF' ");
    // A hex 1B comes out as two bytes, 0x1B 0xFF, while a wait is 0x1B followed by its code;
    // leading zeros in the entry give the same result.
    QTest::newRow("hex 1B escaped")
        << 1 << QByteArray("1B") << QByteArray("\x1b\xff") << QByteArray(" '&h1B' ");
    QTest::newRow("hex 01B escaped too")
        << 1 << QByteArray("01B") << QByteArray("\x1b\xff") << QByteArray(" '&h01B' ");
    QTest::newRow("CR") << 2 << QByteArray() << QByteArray("\r") << QByteArray(" '<CR>' ");
    // One token per wait code; the ms tokens are 15 characters long and the sec and min tokens 16.
    const char *waits[] = {" 'WAIT 10  ms' ",  " 'WAIT 50  ms' ",  " 'WAIT 250 ms' ",
                           " 'WAIT 1   sec' ", " 'WAIT 5   sec' ", " 'WAIT 30  sec' ",
                           " 'WAIT 1   min' ", " 'WAIT 5   min' ", " 'WAIT 10  min' "};
    // Code N gives the bytes 0x1B N, and its argument is N in decimal; kWaitCodeCount must not
    // exceed the nine tokens above.
    for (int code = 0; code < kWaitCodeCount; ++code) {
        QByteArray bytes("\x1b");
        bytes.append(char(code));
        QTest::addRow("wait %d", code)
            << 3 << QByteArray::number(code) << bytes << QByteArray(waits[code]);
    }
}

void TestModel::elementBytesAndTokens()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, token);
    // kind picks the factory; the default case reads the argument as a decimal wait code.
    Element e;
    switch (kind) {
    case 0:
        e = characterElement(argument.at(0));
        break;
    case 1:
        e = hexElement(argument);
        break;
    case 2:
        e = carriageReturnElement();
        break;
    default:
        e = waitElement(argument.toInt());
        break;
    }
    QCOMPARE(e.bytes, bytes);
    QCOMPARE(e.token, token);

    // One 'Q' fills slot 1, so the element goes into slot 2 and the next free slot becomes 3.
    ActionItem item = itemWithCharacters(1, 'Q');
    appendElement(item, e);
    QCOMPARE(item.nextElement, 3);
    // Both lengths are running sums, stringLength over the slots' bytes and displayLength over
    // their tokens.
    QCOMPARE(int(item.stringLength), 1 + bytes.size());
    QCOMPARE(int(item.displayLength), 1 + token.size());
    QCOMPARE(item.size(2), bytes.size());
    // serialString and the display text both join the slots in order.
    QCOMPARE(item.serialString(), "Q" + bytes);
    QCOMPARE(composeDisplayText(item), "Q" + token);
}

void TestModel::displayTextJoinsTokensOnly()
{
    ActionItem item;
    appendElement(item, characterElement('X'));
    appendElement(item, hexElement("0D"));
    appendElement(item, carriageReturnElement());
    // Stale content in a free slot must never show.
    item.token(4) = "stale";
    item.bytes(4) = "s";
    // Only slots 1 to nextElement - 1 count, and slot 4 lies past the three appended elements.
    QCOMPARE(composeDisplayText(item), QByteArray("X '&h0D'  '<CR>' "));
    // Hex 0D and the CR element both send 0x0D.
    QCOMPARE(item.serialString(), QByteArray("X\r\r"));
    QCOMPARE(item.stringLength, 3);
}

void TestModel::removeLastElementTakesWholeWait()
{
    ActionItem item = itemWithCharacters(2);
    appendElement(item, waitElement(3));
    // The 1 sec wait token is 16 characters long.
    const int shown = item.displayLength;
    // Taking one character off the display text removes the whole last element: its 16 shown
    // characters and its two bytes.
    QCOMPARE(applyTextChange(item, composeDisplayText(item).chopped(1)), TextChange::RemovedLast);
    QCOMPARE(int(item.displayLength), shown - 16);
    QCOMPARE(item.stringLength, 2);
    // The wait's slot is both freed and fully cleared.
    QCOMPARE(item.nextElement, 3);
    QVERIFY(item.token(3).isEmpty());
    QVERIFY(item.bytes(3).isEmpty());
    QCOMPARE(item.size(3), 0);
}

void TestModel::removeFromEmptyItem()
{
    ActionItem item;
    // With nothing to remove, the call must leave both counts at zero and the first free slot at
    // 1.
    removeLastElement(item);
    QCOMPARE(item.nextElement, 1);
    QCOMPARE(item.displayLength, 0);
    QCOMPARE(item.stringLength, 0);
}

void TestModel::fullItem()
{
    // 250 characters fill slots 1 to 250.
    ActionItem item = itemWithCharacters(250);
    QCOMPARE(item.nextElement, 251);
    QCOMPARE(item.stringLength, 250);
    QCOMPARE(item.bytes(250), QByteArray("a"));

    // A wait is still accepted at 249, and its two bytes make the string 251 bytes, one past the
    // 250 that typing alone can reach.
    ActionItem waitAtEnd = itemWithCharacters(249);
    QVERIFY(acceptsWait(waitAtEnd));
    appendElement(waitAtEnd, waitElement(0));
    QCOMPARE(waitAtEnd.stringLength, 251);
    QCOMPARE(waitAtEnd.serialString().size(), 251);
}

void TestModel::textChange_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("change");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<int>("stringLength");
    // Starting items hold `length` characters "a".
    QTest::newRow("typed") << 2 << QByteArray("aaB") << int(TextChange::Appended)
                           << QByteArray("aaB") << 3;
    // Line feed and carriage return both become the CR element and show as its token.
    QTest::newRow("line feed becomes CR")
        << 2 << QByteArray("aa\n") << int(TextChange::Appended) << QByteArray("aa '<CR>' ") << 3;
    QTest::newRow("CR becomes CR")
        << 2 << QByteArray("aa\r") << int(TextChange::Appended) << QByteArray("aa '<CR>' ") << 3;
    // Two or more characters added at once are refused, and the item keeps its text.
    QTest::newRow("pasted several")
        << 2 << QByteArray("aaXY") << int(TextChange::Refused) << QByteArray("aa") << 2;
    // Any shorter text removes only the last element, whatever characters differ; even an empty
    // text takes off just one 'a'.
    QTest::newRow("deleted in the middle")
        << 3 << QByteArray("ab") << int(TextChange::RemovedLast) << QByteArray("aa") << 2;
    QTest::newRow("deleted everything")
        << 3 << QByteArray() << int(TextChange::RemovedLast) << QByteArray("aa") << 2;
    // The same length with different characters counts as no change, and the shown text stays as
    // it was.
    QTest::newRow("overwritten") << 2 << QByteArray("ab") << int(TextChange::Unchanged)
                                 << QByteArray("aa") << 2;
    QTest::newRow("typed at 249") << 249 << QByteArray(249, 'a') + "z" << int(TextChange::Appended)
                                  << QByteArray(249, 'a') + "z" << 250;
    // At 250 characters a typed character is dropped rather than refused.
    QTest::newRow("typed at 250") << 250 << QByteArray(250, 'a') + "z" << int(TextChange::Dropped)
                                  << QByteArray(250, 'a') << 250;
    QTest::newRow("deleted at 250") << 250 << QByteArray(249, 'a') << int(TextChange::RemovedLast)
                                    << QByteArray(249, 'a') << 249;
}

void TestModel::textChange()
{
    QFETCH(int, length);
    QFETCH(QByteArray, text);
    QFETCH(int, change);
    QFETCH(QByteArray, display);
    QFETCH(int, stringLength);
    ActionItem item = itemWithCharacters(length);
    QCOMPARE(int(applyTextChange(item, text)), change);
    QCOMPARE(composeDisplayText(item), display);
    QCOMPARE(int(item.stringLength), stringLength);
    // displayLength must equal the composed text's size in every row.
    QCOMPARE(int(item.displayLength), display.size());
}

void TestModel::capacity_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("wait");
    // 248 has room for everything; at 249 a typed character, a CR and a wait are still accepted
    // but a hex byte is not; at 250 none of them is.
    QTest::newRow("248") << 248 << true << true << true;
    QTest::newRow("249") << 249 << true << false << true;
    QTest::newRow("250") << 250 << false << false << false;
}

void TestModel::capacity()
{
    QFETCH(int, length);
    QFETCH(bool, typed);
    QFETCH(bool, hex);
    QFETCH(bool, wait);
    const ActionItem item = itemWithCharacters(length);
    // A CR is accepted exactly where a typed character is.
    QCOMPARE(acceptsTypedCharacter(item), typed);
    QCOMPARE(acceptsCarriageReturn(item), typed);
    QCOMPARE(acceptsHexByte(item), hex);
    QCOMPARE(acceptsWait(item), wait);
}

void TestModel::keys_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("decision");
    const int swallow = int(KeyDecision::Swallow), pass = int(KeyDecision::Pass);
    // With room left, letters, digits, backspace, tab and space pass through, Enter becomes a CR
    // element, and control codes and navigation or editing keys are swallowed.
    QTest::newRow("letter") << 0 << int('A') << pass;
    QTest::newRow("backspace") << 0 << int(VkBackspace) << pass;
    QTest::newRow("tab") << 0 << int(VkTab) << pass;
    QTest::newRow("space") << 0 << int(VkSpace) << pass;
    QTest::newRow("digit 0") << 0 << 48 << pass;
    QTest::newRow("enter") << 0 << int(VkEnter) << int(KeyDecision::CarriageReturn);
    QTest::newRow("code 0") << 0 << 0 << swallow;
    QTest::newRow("code 7") << 0 << 7 << swallow;
    QTest::newRow("page up") << 0 << int(VkPageUp) << swallow;
    QTest::newRow("left") << 0 << int(VkLeft) << swallow;
    QTest::newRow("delete") << 0 << int(VkDelete) << swallow;
    QTest::newRow("help") << 0 << int(VkHelp) << swallow;
    // At 250 a letter and Enter are swallowed, but backspace still passes, so a full item can be
    // shortened.
    QTest::newRow("letter at 250") << 250 << int('A') << swallow;
    QTest::newRow("enter at 250") << 250 << int(VkEnter) << swallow;
    QTest::newRow("backspace at 250") << 250 << int(VkBackspace) << pass;
    // At 249 Enter still gives a CR, which takes the last free byte.
    QTest::newRow("enter at 249") << 249 << int(VkEnter) << int(KeyDecision::CarriageReturn);
}

void TestModel::keys()
{
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(int, decision);
    // The item holds `length` 'a' characters; only that length and the key vary between rows.
    QCOMPARE(int(decideKey(itemWithCharacters(length), key)), decision);
}

void TestModel::hexEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("whileTyping");
    QTest::addColumn<int>("insert");
    const int append = int(HexInsert::Append), invalid = int(HexInsert::Invalid);
    // An empty entry has its own result and is acceptable while typing.
    QTest::newRow("empty") << QByteArray() << true << int(HexInsert::Empty);
    // XX passes the typing check but cannot be inserted, while a single X fails both.
    QTest::newRow("placeholder") << QByteArray("XX") << true << invalid;
    QTest::newRow("single X") << QByteArray("X") << false << invalid;
    QTest::newRow("G") << QByteArray("G") << false << invalid;
    QTest::newRow("41") << QByteArray("41") << true << append;
    QTest::newRow("D") << QByteArray("D") << true << append;
    QTest::newRow("FF") << QByteArray("FF") << true << append;
    // 1FF passes while typing but is too large for one byte, so it cannot be inserted.
    QTest::newRow("1FF") << QByteArray("1FF") << true << invalid;
    // Leading zeros count towards the length: up to eight digits are taken when the value fits a
    // byte, and nine are invalid even for FF.
    QTest::newRow("leading zeros") << QByteArray("0000041") << true << append;
    QTest::newRow("zero") << QByteArray("000") << true << append;
    QTest::newRow("eight digits") << QByteArray("000000FF") << true << append;
    QTest::newRow("nine digits") << QByteArray("123456789") << true << invalid;
    QTest::newRow("nine digits, leading zeros") << QByteArray("0000000FF") << true << invalid;
    // A blank inside the entry fails both checks.
    QTest::newRow("blank inside") << QByteArray("4 1") << false << invalid;
}

void TestModel::hexEntries()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, whileTyping);
    QFETCH(int, insert);
    // The same entry goes through both checks, one used while typing and one when inserting.
    QCOMPARE(hexEntryAcceptableWhileTyping(entry), whileTyping);
    QCOMPARE(int(decideHexInsert(entry)), insert);
}

void TestModel::baudRates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Low and high are the rate split into two bytes: 1200 = 4 × 256 + 176, and 9600 = 37 × 256 +
    // 128.
    QTest::newRow("1200") << "1200" << 176 << 4;
    QTest::newRow("2400") << "2400" << 96 << 9;
    QTest::newRow("4800") << "4800" << 192 << 18;
    QTest::newRow("9600") << "9600" << 128 << 37;
    QTest::newRow("19200") << "19200" << 0 << 75;
    QTest::newRow("57600") << "57600" << 0 << 225;
}

void TestModel::baudRates()
{
    QFETCH(QString, rate);
    QFETCH(int, low);
    QFETCH(int, high);
    const auto bytes = baudRateBytes(rate);
    QVERIFY(bytes);
    QCOMPARE(int(bytes->low), low);
    QCOMPARE(int(bytes->high), high);
    // A rate that is not listed gives no bytes.
    QVERIFY(!baudRateBytes("9601"));
    QCOMPARE(startupConditionText(StartupCondition::PowerOn), QString("on QX-40 power on"));
    // Power on sends startup byte 1, and CTS assertion sends 0.
    QCOMPARE(startupConditionByte(StartupCondition::PowerOn), 1);
    QCOMPARE(startupConditionByte(StartupCondition::CtsAssertion), 0);
}

void TestModel::assignChecksCounts_data()
{
    QTest::addColumn<int>("elementCount");
    QTest::addColumn<int>("stringLength");
    QTest::addColumn<int>("displayLength");
    QTest::addColumn<bool>("taken");
    // Each element: one byte shown as the three-character token "<w>".
    QTest::newRow("counts agree") << 3 << 3 << 9 << true;
    QTest::newRow("no elements") << 0 << 0 << 0 << true;
    QTest::newRow("string length one short") << 3 << 2 << 9 << false;
    QTest::newRow("display length one over") << 3 << 3 << 10 << false;
    // kSlotCount + 1 elements are refused even though both counts match.
    QTest::newRow("more elements than slots")
        << kSlotCount + 1 << kSlotCount + 1 << 3 * (kSlotCount + 1) << false;
}

void TestModel::assignChecksCounts()
{
    QFETCH(int, elementCount);
    QFETCH(int, stringLength);
    QFETCH(int, displayLength);
    QFETCH(bool, taken);
    const QList<ActionItem::Slot> elements(elementCount, ActionItem::Slot{"w", "<w>"});

    // The item starts with five 'z' elements and a name, so both a refusal and a replacement can
    // be seen.
    ActionItem item = itemWithCharacters(5, 'z');
    item.name = "kept";
    // Kept to check that a refused assign changes nothing, the name included.
    const ActionItem before = item;
    QCOMPARE(item.assign(elements, stringLength, displayLength), taken);
    if (!taken) {
        QVERIFY(item == before);
        return;
    }
    // Built by appending the same slots to a fresh item with the same name, so assign must replace
    // the old elements rather than add to them.
    ActionItem expected;
    expected.name = "kept";
    for (const ActionItem::Slot &element : elements)
        expected.append(element.bytes, element.token);
    // Nothing of the five earlier elements stays behind.
    QVERIFY(item == expected);
    // The counts must also equal those that append computes for the same slots.
    QCOMPARE(item.nextElement, expected.nextElement);
    QCOMPARE(item.stringLength, expected.stringLength);
    QCOMPARE(item.displayLength, expected.displayLength);
}

QTEST_APPLESS_MAIN(TestModel)
#include "test_model.moc"

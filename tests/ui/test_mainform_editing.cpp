// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainformfixture.h"

using namespace qx40;

// Tests how the main form edits the current item's string: typing, Return, Backspace, paste, hex
// bytes, waits, capacity and switching items. Each test drives the form through MainFormFixture
// and then checks three views that must agree: the display text, the item model (elements, tokens,
// serialString, stringLength, displayLength) and the string-length label. Characters show as
// typed. Return shows as '<CR>', a hex byte as '&hXX' and a wait as 'WAIT' with the wait list's
// label, each with a space on either side. Editing happens only at the end of the string: caret
// movement is swallowed, clicks leave the caret at the end and any deletion removes the last
// element.
class TestMainFormEditing : public QObject
{
    Q_OBJECT

private slots:
    void typedCharactersBecomeElements();
    void enterAppendsCarriageReturn();
    void swallowedKeys_data();
    void swallowedKeys();
    void backspaceRemovesWholeWait();
    void backspaceInEmptyItem();
    void deletionAnywhereRemovesLastElement();
    void paste_data();
    void paste();
    void characterOutsideLatin1IsDropped();
    void tokenHoldingCarriageReturnShows();
    void clickKeepsCaretAtEnd();
    void capacity_data();
    void capacity();
    void hexWhileTyping_data();
    void hexWhileTyping();
    void insertHex_data();
    void insertHex();
    void insertHexAgainRepeats();
    void hexClick_data();
    void hexClick();
    void insertWait_data();
    void insertWait();
    void itemPick();
};

void TestMainFormEditing::typedCharactersBecomeElements()
{
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "AB");
    QCOMPARE(f.display(), QString("AB"));
    // Each typed character becomes its own element, whose token is that character.
    QCOMPARE(f.item().elementCount(), 2);
    QCOMPARE(f.item().token(1), QByteArray("A"));
    QCOMPARE(f.item().token(2), QByteArray("B"));
    QCOMPARE(int(f.item().stringLength), 2);
    QCOMPARE(int(f.item().displayLength), 2);
    QCOMPARE(f.stringLengthLbl->text(), QString("2"));
}

void TestMainFormEditing::enterAppendsCarriageReturn()
{
    MainFormFixture f;
    QTest::keyClick(f.serOutText, Qt::Key_X);
    QTest::keyClick(f.serOutText, Qt::Key_Return);
    // X is clicked without Shift, so a lower-case x arrives.
    QCOMPARE(f.display(), QString("x '<CR>' "));
    QCOMPARE(f.item().serialString(), QByteArray("x\r"));
    // Return adds the CR token rather than a new line, so the text stays one block.
    QCOMPARE(f.serOutText->document()->blockCount(), 1);
    QCOMPARE(f.stringLengthLbl->text(), QString("2"));
}

void TestMainFormEditing::swallowedKeys_data()
{
    QTest::addColumn<int>("key");
    // These navigation and editing keys must do nothing in the string.
    QTest::newRow("Left") << int(Qt::Key_Left);
    QTest::newRow("Right") << int(Qt::Key_Right);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Home") << int(Qt::Key_Home);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("PageUp") << int(Qt::Key_PageUp);
    QTest::newRow("Insert") << int(Qt::Key_Insert);
}

void TestMainFormEditing::swallowedKeys()
{
    QFETCH(int, key);
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "AB");
    QTest::keyClick(f.serOutText, Qt::Key(key));
    QCOMPARE(f.display(), QString("AB"));
    // The caret did not move: the next character still lands at the end.
    QTest::keyClicks(f.serOutText, "C");
    QCOMPARE(f.display(), QString("ABC"));
    QCOMPARE(f.item().elementCount(), 3);
}

void TestMainFormEditing::backspaceRemovesWholeWait()
{
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "A");
    f.insertWait(3);
    // Wait code 3 shows with the wait list's fourth label, 1   sec.
    QCOMPARE(f.display(), QString("A 'WAIT 1   sec' "));
    QTest::keyClick(f.serOutText, Qt::Key_Backspace);
    // One Backspace removes the whole wait token and both of its bytes, so the length falls from 3
    // to 1.
    QCOMPARE(f.display(), QString("A"));
    QCOMPARE(int(f.item().displayLength), 1);
    QCOMPARE(int(f.item().stringLength), 1);
    QCOMPARE(f.stringLengthLbl->text(), QString("1"));
}

void TestMainFormEditing::backspaceInEmptyItem()
{
    MainFormFixture f;
    QTest::keyClick(f.serOutText, Qt::Key_Backspace);
    QCOMPARE(f.display(), QString());
    // Backspace on an empty item does nothing, and nextElement stays at 1, its value for an empty
    // item.
    QCOMPARE(int(f.item().nextElement), 1);
    QCOMPARE(int(f.item().displayLength), 0);
    QCOMPARE(f.stringLengthLbl->text(), QString("0"));
}

void TestMainFormEditing::deletionAnywhereRemovesLastElement()
{
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "AB");
    f.insertHex("0D");
    QTest::keyClick(f.serOutText, Qt::Key_Return);
    // Three characters cut from the middle, as a context menu's Delete would.
    QTextCursor cursor(f.serOutText->document());
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Before the cut the display was AB '&h0D'  '<CR>' . The model drops only its last element,
    // the Return, and the display is rebuilt from it.
    QCOMPARE(f.display(), QString("AB '&h0D' "));
    QCOMPARE(f.item().serialString(), QByteArray("AB\r"));
    // The caret goes back to the end of the rebuilt text.
    QCOMPARE(f.serOutText->textCursor().position(), int(f.display().size()));
}

void TestMainFormEditing::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("bytes");
    // A paste of more than one character is refused whole.
    QTest::newRow("several characters refused") << "xyz"
                                                << "AB" << QByteArray("AB");
    QTest::newRow("one character typed") << "q"
                                         << "ABq" << QByteArray("ABq");
    // A pasted line break must not become a token that splits its line in the file.
    QTest::newRow("line break is a carriage return") << "\n"
                                                     << "AB '<CR>' " << QByteArray("AB\r");
}

void TestMainFormEditing::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(QByteArray, bytes);
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "AB");
    f.paste(f.serOutText, clipboard);
    QCOMPARE(f.display(), expected);
    // The display must also equal the text composed afresh from the item, so the edit path and the
    // model agree.
    QCOMPARE(QString::fromLatin1(composeDisplayText(f.item())), expected);
    QCOMPARE(f.item().serialString(), bytes);
    QCOMPARE(f.stringLengthLbl->text(), QString::number(bytes.size()));
}

void TestMainFormEditing::characterOutsideLatin1IsDropped()
{
    MainFormFixture f;
    // keyClicks takes ASCII only; these are typed as a keyboard layout would deliver them.
    for (const QChar c : QString::fromUtf8("A\u20ac\u00e9")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f.serOutText, &press);
    }
    // Latin-1 characters are kept and the other is dropped, so é becomes the single byte 0xE9.
    QCOMPARE(f.display(), QString::fromUtf8("A\u00e9"));
    QCOMPARE(f.item().serialString(), QByteArray("A\xe9"));
}

void TestMainFormEditing::tokenHoldingCarriageReturnShows()
{
    // Item 1 holds one character element whose byte and token are both 13, as a file may.
    MainFormFixture f;
    f.form.loadConfiguration(QStringLiteral(QX40_FIXTURES_DIR "/carriage-return-token.qxc"));
    QVERIFY(f.boxes.shown.isEmpty());
    const auto itemOneIsIntact = [&f] {
        const ActionItem &item = f.form.document().configuration().table.item(1);
        return item.elementCount() == 1 && item.token(1) == "\r" && item.serialString() == "\r" &&
               item.displayLength == 1 && item.stringLength == 1;
    };
    QVERIFY(itemOneIsIntact());
    // The display holds just one character for this element.
    QCOMPARE(f.display().size(), 1);
    QCOMPARE(f.stringLengthLbl->text(), QString("1"));

    // Leaving item 1 and picking it again must leave the element as it was loaded.
    MainFormFixture::pick(f.buttonCombo, 1);
    MainFormFixture::pick(f.buttonCombo, 0);
    QVERIFY(itemOneIsIntact());

    QTest::keyClicks(f.serOutText, "A");
    QCOMPARE(f.item().elementCount(), 2);
    QCOMPARE(f.item().serialString(), QByteArray("\rA"));
    // Backspace removes only the typed A and leaves the loaded element intact.
    QTest::keyClick(f.serOutText, Qt::Key_Backspace);
    QVERIFY(itemOneIsIntact());
    QCOMPARE(f.display().size(), 1);
}

void TestMainFormEditing::clickKeepsCaretAtEnd()
{
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "ABCD");
    // A click near the start of the text must not move the caret away from the end.
    QTest::mouseClick(f.serOutText->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(f.serOutText->textCursor().position(), 4);
    QTest::keyClicks(f.serOutText, "E");
    QCOMPARE(f.display(), QString("ABCDE"));
}

void TestMainFormEditing::capacity_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("waitFirst");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("expectedLength");
    // Typing and Return are accepted until the length reaches 250. A wait, which takes two bytes,
    // goes in at 249 and makes 251. A hex byte is refused at 249 but accepted at 248.
    QTest::newRow("249 typed") << 249 << false << "type" << 250;
    QTest::newRow("249 enter") << 249 << false << "enter" << 250;
    QTest::newRow("249 wait") << 249 << false << "wait" << 251;
    QTest::newRow("249 hex refused") << 249 << false << "hex" << 249;
    QTest::newRow("248 hex") << 248 << false << "hex" << 249;
    QTest::newRow("250 typed dropped") << 250 << false << "type" << 250;
    QTest::newRow("250 enter refused") << 250 << false << "enter" << 250;
    QTest::newRow("250 wait refused") << 250 << false << "wait" << 250;
    QTest::newRow("250 backspace") << 250 << false << "backspace" << 249;
    // The 251 rows fill 249 characters and then add a two-byte wait. Typing is then dropped at
    // 251, and Backspace removes the whole wait, back to 249.
    QTest::newRow("251 typed dropped") << 249 << true << "type" << 251;
    QTest::newRow("251 backspace") << 249 << true << "backspace" << 249;
}

void TestMainFormEditing::capacity()
{
    QFETCH(int, filled);
    QFETCH(bool, waitFirst);
    QFETCH(QString, command);
    QFETCH(int, expectedLength);
    MainFormFixture f;
    // The item is filled with lower-case a characters, each taking one byte.
    QTest::keyClicks(f.serOutText, QString(filled, QLatin1Char('a')));
    if (waitFirst)
        f.insertWait(0);
    const QString before = f.display();

    if (command == "type")
        QTest::keyClick(f.serOutText, Qt::Key_B);
    else if (command == "enter")
        QTest::keyClick(f.serOutText, Qt::Key_Return);
    else if (command == "wait")
        f.insertWait(1);
    else if (command == "hex")
        f.insertHex("41");
    else
        QTest::keyClick(f.serOutText, Qt::Key_Backspace);

    QCOMPARE(int(f.item().stringLength), expectedLength);
    QCOMPARE(f.stringLengthLbl->text(), QString::number(expectedLength));
    QCOMPARE(f.display(), QString::fromLatin1(composeDisplayText(f.item())));
    // When the length did not change, the display must be exactly as before. For example, in the
    // 250 typed dropped row, 250 = 250 + 0.
    if (expectedLength == filled + (waitFirst ? 2 : 0))
        QCOMPARE(f.display(), before);
    // Refusals at capacity are silent, with no message box.
    QVERIFY(f.boxes.shown.isEmpty());
}

void TestMainFormEditing::hexWhileTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("message");
    // While typing, letters are upper-cased and a non-hex key brings up the invalid-hex message.
    // XX is kept when pasted whole. A value over FF, such as 1FF, is not checked until it is
    // inserted.
    QTest::newRow("lower case") << "1b" << false << "1B" << false;
    QTest::newRow("G") << "G" << false << "" << true;
    QTest::newRow("single X") << "X" << false << "" << true;
    QTest::newRow("XX pasted") << "XX" << true << "XX" << false;
    QTest::newRow("xx pasted") << "xx" << true << "XX" << false;
    QTest::newRow("too large passes") << "1ff" << false << "1FF" << false;
}

void TestMainFormEditing::hexWhileTyping()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, expected);
    QFETCH(bool, message);
    MainFormFixture f;
    if (pasted)
        f.paste(f.hexText, typed);
    else
        QTest::keyClicks(f.hexText, typed);
    QCOMPARE(f.hexText->text(), expected);
    // boxes.shown records each message box, so its size tells whether the message came up.
    QCOMPARE(f.boxes.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(f.boxes.shown.at(0).text,
                 QString("Invalid Hex number. Hex numbers must be between 00 and FF"));
        QCOMPARE(f.boxes.shown.at(0).title, QString("QX-40"));
    }
}

void TestMainFormEditing::insertHex_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("message");
    // A one-digit d gives the byte 13, shown as &hD. A 1B byte is sent as 1B and then FF, whereas
    // a wait sends ESC followed by its code. 1FF is refused with a message, and an empty entry
    // adds nothing.
    QTest::newRow("41") << "41"
                        << " '&h41' " << QByteArray("A") << false;
    QTest::newRow("one digit") << "d"
                               << " '&hD' " << QByteArray("\r") << false;
    QTest::newRow("1B escaped") << "1b"
                                << " '&h1B' " << QByteArray("\x1b\xff") << false;
    QTest::newRow("00") << "00"
                        << " '&h00' " << QByteArray(1, '\0') << false;
    QTest::newRow("1FF refused") << "1FF"
                                 << "" << QByteArray() << true;
    QTest::newRow("empty appends nothing") << ""
                                           << "" << QByteArray() << false;
}

void TestMainFormEditing::insertHex()
{
    QFETCH(QString, entry);
    QFETCH(QString, token);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, message);
    MainFormFixture f;
    f.insertHex(entry);
    QCOMPARE(f.display(), token);
    QCOMPARE(f.item().serialString(), bytes);
    QCOMPARE(f.stringLengthLbl->text(), QString::number(bytes.size()));
    QCOMPARE(f.boxes.shown.size(), message ? 1 : 0);
    if (message)
        QCOMPARE(f.hexText->text(), QString());
}

void TestMainFormEditing::insertHexAgainRepeats()
{
    MainFormFixture f;
    f.insertHex("41");
    // The hex field keeps its entry after an insert, so a second click inserts the same byte
    // again.
    QTest::mouseClick(f.hexButton, Qt::LeftButton);
    QCOMPARE(f.hexText->text(), QString("41"));
    QCOMPARE(f.display(), QString(" '&h41'  '&h41' "));
    QCOMPARE(f.item().serialString(), QByteArray("AA"));
}

void TestMainFormEditing::hexClick_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("selected");
    // Clicking the entry empties the XX placeholder. With real hex text, the click selects the
    // first two characters.
    QTest::newRow("placeholder emptied") << "XX"
                                         << ""
                                         << "";
    QTest::newRow("first two selected") << "4142"
                                        << "4142"
                                        << "41";
}

void TestMainFormEditing::hexClick()
{
    QFETCH(QString, entry);
    QFETCH(QString, textAfter);
    QFETCH(QString, selected);
    MainFormFixture f;
    f.hexText->setText(entry);
    // The click lands near the right end, so the selection comes from the form and not from the
    // click position.
    QTest::mouseClick(f.hexText, Qt::LeftButton, {}, QPoint(f.hexText->width() - 3, 5));
    QCOMPARE(f.hexText->text(), textAfter);
    QCOMPARE(f.hexText->selectedText(), selected);
}

void TestMainFormEditing::insertWait_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("token");
    // The wait code is the index in the wait list, from 0 to 8, and it is sent as ESC followed by
    // that code.
    QTest::newRow("10 ms") << 0 << " 'WAIT 10  ms' ";
    QTest::newRow("30 sec") << 5 << " 'WAIT 30  sec' ";
    QTest::newRow("10 min") << 8 << " 'WAIT 10  min' ";
}

void TestMainFormEditing::insertWait()
{
    QFETCH(int, code);
    QFETCH(QString, token);
    MainFormFixture f;
    f.insertWait(code);
    QCOMPARE(f.display(), token);
    QByteArray bytes("\x1b");
    bytes.append(char(code));
    QCOMPARE(f.item().serialString(), bytes);
    // A wait counts as two bytes.
    QCOMPARE(f.stringLengthLbl->text(), QString("2"));
}

void TestMainFormEditing::itemPick()
{
    MainFormFixture f;
    QTest::keyClicks(f.serOutText, "P");
    f.hexText->setText("41");
    // End picks the last item, which shows the startup condition and its label.
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    QCOMPARE(f.form.currentItem(), kItemCount);
    QVERIFY(f.startupCondition->isVisible());
    QVERIFY(f.form.findChild<QLabel *>("LabelStartupString")->isVisible());
    // Switching items empties the hex field and shows the new item's own string.
    QCOMPARE(f.hexText->text(), QString());
    QCOMPARE(f.display(), QString());
    QTest::keyClicks(f.serOutText, "S");

    f.hexText->setText("41");
    // Picking index 0, which is item 1, brings back its P and hides the startup controls again.
    // The S typed into the last item is kept.
    f.pick(f.buttonCombo, 0);
    QCOMPARE(f.form.currentItem(), 1);
    QVERIFY(!f.startupCondition->isVisible());
    QVERIFY(!f.form.findChild<QLabel *>("LabelStartupString")->isVisible());
    QCOMPARE(f.hexText->text(), QString());
    QCOMPARE(f.display(), QString("P"));
    QCOMPARE(f.form.document().configuration().table.item(kItemCount).serialString(),
             QByteArray("S"));
}

QTEST_MAIN(TestMainFormEditing)
#include "test_mainform_editing.moc"

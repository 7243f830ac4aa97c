// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "openedwindow.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOption>

using namespace qx40;

namespace {

// Checks the keyboard behaviour of the program's windows: Escape, Return, F1, Alt letters, Tab and
// the focus frame. Each test opens a window through OpenedWindow or a fixture and makes it the
// active window with activate, so that key clicks reach it. Keys are sent to the window's focus
// widget, as a real keyboard press would be. A window that should close is held in a QPointer and
// checked with gone, which first runs pending window deletions so that a closed window reads as
// null. After every test, cleanup closes any help window left open, so the next test starts
// without one.
void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Whether a closed window has gone, its deletion run.
template <typename Window> bool gone(const QPointer<Window> &window)
{
    // Pending deletions run before the check, so a window closed a moment ago is already null here
    // rather than still alive.
    deletePendingWindows();
    return window.isNull();
}

} // namespace

// The keys people expect of desktop software.
class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void escapeClosesSummaryAndHelp_data();
    void escapeClosesSummaryAndHelp();
    void escapeCancelsAChooser_data();
    void escapeCancelsAChooser();
    void returnSavesUnderTheTypedName();
    void returnInTheOpenChooserCancelsNothing();
    void returnInsertsTheHexByte();
    void f1OpensHelp();
    void altLetterOpensAMenu_data();
    void altLetterOpensAMenu();
    void tabLeavesTheSummaryText_data();
    void tabLeavesTheSummaryText();
    void focusShowsAsAWindowOpens_data();
    void focusShowsAsAWindowOpens();
    void summaryCloseShowsWhetherItHasTheFocus();
};

void TestKeys::cleanup()
{
    // QtTest calls this after each test function, so a help window, such as the one F1 opens, does
    // not carry over into the next test.
    closeLeftOverHelp();
}

void TestKeys::escapeClosesSummaryAndHelp_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("summary") << "summary";
    QTest::newRow("help") << "help";
}

void TestKeys::escapeClosesSummaryAndHelp()
{
    QFETCH(QString, window);
    const OpenedWindow opened(window);
    // Held in a QPointer so that gone can tell when Escape has deleted the window.
    QPointer<QWidget> shown = opened.window;
    QVERIFY(shown);
    activate(shown);
    QTest::keyClick(shown->focusWidget(), Qt::Key_Escape);
    QVERIFY(gone(shown));
    // Escape closes only the window it was pressed in, and the main form stays shown.
    QVERIFY(opened.main->form.isVisible());
}

void TestKeys::escapeCancelsAChooser_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<QStringList>("mainCalls");
    QTest::newRow("open") << "open" << true << QStringList();
    // As Cancel does at start-up, where it ends the program.
    QTest::newRow("open at start-up") << "open" << false << QStringList{"closeMainWindow"};
    QTest::newRow("save") << "save" << true << QStringList();
}

void TestKeys::escapeCancelsAChooser()
{
    QFETCH(QString, chooser);
    QFETCH(bool, mainShown);
    QFETCH(QStringList, mainCalls);
    SmallWindowFixture f;
    // With mainShown false the chooser acts as at start-up, before the main window is shown.
    // Escape then asks for closeMainWindow, the only call the start-up row expects.
    f.main.shown = mainShown;
    QPointer<QWidget> window;
    if (chooser == "open")
        window = &f.dialogs.openChooser();
    else
        window = &f.dialogs.saveChooser();
    activate(window);
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    QVERIFY(gone(window));
    QCOMPARE(f.main.calls, mainCalls);
    // Cancelling a chooser shows no message box either.
    QVERIFY(f.boxes.shown.isEmpty());
}

void TestKeys::returnSavesUnderTheTypedName()
{
    SmallWindowFixture f;
    QPointer<SaveFile> chooser = &f.dialogs.saveChooser();
    activate(chooser);
    // Tab from the configuration list must land on the new-name entry before the name is typed.
    QTest::keyClick(configurationList(chooser), Qt::Key_Tab);
    QCOMPARE(chooser->focusWidget(), newNameEntry(chooser));
    QTest::keyClicks(newNameEntry(chooser), "Lobby");
    QTest::keyClick(newNameEntry(chooser), Qt::Key_Return);
    // The typed name is saved with the patternConfigs folder and the .qxc extension added, so
    // Lobby becomes patternConfigs/Lobby.qxc. The chooser then closes itself.
    QCOMPARE(f.main.calls, QStringList{"saveConfiguration patternConfigs/Lobby.qxc"});
    QVERIFY(gone(chooser));
}

// The open chooser has no default button: Return there must not cancel, which at start-up
// would end the program.
void TestKeys::returnInTheOpenChooserCancelsNothing()
{
    SmallWindowFixture f;
    f.main.shown = false;
    QPointer<OpenFile> chooser = &f.dialogs.openChooser();
    activate(chooser);
    // Both the list and the Cancel button are tried, because Return on the Cancel button must not
    // act either.
    for (QWidget *control : {static_cast<QWidget *>(configurationList(chooser)),
                             static_cast<QWidget *>(cancelButton(chooser))}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        QVERIFY(!gone(chooser));
        QVERIFY(chooser->isVisible());
    }
    // No call was made at all, so neither a load nor closeMainWindow happened.
    QVERIFY(f.main.calls.isEmpty());
}

void TestKeys::returnInsertsTheHexByte()
{
    MainFormFixture f;
    f.insertHex("41");
    // This is the display after one button click. Return in the entry must add the same token
    // again, which doubles the display.
    const QString byClick = f.display();
    f.typeHex("41");
    QTest::keyClick(f.hexText, Qt::Key_Return);
    QCOMPARE(f.item().stringLength, 2);
    QCOMPARE(f.display(), byClick + byClick);
    // The entry is checked as by the button.
    f.typeHex("4");
    // setText skips the checks made while typing, so the invalid 4G reaches Return. Return refuses
    // it and the length stays at 2.
    f.hexText->setText("4G");
    QTest::keyClick(f.hexText, Qt::Key_Return);
    QCOMPARE(f.item().stringLength, 2);
}

void TestKeys::f1OpensHelp()
{
    MainFormFixture f;
    activate(&f.form);
    // No help window exists until F1 is pressed.
    QVERIFY(!f.form.helpForm());
    QTest::keyClick(f.serOutText, Qt::Key_F1);
    QVERIFY(f.form.helpForm() && f.form.helpForm()->isVisible());
    // Not typed into the string either.
    QCOMPARE(f.display(), QString());
}

void TestKeys::altLetterOpensAMenu_data()
{
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("heard");
    QTest::newRow("Alt+F") << Qt::Key_F << "FileMenu"
                           << "File";
    QTest::newRow("Alt+H") << Qt::Key_H << "HelpMenu"
                           << "Help";
}

void TestKeys::altLetterOpensAMenu()
{
    QFETCH(Qt::Key, letter);
    QFETCH(QString, menu);
    QFETCH(QString, heard);
    MainFormFixture f;
    activate(&f.form);
    auto *popup = f.form.findChild<QMenu *>(menu);
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    // The letter goes to the form's focus widget with Alt held, as a user would press Alt+F.
    QTest::keyClick(f.form.focusWidget(), letter, Qt::AltModifier);
    QVERIFY(popup->isVisible());
    // The letter's mark is no part of what a screen reader hears.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.form.menuBar());
    QStringList titles;
    for (int i = 0; i < bar->childCount(); ++i)
        titles << bar->child(i)->text(QAccessible::Name);
    QVERIFY2(titles.contains(heard), qPrintable(titles.join(',')));
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    // Escape closed only the menu, and neither the Alt+letter nor Escape was typed into the
    // string.
    QCOMPARE(f.display(), QString());
}

void TestKeys::tabLeavesTheSummaryText_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Backtab") << Qt::Key_Backtab;
}

void TestKeys::tabLeavesTheSummaryText()
{
    QFETCH(Qt::Key, key);
    MainFormFixture f;
    // Clicking ShowConfig opens the summary window that configurationView then returns.
    QTest::mouseClick(f.form.findChild<QPushButton *>("ShowConfig"), Qt::LeftButton);
    ConfigurationView *summary = f.form.configurationView();
    activate(summary);
    auto *text = summary->findChild<QPlainTextEdit *>("ConfigText");
    const QString before = text->toPlainText();
    text->setFocus();
    // The key must move the focus to the Close button and not be typed, so the text is unchanged.
    QTest::keyClick(text, key);
    QCOMPARE(summary->focusWidget(), summary->findChild<QPushButton *>("CloseButton"));
    QCOMPARE(text->toPlainText(), before);
}

void TestKeys::focusShowsAsAWindowOpens_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focused");
    // Each window is paired with the object name of the control that must hold the focus as the
    // window opens.
    const struct
    {
        const char *window;
        const char *focused;
    } rows[] = {{"main", "UploadButton"},    {"port", "CommPortList"},
                {"open", "PatternSelector"}, {"save", "PatternSelector"},
                {"summary", "CloseButton"},  {"help", "HelpText"}};
    for (const auto &row : rows)
        QTest::newRow(row.window) << QString(row.window) << QString(row.focused);
}

// Styles draw the focus frame once a key has moved the focus; a window that opens shows it
// before any key is pressed.
void TestKeys::focusShowsAsAWindowOpens()
{
    QFETCH(QString, window);
    QFETCH(QString, focused);
    const OpenedWindow opened(window);
    activate(opened.window);
    QWidget *control = opened.window->focusWidget();
    QVERIFY(control);
    QCOMPARE(control->objectName(), focused);
    QStyleOption option;
    // initFrom reads the focus state from the control and its window, as a style does before
    // drawing. Both flags must therefore be set before any key is pressed.
    option.initFrom(control);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
}

// A keyboard user must see where the focus is: the Close button drawn with the focus differs
// from the same button without it, and Return there still closes the summary.
void TestKeys::summaryCloseShowsWhetherItHasTheFocus()
{
    MainFormFixture f;
    QTest::mouseClick(f.form.findChild<QPushButton *>("ShowConfig"), Qt::LeftButton);
    QPointer<ConfigurationView> summary = f.form.configurationView();
    activate(summary);
    auto *close = summary->findChild<QPushButton *>("CloseButton");
    // The Close button has the focus when the summary opens, so the first grab shows its focused
    // look.
    QCOMPARE(summary->focusWidget(), close);
    const QImage focused = close->grab().toImage();
    QTest::keyClick(close, Qt::Key_Tab);
    QVERIFY(summary->focusWidget() != close);
    const QImage unfocused = close->grab().toImage();
    QVERIFY(focused != unfocused);
    QTest::keyClick(summary->focusWidget(), Qt::Key_Backtab);
    QCOMPARE(summary->focusWidget(), close);
    // Backtab returns the focus, and the button must then look exactly as it did when it was first
    // focused.
    QCOMPARE(close->grab().toImage(), focused);
    // Return on the focused Close button closes the summary and deletes it.
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(gone(summary));
}

QTEST_MAIN(TestKeys)
#include "test_keys.moc"

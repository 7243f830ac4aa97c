// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainformfixture.h"

#include "model/summary.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"

#include <QAction>

using namespace qx40;

namespace {
// Checks the plain-text summary of an action table, the window that shows it, and the help text
// and its window. The summary tests call composeSummary directly on an empty or hand-filled
// ActionTable. The window tests drive a MainFormFixture through clicks and actions. They hold each
// opened window in a QPointer, so its deletion can be seen once it is closed.
QString startupPowerOn()
{
    return startupConditionText(StartupCondition::PowerOn);
}

QString shownSummary(const ConfigurationView *view)
{
    return view->findChild<QPlainTextEdit *>("ConfigText")->toPlainText();
}
} // namespace

class TestSummaryHelp : public QObject
{
    Q_OBJECT

private slots:
    void newConfigurationGivesHundredLines();
    void firstLine_data();
    void firstLine();
    void stringLinesJoinTokens();
    void showConfigIsASnapshotInOneWindow();
    void helpTextIsExact();
    void helpIsOneWindowThatOutlivesTheMain();
};

// An empty table still lists every item. That gives one startup line plus three lines per item:
// its name, an empty string line and a blank line.
void TestSummaryHelp::newConfigurationGivesHundredLines()
{
    const QByteArray summary = composeSummary(ActionTable(), startupPowerOn());
    QVERIFY(summary.endsWith("\r\n\r\n"));
    // Splitting on LF leaves one empty piece after the final CR LF. That piece is taken off before
    // counting, and the CR still ending each line is chopped afterwards.
    QList<QByteArray> lines = summary.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // after the final CR LF
    QCOMPARE(lines.size(), 100);
    for (QByteArray &line : lines) {
        QVERIFY(line.endsWith('\r'));
        line.chop(1);
    }
    QCOMPARE(lines.at(0),
             QByteArray("Starup String will be sent when  power is applied to the QX-40"));
    for (int n = 1; n <= kItemCount; ++n) {
        QCOMPARE(lines.at(3 * n - 2), itemName(n).toLatin1() + ':');
        QCOMPARE(lines.at(3 * n - 1), QByteArray("   String =>  "));
        QCOMPARE(lines.at(3 * n), QByteArray());
    }
    QCOMPARE(lines.at(4), QByteArray("Input 1 - rising  edge:"));
    QCOMPARE(lines.at(94), QByteArray("Input 16 - rising  edge:"));
    QCOMPARE(lines.at(97), QByteArray("Startup String:"));
}

void TestSummaryHelp::firstLine_data()
{
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("power on") << "on QX-40 power on"
                              << QByteArray("Starup String will be sent when  power is applied to "
                                            "the QX-40\r\n");
    QTest::newRow("CTS") << "on CTS assertion"
                         << QByteArray("Starup String will be sent when  the CTS line is "
                                       "asserted\r\n");
    // An empty startup choice gets the CTS wording, the same as the CTS text does. Only the
    // power-on text gives the power-on sentence.
    QTest::newRow("no selection")
        << "" << QByteArray("Starup String will be sent when  the CTS line is asserted\r\n");
}

void TestSummaryHelp::firstLine()
{
    QFETCH(QString, startup);
    QFETCH(QByteArray, line);
    QVERIFY(composeSummary(ActionTable(), startup).startsWith(line));
}

// Item 2 gets the characters P, W and R and then a carriage return, and item 33 gets one wait.
// Plain characters run together in the summary. Other tokens are quoted and followed by a space.
void TestSummaryHelp::stringLinesJoinTokens()
{
    ActionTable table;
    // Iterating a QByteArray built from a literal visits its three characters, not the terminating
    // zero.
    for (char c : QByteArray("PWR"))
        appendElement(table.item(2), characterElement(c));
    appendElement(table.item(2), carriageReturnElement());
    appendElement(table.item(33), waitElement(3));
    const QByteArray summary = composeSummary(table, startupPowerOn());
    QVERIFY(summary.contains("Input 1 - rising  edge:\r\n   String =>  PWR '<CR>' \r\n\r\n"));
    QVERIFY(summary.endsWith("Startup String:\r\n   String =>   'WAIT 1   sec' \r\n\r\n"));
}

// The view is filled when Show Config is pressed and is not live. A second press reuses the same
// window and overwrites its text, including anything typed into it. After Close the window is
// gone, and a further press makes a new one.
void TestSummaryHelp::showConfigIsASnapshotInOneWindow()
{
    MainFormFixture f;
    auto *showConfig = f.form.findChild<QPushButton *>("ShowConfig");
    QTest::keyClicks(f.serOutText, "AB");
    QTest::mouseClick(showConfig, Qt::LeftButton);
    QPointer<ConfigurationView> view = f.form.configurationView();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->windowTitle(), QString("Current Configuration"));
    const QString first = shownSummary(view);
    // The editor holds the summary with each CR LF turned into a single LF, so the composed bytes
    // are converted the same way before comparing.
    QCOMPARE(first, QString::fromLatin1(
                        composeSummary(f.form.document().configuration().table, startupPowerOn()))
                        .replace("\r\n", "\n"));
    QVERIFY(first.contains("   String =>  AB\n"));

    QTest::keyClicks(f.serOutText, "C");
    // Typing into the main form after the view opened leaves its text as it was.
    QCOMPARE(shownSummary(view), first);
    QTest::keyClicks(view->findChild<QPlainTextEdit *>("ConfigText"), "typed");

    QTest::mouseClick(showConfig, Qt::LeftButton);
    QCOMPARE(f.form.configurationView(), view.data());
    QVERIFY(shownSummary(view).contains("   String =>  ABC\n"));
    QVERIFY(!shownSummary(view).contains("typed"));

    QTest::mouseClick(view->findChild<QPushButton *>("CloseButton"), Qt::LeftButton);
    // Deletion is polled rather than checked at once, since it need not happen inside the click.
    QTRY_VERIFY(view.isNull());
    QTest::mouseClick(showConfig, Qt::LeftButton);
    QVERIFY(f.form.configurationView());
}

void TestSummaryHelp::helpTextIsExact()
{
    // Four paragraphs, two line feeds between each and none at the end.
    const QString expected = QStringLiteral(
        "This programming interface will allow you to create serial strings that will then "
        "be transmitted from the QX-40 to your serial device in order to control the "
        "device. This programming interface will also allow you to specify the baud rate at "
        "which these serial strings are transmitted to your device.\n\n"
        "To configure the commands to be transmitted to the device, first select the Action "
        "String you want to edit using the drop down menu. Once you have selected the "
        "command you want to edit you can begin entering the serial commands to issue to "
        "the device for that trigger source choice. To enter ASCII characters, just type "
        "direction into the Serial String textbox. If your device requires hexadecimal "
        "bytes, enter the hex code for the byte necessary into the text box above the "
        "'Insert Hex' button then click 'Insert Hex'.\n\n"
        "If you want to issue multiple serial commands to your device for one action item "
        "in the Action String menu, you may need to include a wait between the commands so "
        "the device has time to process the commands. We recommend a few seconds between "
        "differnt commands. To insert a wait time just select the length of time you wish "
        "to wait from the Insert Wait dropdown menu. You will now see this wait in the "
        "Serial String textbox.\n\n"
        "Connect the QX-40 to the PC using the supplied null-modem serial cable. Slide the "
        "switch below the power LED to PRG. Power on the QX-40 and then click 'Upload'. All "
        "the commands you defined and the baud rate for the device will be uploaded and "
        "stored in the QX-40 in non-volatile memory. Slide the switch back to RUN when "
        "done.");
    QCOMPARE(helpText(), expected);
}

// The help window is held outside the fixture's scope, so it is still checked after the main form
// is closed and destroyed.
void TestSummaryHelp::helpIsOneWindowThatOutlivesTheMain()
{
    QPointer<HelpForm> help;
    {
        MainFormFixture f;
        f.form.findChild<QAction *>("Content")->trigger();
        help = f.form.helpForm();
        QVERIFY(help && help->isVisible());
        // Triggering Content again brings back the same window rather than opening a second one.
        f.form.findChild<QAction *>("Content")->trigger();
        QCOMPARE(f.form.helpForm(), help.data());
        QCOMPARE(help->findChild<QPlainTextEdit *>("HelpText")->toPlainText(), helpText());
        QCOMPARE(help->windowTitle(), QString("Help"));
        f.form.close();
    }
    QVERIFY(help && help->isVisible());
    help->close();
    // Closing the help window deletes it. QPointer turns null once that happens, so the check is
    // polled.
    QTRY_VERIFY(help.isNull());
}

QTEST_MAIN(TestSummaryHelp)
#include "test_summary_help.moc"

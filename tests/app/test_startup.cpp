// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programfixture.h"
#include "support/configurations.h"
#include "support/fakeports.h"
#include "ui/configurationview.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace qx40;

namespace {

// Puts the worked example into patternConfigs under the current directory as Lobby.qxc.
void storeLobby()
{
    QVERIFY(QDir().mkpath("patternConfigs"));
    QVERIFY(QFile::copy(fixtures::path("worked-example.qxc"), "patternConfigs/Lobby.qxc"));
}

// Records the order in which windows are asked to close.
class CloseRecorder : public QObject
{
public:
    QStringList closed;

    // Records the name of each window that receives a Close event. Returning false lets the event
    // reach the window as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            closed << watched->objectName();
        return false;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startOrder();
    void openChoice_data();
    void openChoice();
    void leavingAtStartUp_data();
    void leavingAtStartUp();
    void shutdownLeavesHelp();
    void closingSummary_data();
    void closingSummary();
    void restartGivesTheSameConfiguration();
};

void TestStartup::init()
{
    // Every test starts with the same fixed port list.
    CommPortNum::setPortSource([] { return kFakePorts; });
}

void TestStartup::cleanup()
{
    ProgramFixture::destroyWindows();
    CommPortNum::setPortSource(nullptr);
    QCOMPARE(remainingWindows(), QStringList());
}

void TestStartup::startOrder()
{
    ProgramFixture f;
    QVERIFY(f.dir.isValid());
    // At start only the port window is shown.
    QCOMPARE(visibleWindows(), QStringList{"CommPortNum"});
    // The main window is already initialised behind it.
    QVERIFY(f.main && !f.main->isVisible());
    QCOMPARE(f.mainChild<QComboBox>("ButtonCombo")->count(), 33);
    QCOMPARE(f.mainChild<QComboBox>("BaudRate")->currentText(), QString("9600"));
    QCOMPARE(f.main->windowTitle(), QString("QX-40P"));
    QCOMPARE(entries(portList(f.commPortNum)),
             QStringList({"Select a Com Port", "COM1  available", "COM3  (not available)",
                          "COM12  available"}));
    // Index 0 is the prompt entry, so no port is chosen in advance.
    QCOMPARE(portList(f.commPortNum)->currentIndex(), 0);
    QCOMPARE(portPrompt(f.commPortNum)->text(),
             QString("Which com port will the QX-40 be connected to for programming?"));

    // An unavailable port is refused with a box, and the port window stays open for another
    // choice.
    f.pickPort("COM3  (not available)");
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QString("Please choose an AVAILABLE port"));
    QCOMPARE(visibleWindows(), QStringList{"CommPortNum"});

    // An available port hides the port window and shows the open chooser, while the main window
    // stays hidden.
    f.pickPort("COM12  available");
    QCOMPARE(visibleWindows(), QStringList{"OpenFile"});
    QVERIFY(f.commPortNum && !f.commPortNum->isVisible());
    QVERIFY(!f.main->isVisible());
}

void TestStartup::openChoice_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Configuration>("configuration");

    // The "create new" entry gives an empty configuration under the untitled caption; Lobby gives
    // the worked example under its file name.
    QTest::newRow("new") << "** Create new config file **"
                         << "QX-40P" << Configuration();
    QTest::newRow("stored") << "Lobby"
                            << "Lobby.qxc  -  QX-40" << fixtures::workedExample();
}

void TestStartup::openChoice()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(Configuration, configuration);

    ProgramFixture f;
    storeLobby();
    f.pickPort("COM1  available");
    f.pickInOpenFile(entry);

    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
    QCOMPARE(f.main->windowTitle(), caption);
    QVERIFY(f.main->document().configuration() == configuration);
    // The chooser is hidden rather than deleted, and it is reset to its first entry.
    OpenFile *openFile = f.main->dialogs().existingOpenChooser();
    QVERIFY(openFile && !openFile->isVisible());
    QCOMPARE(configurationList(openFile)->currentText(), QString("Select Config File"));
    QCOMPARE(f.boxes.shown.size(), 0);
}

void TestStartup::leavingAtStartUp_data()
{
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<bool>("cancelButton");

    // Without a port the port window is closed; with a port the open chooser is left either
    // through its Cancel button or by closing it.
    QTest::newRow("port window closed") << false << false;
    QTest::newRow("open chooser cancelled") << true << true;
    QTest::newRow("open chooser closed") << true << false;
}

void TestStartup::leavingAtStartUp()
{
    QFETCH(bool, portChosen);
    QFETCH(bool, cancelButton);

    ProgramFixture f;
    QWidget *leaving = f.commPortNum;
    if (portChosen) {
        f.pickPort("COM1  available");
        leaving = f.main->dialogs().existingOpenChooser();
    }
    // One step is run, and the result holds one quit-request count for it; exactly one request is
    // expected whichever window was left.
    const QList<int> quitRequests = quitRequestsAfterSteps({[&] {
        if (cancelButton)
            QTest::mouseClick(::cancelButton(f.main->dialogs().existingOpenChooser()),
                              Qt::LeftButton);
        else
            leaving->close();
    }});

    QCOMPARE(quitRequests, QList<int>{1});
    QCOMPARE(remainingWindows(), QStringList());
    QCOMPARE(f.boxes.shown.size(), 0);
}

void TestStartup::shutdownLeavesHelp()
{
    ProgramFixture f;
    f.startWithNewConfiguration("COM1  available");
    // Opens Help, the configuration summary and both choosers, giving the five windows checked
    // below.
    f.main->findChild<QAction *>("Content")->trigger();
    QTest::mouseClick(f.mainChild<QPushButton>("ShowConfig"), Qt::LeftButton);
    runCommand(f.main, "Load", "menu");
    runCommand(f.main, "Save", "menu");
    QCOMPARE(visibleWindows(),
             QStringList({"Configuration", "Help_form", "Main_form", "OpenFile", "SaveFile"}));

    CloseRecorder recorder;
    // The filter goes on every top-level window, so the order in which they are closed is
    // recorded.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->installEventFilter(&recorder);
    QStringList leftAfterMain;
    const QList<int> quitRequests = quitRequestsAfterSteps({
        [&] { f.main->close(); },
        [&] {
            leftAfterMain = remainingWindows();
            // After the main window has closed only Help is left, so the first top-level widget is
            // Help, and closing it is the second step.
            QApplication::topLevelWidgets().constFirst()->close();
        },
    });

    // Closing the main window closes its own windows, including the hidden port window, while Help
    // closes only in the second step.
    QCOMPARE(recorder.closed, QStringList({"Main_form", "OpenFile", "SaveFile", "Configuration",
                                           "CommPortNum", "Help_form"}));
    QCOMPARE(leftAfterMain, QStringList{"Help_form"});
    // No quit is requested while Help is still open; the one request comes when Help closes.
    QCOMPARE(quitRequests, QList<int>({0, 1}));
    QCOMPARE(remainingWindows(), QStringList());
    QCOMPARE(f.boxes.shown.size(), 0);
}

void TestStartup::closingSummary_data()
{
    QTest::addColumn<bool>("openChooserShown");
    QTest::newRow("open chooser hidden") << false;
    QTest::newRow("open chooser shown") << true;
}

void TestStartup::closingSummary()
{
    QFETCH(bool, openChooserShown);

    ProgramFixture f;
    f.startWithNewConfiguration("COM1  available");
    // The open chooser used at start still exists, although hidden.
    QVERIFY(f.main->dialogs().existingOpenChooser());
    if (openChooserShown)
        runCommand(f.main, "Load", "menu");
    QTest::mouseClick(f.mainChild<QPushButton>("ShowConfig"), Qt::LeftButton);
    ConfigurationView *summary = f.main->configurationView();
    QVERIFY(summary && summary->isVisible());

    QTest::mouseClick(summary->findChild<QPushButton *>("CloseButton"), Qt::LeftButton);

    // Runs the deferred deletions: the summary is deleted, and so is the hidden open chooser,
    // while one shown through Load is kept.
    deletePendingWindows();
    QVERIFY(!f.main->configurationView());
    QCOMPARE(f.main->dialogs().existingOpenChooser() != nullptr, openChooserShown);
    QVERIFY(f.main->isVisible());
}

void TestStartup::restartGivesTheSameConfiguration()
{
    ProgramFixture f;
    f.startWithNewConfiguration("COM1  available");
    // PWR goes into item 1 before Startup String is chosen and ON is typed for it; the element
    // counts 3 and 2 below match those letters.
    QTest::keyClicks(f.serOutText(), "PWR");
    pickEntry(f.mainChild<QComboBox>("BaudRate"), "19200");
    pickEntry(f.mainChild<QComboBox>("ButtonCombo"), "Startup String");
    pickEntry(f.mainChild<QComboBox>("StartupCondition"), "on CTS assertion");
    QTest::keyClicks(f.serOutText(), "ON");
    runCommand(f.main, "Save", "shortcut");
    f.saveAs("Lobby");
    QCOMPARE(f.main->windowTitle(), QString("Lobby.qxc  -  QX-40"));
    const Configuration saved = f.main->document().configuration();
    QCOMPARE(saved.table.item(1).elementCount(), 3);
    QCOMPARE(saved.table.item(33).elementCount(), 2);
    QCOMPARE(saved.startup, StartupCondition::CtsAssertion);
    QCOMPARE(saved.baudRate, QString("19200"));

    // Every window gone, then the program starts again in the same folder.
    ProgramFixture::destroyWindows();
    QCOMPARE(remainingWindows(), QStringList());
    f.start();
    f.pickPort("COM1  available");
    f.pickInOpenFile("Lobby");

    QVERIFY(f.main->document().configuration() == saved);
    QCOMPARE(f.mainChild<QComboBox>("BaudRate")->currentText(), QString("19200"));
    const auto sent = baudRateBytes(f.main->document().configuration().baudRate);
    QVERIFY(sent);
    // 75 × 256 + 0 = 19200, the chosen rate split into its high and low bytes.
    QCOMPARE(int(sent->high), 75);
    QCOMPARE(int(sent->low), 0);
    QCOMPARE(f.mainChild<QComboBox>("StartupCondition")->currentText(),
             QString("on CTS assertion"));
    // The editor shows item 1's PWR, not the ON typed for Startup String.
    QCOMPARE(f.serOutText()->toPlainText(), QString("PWR"));
    QCOMPARE(f.boxes.shown.size(), 0);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "programfixture.h"
#include "support/configurations.h"
#include "support/filesizelimit.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <csignal>

using namespace qx40;
using Box = MessageBoxes::Box;

namespace {

// isPrompt compares these texts exactly, so any change to the wording in the program must be made
// here as well.
const QString kNewPrompt = "Do you wish to save your current configuration?";
const QString kQuitPrompt = "Do you wish to save your current configuration before quitting?";
const QString kLobby = "patternConfigs/Lobby.qxc";
// A limit for what follows from the event loop, which no machine comes near.
constexpr int kEventMs = 30000;

// Lists the file names in patternConfigs under the current directory, sorted by name; the tests
// compare it to show that no extra file was written.
QStringList library()
{
    return QDir("patternConfigs").entryList(QDir::Files, QDir::Name);
}

// The title, the text and the Yes/No/Cancel buttons must all match.
bool isPrompt(const Box &box, const QString &text)
{
    return box.title == "New File" && box.text == text &&
           box.buttons == MessageBoxes::Buttons::YesNoCancel;
}

// The program past its start: Lobby, the worked example, loaded through the Load command and
// then edited, so that what is in the editor differs from every file.
struct Editing : ProgramFixture
{
    // The configuration just after "AB" was typed; the tests compare saved files and the editor
    // against it.
    Configuration edited;

    // A failed copy ends the whole run through qFatal, as no test in this file can go on without
    // Lobby.
    Editing()
    {
        if (!QDir().mkpath("patternConfigs") ||
            !QFile::copy(fixtures::path("worked-example.qxc"), kLobby))
            qFatal("cannot store Lobby");
        // Choosing the port starts with a new configuration; Load then makes Lobby the current
        // file, and the typing marks it as edited. cancelOrNo later reads the editor text back as
        // "ONAB".
        startWithNewConfiguration("COM1  available");
        runCommand(main, "Load", "shortcut");
        pickInOpenFile("Lobby");
        QTest::keyClicks(serOutText(), "AB");
        edited = main->document().configuration();
    }
};

// A main window that notes whether the busy pointer shows while its configuration is written.
class WatchedMainForm : public MainForm
{
public:
    // One entry is added for each call to writeFile, in order.
    QList<bool> busyWhileWriting;

protected:
    // Records whether a wait-cursor override is active at the moment of writing, then calls the
    // base class so the file is still written.
    Document::Outcome writeFile(const QString &path, const Configuration &configuration) override
    {
        busyWhileWriting << (QApplication::overrideCursor() &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        return MainForm::writeFile(path, configuration);
    }
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelOrNo_data();
    void cancelOrNo();
    void newYesSavesTheConfigurationOfTheAnswer_data();
    void newYesSavesTheConfigurationOfTheAnswer();
    void yesThenLeavingTheChooserStops_data();
    void yesThenLeavingTheChooserStops();
    void loadOpensTheRefilledChooser_data();
    void loadOpensTheRefilledChooser();
    void saveAlwaysGoesThroughTheChooser_data();
    void saveAlwaysGoesThroughTheChooser();
    void quitYesSavesThenEnds();
    void quitWaitsForAnOpenBox();
    void unreadableFolderReportedOnce_data();
    void unreadableFolderReportedOnce();
    void closeBoxAsksNothing();
    void saveBeyondFileSizeLimitIsReported();
    void saveShowsBusyPointerWhileWriting();
};

void TestFileCommands::init()
{
    // A single free port, COM1 at /dev/ttyS0, which is the "COM1  available" entry that Editing
    // picks.
    CommPortNum::setPortSource([] {
        return QList<PortEntry>{{1, {ProbeResult::Free, "/dev/ttyS0", std::nullopt}}};
    });
}

void TestFileCommands::cleanup()
{
    // Windows are destroyed before the port source is reset, and the final check makes sure no
    // window from one test is left over for the next.
    ProgramFixture::destroyWindows();
    CommPortNum::setPortSource(nullptr);
    QCOMPARE(remainingWindows(), QStringList());
}

void TestFileCommands::cancelOrNo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("no");

    // "how" names the way the command is given. A false "no" means the prompt is answered with
    // Cancel, and Quit has no toolbar row.
    QTest::newRow("New: Cancel, shortcut") << "New"
                                           << "shortcut" << false;
    QTest::newRow("New: No, shortcut") << "New"
                                       << "shortcut" << true;
    QTest::newRow("New: No, toolbar") << "New"
                                      << "toolbar" << true;
    QTest::newRow("New: No, menu") << "New"
                                   << "menu" << true;
    QTest::newRow("Quit: Cancel, shortcut") << "Quit"
                                            << "shortcut" << false;
    QTest::newRow("Quit: No, shortcut") << "Quit"
                                        << "shortcut" << true;
    QTest::newRow("Quit: No, menu") << "Quit"
                                    << "menu" << true;
}

// Neither answer writes anything; No goes on with the command, Cancel keeps the editor as it was.
void TestFileCommands::cancelOrNo()
{
    QFETCH(QString, command);
    QFETCH(QString, how);
    QFETCH(bool, no);
    const bool quit = command == "Quit";

    Editing f;
    // For Quit, a Save first makes the SaveFile chooser exist, which is why the Cancel case
    // expects it among the remaining windows.
    if (quit)
        runCommand(f.main, "Save", "menu");
    // One queued answer for the one prompt expected.
    f.boxes.answers = {no ? QMessageBox::No : QMessageBox::Cancel};
    runCommand(f.main, command, how);

    QCOMPARE(f.boxes.shown.size(), 1);
    QVERIFY(isPrompt(f.boxes.shown[0], quit ? kQuitPrompt : kNewPrompt));
    if (quit) {
        // No lets Quit end the program, so no window remains; Cancel leaves all four windows in
        // place.
        QCOMPARE(remainingWindows(),
                 no ? QStringList()
                    : QStringList({"CommPortNum", "Main_form", "OpenFile", "SaveFile"}));
    } else {
        QCOMPARE(visibleWindows(), QStringList{"Main_form"});
        // No goes on to a fresh untitled configuration, with the "QX-40P" title, no current path
        // and empty text. Cancel keeps Lobby together with its edits.
        QCOMPARE(f.main->windowTitle(), no ? QString("QX-40P") : QString("Lobby.qxc  -  QX-40"));
        QVERIFY(f.main->document().configuration() == (no ? Configuration() : f.edited));
        QCOMPARE(f.main->document().currentFilePath().isEmpty(), no);
        QCOMPARE(f.serOutText()->toPlainText(), no ? QString() : QString("ONAB"));
    }
    // In every row the stored Lobby file is unchanged and no new file has appeared.
    QCOMPARE(contents(kLobby), fixtures::read("worked-example.qxc"));
    QCOMPARE(library(), QStringList{"Lobby.qxc"});
}

void TestFileCommands::newYesSavesTheConfigurationOfTheAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("overwrite");

    QTest::newRow("new name") << "shortcut" << false;
    QTest::newRow("listed name overwritten") << "toolbar" << true;
}

void TestFileCommands::newYesSavesTheConfigurationOfTheAnswer()
{
    QFETCH(QString, how);
    QFETCH(bool, overwrite);

    Editing f;
    // The first Yes answers the save prompt. The second confirms overwriting Lobby in the "listed
    // name" row and is left unused in the "new name" row.
    f.boxes.answers = {QMessageBox::Yes, QMessageBox::Yes};
    runCommand(f.main, "New", how);
    SaveFile *chooser = f.main->dialogs().existingSaveChooser();
    QVERIFY(chooser && chooser->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    // The editor stays usable meanwhile; its later edits are not what the answer saved.
    QTest::keyClicks(f.serOutText(), "C");
    QCOMPARE(f.main->windowTitle(), QString("Lobby.qxc  -  QX-40"));

    // The spy is created before saving so that title changes made during the save are counted.
    QSignalSpy retitled(f.main.data(), &QWidget::windowTitleChanged);
    QString saved = "patternConfigs/Before.qxc";
    if (overwrite) {
        pickEntry(configurationList(chooser), "Lobby");
        saved = kLobby;
    } else {
        f.saveAs("Before");
    }

    QCOMPARE(contents(saved), writeConfiguration(f.edited));
    // New goes on from the event loop once the chooser has gone.
    while (f.main->windowTitle() != "QX-40P" && retitled.wait(kEventMs)) {
    }
    QCOMPARE(f.main->windowTitle(), QString("QX-40P"));
    QVERIFY(f.main->document().configuration() == Configuration());
    QCOMPARE(f.main->document().currentFilePath(), QString());
    QCOMPARE(f.serOutText()->toPlainText(), QString());
    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
}

void TestFileCommands::yesThenLeavingTheChooserStops_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("leaving");

    // Two commands times three ways of leaving gives six rows.
    for (const QString command : {"New", "Quit"}) {
        for (const QString leaving : {"Cancel", "close box", "overwrite cancelled"})
            QTest::addRow("%s, %s", qPrintable(command), qPrintable(leaving)) << command << leaving;
    }
}

void TestFileCommands::yesThenLeavingTheChooserStops()
{
    QFETCH(QString, command);
    QFETCH(QString, leaving);

    Editing f;
    f.boxes.answers = {QMessageBox::Yes};
    runCommand(f.main, command, "shortcut");
    SaveFile *chooser = f.main->dialogs().existingSaveChooser();
    QVERIFY(chooser && chooser->isVisible());
    if (leaving == "Cancel") {
        QTest::mouseClick(cancelButton(chooser), Qt::LeftButton);
    } else if (leaving == "close box") {
        chooser->close();
    } else {
        // Picking the listed Lobby asks whether to overwrite it; this Cancel answers that
        // question, not the save prompt.
        f.boxes.answers = {QMessageBox::Cancel};
        pickEntry(configurationList(chooser), "Lobby");
    }
    QVERIFY(!chooser || !chooser->isVisible());
    // Lets any queued continuation of the command run, so a New or Quit that wrongly went on would
    // show in the checks below.
    QCoreApplication::processEvents();

    // Nothing unsaved was thrown away, and nothing was written.
    QVERIFY(f.main);
    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
    QVERIFY(f.main->document().configuration() == f.edited);
    QCOMPARE(f.main->windowTitle(), QString("Lobby.qxc  -  QX-40"));
    QCOMPARE(contents(kLobby), fixtures::read("worked-example.qxc"));
    QCOMPARE(library(), QStringList{"Lobby.qxc"});

    // The command is over: a later save is only a save.
    runCommand(f.main, "Save", "menu");
    f.saveAs("Later");
    QCoreApplication::processEvents();
    QVERIFY(f.main);
    QCOMPARE(contents("patternConfigs/Later.qxc"), writeConfiguration(f.edited));
    QVERIFY(f.main->document().configuration() == f.edited);
    QCOMPARE(f.main->windowTitle(), QString("Later.qxc  -  QX-40"));
    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
}

void TestFileCommands::loadOpensTheRefilledChooser_data()
{
    // Supplies the "how" rows that the test reads with QFETCH.
    addCommandWayRows();
}

void TestFileCommands::loadOpensTheRefilledChooser()
{
    QFETCH(QString, how);

    Editing f;
    // Added is copied after Editing has already built the open chooser, so the list below shows
    // the chooser was filled again when Load opened it.
    QVERIFY(QFile::copy(fixtures::path("worked-example.qxc"), "patternConfigs/Added.qxc"));
    runCommand(f.main, "Load", how);

    OpenFile *chooser = f.main->dialogs().existingOpenChooser();
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(entries(configurationList(chooser)),
             QStringList({"Select Config File", "** Create new config file **", "Added", "Lobby"}));
    QCOMPARE(f.boxes.shown.size(), 0);
    QVERIFY(f.main->document().configuration() == f.edited);

    // No question: the loaded configuration replaces the edited one.
    pickEntry(configurationList(chooser), "Added");
    QVERIFY(f.main->document().configuration() == fixtures::workedExample());
    QCOMPARE(f.main->windowTitle(), QString("Added.qxc  -  QX-40"));
    QCOMPARE(f.boxes.shown.size(), 0);
    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
}

void TestFileCommands::saveAlwaysGoesThroughTheChooser_data()
{
    addCommandWayRows();
}

void TestFileCommands::saveAlwaysGoesThroughTheChooser()
{
    QFETCH(QString, how);

    Editing f;
    // Text left in the chooser's name field from before; opening the chooser through Save must
    // clear it.
    QTest::keyClicks(newNameEntry(&f.main->dialogs().saveChooser()), "left over");
    runCommand(f.main, "Save", how);

    SaveFile *chooser = f.main->dialogs().existingSaveChooser();
    QVERIFY(chooser && chooser->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    // The save chooser has its own first entry and no "create new" entry.
    QCOMPARE(entries(configurationList(chooser)),
             QStringList({"** Select Config File **", "Lobby"}));
    QCOMPARE(newNameEntry(chooser)->text(), QString());
    // A file is current, yet nothing is written before the chooser confirms.
    QCOMPARE(contents(kLobby), fixtures::read("worked-example.qxc"));
    QCOMPARE(f.boxes.shown.size(), 0);

    // Choosing an existing name asks before overwriting, and Yes lets the write go ahead.
    f.boxes.answers = {QMessageBox::Yes};
    pickEntry(configurationList(chooser), "Lobby");
    QCOMPARE(contents(kLobby), writeConfiguration(f.edited));
    QVERIFY(!chooser->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(f.main->document().configuration() == f.edited);
    QCOMPARE(visibleWindows(), QStringList{"Main_form"});
}

void TestFileCommands::quitYesSavesThenEnds()
{
    Editing f;
    f.boxes.answers = {QMessageBox::Yes};
    runCommand(f.main, "Quit", "shortcut");
    // The C typed after the answer must not reach Last.qxc.
    QTest::keyClicks(f.serOutText(), "C");
    QSignalSpy destroyed(f.main.data(), &QObject::destroyed);
    f.saveAs("Last");

    QCOMPARE(contents("patternConfigs/Last.qxc"), writeConfiguration(f.edited));
    // A null f.main means the window was already deleted, which counts as ended as well, since the
    // spy cannot catch a signal that has already been sent.
    QVERIFY(!f.main || destroyed.wait(kEventMs));
    QCOMPARE(remainingWindows(), QStringList());
}

void TestFileCommands::quitWaitsForAnOpenBox()
{
    Editing f;
    f.boxes.answers = {QMessageBox::Yes};
    runCommand(f.main, "Quit", "shortcut");
    // A box of the main window still open as the chooser saves, as when an upload ends then.
    auto *box = new QDialog(f.main);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    QCOMPARE(QApplication::activeModalWidget(), box);
    SaveFile *chooser = f.main->dialogs().existingSaveChooser();
    QVERIFY(chooser);
    newNameEntry(chooser)->setText("Last");
    saveButton(chooser)->click();
    // Delivers the work queued by the click, so the file is written, but the window stays visible
    // because the box is still open.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(contents("patternConfigs/Last.qxc"), writeConfiguration(f.edited));
    QVERIFY(f.main && f.main->isVisible());

    QSignalSpy destroyed(f.main.data(), &QObject::destroyed);
    // Once the box is gone, the Quit that was waiting goes ahead.
    delete box;
    QVERIFY(!f.main || destroyed.wait(kEventMs));
    QCOMPARE(remainingWindows(), QStringList());
}

void TestFileCommands::unreadableFolderReportedOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Load") << "Load";
    QTest::newRow("Save") << "Save";
}

void TestFileCommands::unreadableFolderReportedOnce()
{
    QFETCH(QString, command);
    Editing f;
    // Load has made its chooser already; a fresh one is created as on a first use.
    f.main->dialogs().existingOpenChooser()->close();
    deletePendingWindows();
    QVERIFY(QDir("patternConfigs").removeRecursively());
    // A plain file named patternConfigs takes the folder's place, so the folder can no longer be
    // listed.
    QFile blocker("patternConfigs");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Boxes from the setup are cleared, so the count below covers only this command.
    f.boxes.shown.clear();

    runCommand(f.main, command, "shortcut");
    // Exactly one box, not one from the listing and another from opening the chooser.
    QCOMPARE(f.boxes.shown.size(), 1);
    QVERIFY(!f.boxes.shown.first().text.isEmpty());
}

void TestFileCommands::closeBoxAsksNothing()
{
    Editing f;
    // Closing the window itself neither asks a question nor saves, even with unsaved edits.
    f.main->close();
    QCOMPARE(f.boxes.shown.size(), 0);
    QCOMPARE(remainingWindows(), QStringList());
    QCOMPARE(library(), QStringList{"Lobby.qxc"});
}

void TestFileCommands::saveBeyondFileSizeLimitIsReported()
{
    if (!FileSizeLimit::supported())
        QSKIP("no file-size limit on this system");
#ifdef SIGXFSZ
    // As a fresh process has it: the program itself must stop the signal from ending it.
    std::signal(SIGXFSZ, SIG_DFL);
#endif
    Editing f;
    runCommand(f.main, "Save", "shortcut");
    {
        // The limit is in force only inside this block, that is, only for the save.
        const FileSizeLimit limit(16);
        f.saveAs("Big");
    }
    QCOMPARE(f.boxes.shown.size(), 1);
    const QString text = f.boxes.shown.first().text;
    // The message names the full path of the file that could not be written and the system's
    // reason.
    QVERIFY2(text.startsWith("Cannot write \"") &&
                 text.endsWith("/patternConfigs/Big.qxc\": File too large"),
             qPrintable(text));
    // No partly written Big.qxc is left in the folder.
    QCOMPARE(library(), QStringList{"Lobby.qxc"});
    // The edits are still there to be saved elsewhere.
    QVERIFY(f.main->document().configuration() == f.edited);
}

void TestFileCommands::saveShowsBusyPointerWhileWriting()
{
    // Uses its own temporary directory and no Editing fixture, so the main window here is this
    // test's WatchedMainForm.
    TempWorkingDir dir;
    RecordingMessageBoxes boxes;
    WatchedMainForm main;
    main.show();
    // Calls the save directly, without the chooser, so writeFile runs exactly once.
    QVERIFY(main.saveConfiguration(QDir::current().filePath("Kept.qxc")));
    // The wait cursor was active during the single write and is removed again after it.
    QCOMPARE(main.busyWhileWriting, QList<bool>{true});
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(QFile::exists("Kept.qxc"));
}

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"

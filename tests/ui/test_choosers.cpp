// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/library.h"
#include "support/bytenames.h"
#include "support/filecontents.h"
#include "support/pickentry.h"
#include "support/smallwindowfixture.h"
#include "texts/filetexts.h"
#include "texts/usertexts.h"
#include "ui/chooserlist.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <unistd.h>
#endif

using namespace qx40;
using Box = MessageBoxes::Box;

// Registers the button set with Qt's meta-type system, so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(MessageBoxes::Buttons)

namespace {

// A relative path, so the folder lies in whatever directory the test runs in.
const QString kFolder = QStringLiteral("patternConfigs");
// The entries each chooser lists ahead of any file; a listing is expected to be these followed by
// the file names.
const QStringList kOpenFixed = {"Select Config File", "** Create new config file **"};
const QStringList kSaveFixed = {"** Select Config File **"};

// Opening for writing creates each file empty, or empties one that exists. A QVERIFY here returns
// from this helper only, so the calling test goes on after a failure.
void storeFiles(const QStringList &names)
{
    QVERIFY(QDir().mkpath(kFolder));
    for (const QString &name : names) {
        QFile file(kFolder + '/' + name);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
    }
}

#ifdef Q_OS_UNIX
// Stores a file by its name's bytes, which Qt's own file classes cannot all write.
void storeFileBytes(const QByteArray &name)
{
    // The name goes into a failure message as hex, since its bytes may not print.
    QVERIFY(QDir().mkpath(kFolder));
    QVERIFY2(makeFileByBytes(kFolder, name), name.toHex().constData());
}

// The chooser's list and the note below it, whichever chooser it is.
struct Chooser
{
    QWidget *window;
    QComboBox *list;
    QPushButton *cancel;
    ChooserNote *note;
    // The fixed client size expected of that chooser before any note grows it.
    QSize clientSize;
    QStringList fixed;
};

// Asks the window registry for the chooser of that kind and finds its parts; the sizes are the
// ones looks checks for each chooser.
Chooser chooser(Dialogs &dialogs, bool save)
{
    if (save) {
        SaveFile &window = dialogs.saveChooser();
        return {&window,
                configurationList(&window),
                cancelButton(&window),
                unlistedNote(&window),
                QSize(228, 169),
                kSaveFixed};
    }
    OpenFile &window = dialogs.openChooser();
    return {&window,
            configurationList(&window),
            cancelButton(&window),
            unlistedNote(&window),
            QSize(227, 103),
            kOpenFixed};
}

void refill(const Chooser &chooser)
{
    // The two choosers share no refill through QWidget, so the kind is recovered by cast; any
    // window that is not a save chooser is taken as an open chooser.
    if (auto *save = qobject_cast<SaveFile *>(chooser.window))
        save->refillList();
    else
        qobject_cast<OpenFile *>(chooser.window)->refillList();
}
#endif

// Every file below the working directory, relative to it.
QStringList filesBelowWorkingDir()
{
    QStringList files;
    // Recursive and with hidden files, so a name like ".qxc" counts; sorted so two snapshots
    // compare equal whatever order the directory gives.
    QDirIterator it(QDir::currentPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir::current().relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestChoosers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looks_data();
    void looks();
    void listing_data();
    void listing();
    void folderThatCannotBeCreated();
    void noteOnNamesThatAreNotUtf8_data();
    void noteOnNamesThatAreNotUtf8();
    void noteIsHeard_data();
    void noteIsHeard();
    void openPick_data();
    void openPick();
    void savePickOverwrite_data();
    void savePickOverwrite();
    void savePickWithoutQuestion_data();
    void savePickWithoutQuestion();
    void saveNew_data();
    void saveNew();
    void emptyName();
    void typedNameIsRefused_data();
    void typedNameIsRefused();
    void cancelAndCloseBox_data();
    void cancelAndCloseBox();
    void reopenedSaveChooserStartsUnsaved();

private:
    std::unique_ptr<SmallWindowFixture> m_fixture;
};

void TestChoosers::init()
{
    m_fixture = std::make_unique<SmallWindowFixture>();
    QVERIFY(m_fixture->dir.isValid());
}

void TestChoosers::cleanup()
{
#ifdef Q_OS_UNIX
    // Names that are not UTF-8 are removed by the helper that handles raw byte names, before the
    // fixture is destroyed.
    removeNamesThatAreNotUtf8(kFolder);
#endif
    m_fixture.reset();
    // Destroying the fixture must leave no top-level widget, hidden choosers included.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestChoosers::looks_data()
{
    // Rows: which chooser, its caption, its fixed client size, and the texts of its visible labels
    // and of its buttons, in the order the window's children are found.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("buttons");

    QTest::newRow("open") << false << "Configuration File Selection" << QSize(227, 103)
                          << QStringList{"Select Configuration File"} << QStringList{"Cancel"};
    QTest::newRow("save") << true << "Save File" << QSize(228, 169)
                          << QStringList{"Save As -  Existing Config", "or", "Save As - New Config"}
                          << QStringList{"Save", "Cancel"};
}

void TestChoosers::looks()
{
    QFETCH(bool, save);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, buttons);

    // The conditional needs one type for both branches, hence the casts to the common base.
    QWidget *window = save ? static_cast<QWidget *>(&m_fixture->dialogs.saveChooser())
                           : static_cast<QWidget *>(&m_fixture->dialogs.openChooser());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->windowTitle(), caption);
    verifyFixedWindow(window, clientSize);

    QStringList labelTexts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // The note below the layout shows only when the list leaves files out.
        if (label->isHidden())
            continue;
        labelTexts << label->text();
        // Captions are bold at 9.75 points; buttons and the list below use 8.25.
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), 9.75);
        // A wider substitute face must not cut a caption off.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
    QCOMPARE(labelTexts, labels);
    QStringList buttonTexts;
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        buttonTexts << button->text();
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSizeF(), 8.25);
    }
    QCOMPARE(buttonTexts, buttons);

    auto *list = window->findChild<QComboBox *>("PatternSelector");
    QVERIFY(list);
    // Not editable, so a name can only be picked, never typed into the list; the list holds the
    // focus once the window shows.
    QVERIFY(!list->isEditable());
    QCOMPARE(list->font().pointSizeF(), 8.25);
    QCOMPARE(window->focusWidget(), static_cast<QWidget *>(list));
}

void TestChoosers::listing_data()
{
    // Rows: the files stored, and the names both choosers must list after their fixed entries.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("missing folder") << QStringList() << QStringList();
    // Five of these are listed without their extension, ".qxc" as an empty name; "x.QXC",
    // "notes.txt", "abc" and "c.qxc.qxc" are not. The expected order is that of the full file
    // names by character code: ".qxc" first, "Zed.qxc" ahead of the lower-case names, and "a
    // b.qxc" before "a.qxc" as a blank sorts before a dot.
    QTest::newRow("mixed folder") << QStringList{"abc.qxc",   "Zed.qxc",   "a.qxc",
                                                 "a b.qxc",   "notes.txt", "x.QXC",
                                                 "c.qxc.qxc", ".qxc",      "abc"}
                                  << QStringList{"", "Zed", "a b", "a", "abc"};
}

void TestChoosers::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    if (!files.isEmpty())
        storeFiles(files);
    // A sub-folder is never listed, whatever its name.
    QDir().mkpath(kFolder + "/sub.qxc");

    OpenFile &open = m_fixture->dialogs.openChooser();
    QCOMPARE(entries(configurationList(&open)), kOpenFixed + names);
    // Each list starts on its first fixed entry.
    QCOMPARE(configurationList(&open)->currentIndex(), 0);
    // Every file listed: no note.
    QVERIFY(unlistedNote(&open)->isHidden());

    SaveFile &save = m_fixture->dialogs.saveChooser();
    QCOMPARE(entries(configurationList(&save)), kSaveFixed + names);
    QCOMPARE(configurationList(&save)->currentIndex(), 0);
    QVERIFY(unlistedNote(&save)->isHidden());

    // A refill sees files stored since, and empties the name box.
    storeFiles({"new.qxc"});
    newNameEntry(&save)->setText("typed");
    open.refillList();
    save.refillList();
    QVERIFY(entries(configurationList(&open)).contains("new"));
    QVERIFY(entries(configurationList(&save)).contains("new"));
    QCOMPARE(newNameEntry(&save)->text(), QString());
    // Listing a usable folder raises no message.
    QVERIFY(m_fixture->boxes.shown.isEmpty());
}

void TestChoosers::folderThatCannotBeCreated()
{
    // A plain file where the folder should be.
    QFile blocker(kFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Each chooser fills its list as it is made, finds the folder unusable and reports it once:
    // two boxes, both with the text that listConfigurations gives again below.
    OpenFile &open = m_fixture->dialogs.openChooser();
    QCOMPARE(entries(configurationList(&open)), kOpenFixed);
    SaveFile &save = m_fixture->dialogs.saveChooser();
    QCOMPARE(entries(configurationList(&save)), kSaveFixed);

    const std::optional<FolderFailure> failure = listConfigurations().failure;
    QVERIFY(failure);
    const QString error = folderFailureText(*failure);
    QVERIFY(!error.isEmpty());
    QCOMPARE(m_fixture->boxes.shown.size(), 2);
    for (const Box &box : m_fixture->boxes.shown) {
        QCOMPARE(box.text, error);
        QCOMPARE(box.title, QString("QX-40"));
        QCOMPARE(box.buttons, MessageBoxes::Buttons::Ok);
    }
}

void TestChoosers::noteOnNamesThatAreNotUtf8_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestChoosers::noteOnNamesThatAreNotUtf8()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows' file names are UTF-16: every name is valid");
#else
    QFETCH(bool, save);
    // Not UTF-8, but no configuration file: no note.
    storeFileBytes("notes\xe9.txt");
    storeFiles({"Lobby.qxc", QString::fromUtf8("Caf\u00e9.qxc")});
    // The expected order puts the UTF-8 name first, as C sorts before L.
    const QStringList names = {QString::fromUtf8("Caf\u00e9"), "Lobby"};

    const Chooser c = chooser(m_fixture->dialogs, save);
    c.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.window));
    // With no unreadable name the note stays hidden and the window keeps its fixed size.
    QVERIFY(!c.note->isVisible());
    QCOMPARE(entries(c.list), c.fixed + names);
    verifyFixedWindow(c.window, c.clientSize);

    // One file the list cannot hold: the note says so below the layout's controls, which keep
    // their places.
    storeFileBytes("Caf\xe9.qxc");
    refill(c);
    // The unreadable name adds no entry; only the note tells of it.
    QCOMPARE(entries(c.list), c.fixed + names);
    QVERIFY(c.note->isVisible());
    QCOMPARE(c.note->text(), unlistedNamesText(1));
    QVERIFY(c.note->text().contains("1 configuration file is not listed"));
    QVERIFY(c.note->text().contains("not valid UTF-8"));
    QVERIFY(c.note->text().contains("Rename"));
    const QRect cancel = c.cancel->geometry();
    QVERIFY(c.note->geometry().top() > cancel.bottom());
    QVERIFY(c.note->geometry().left() >= 0);
    QVERIFY(c.note->geometry().right() < c.window->width());
    // The window grows by the note, and its whole text shows.
    QVERIFY(c.note->geometry().bottom() < c.window->height());
    // A height equal to what the wrapped text needs at the note's width means no line of it is cut
    // off.
    QCOMPARE(c.note->height(), c.note->heightForWidth(c.note->width()));
    // The width stays the client width scaled by the logical DPI over 96: at 96 the open chooser
    // stays 227 wide; at 144 it is qRound(227 × 1.5) = qRound(340.5) = 341, and the save chooser
    // 342.
    QCOMPARE(c.window->width(), qRound(c.clientSize.width() * c.window->logicalDpiX() / 96.0));
    // Minimum and maximum equal the size: the window is fixed again, at its grown height.
    QCOMPARE(c.window->minimumSize(), c.window->size());
    QCOMPARE(c.window->maximumSize(), c.window->size());
    // Direct children only, as the layout's controls are; no visible one may overlap the note.
    for (QWidget *control : c.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != c.note && control->isVisible())
            QVERIFY2(!control->geometry().intersects(c.note->geometry()),
                     qPrintable(control->objectName()));
    }

    // A second unreadable name turns the count to 2 and the wording to the plural.
    storeFileBytes("\xff.qxc");
    refill(c);
    QCOMPARE(c.note->text(), unlistedNamesText(2));
    QVERIFY(c.note->text().startsWith("2 configuration files are not listed"));

    // Renamed, they are listed and the note goes.
    QCOMPARE(std::rename("patternConfigs/Caf\xe9.qxc", "patternConfigs/Cafe.qxc"), 0);
    // Like the rename above, the removal goes through a call that takes the name's bytes as they
    // are.
    QCOMPARE(::unlink("patternConfigs/\xff.qxc"), 0);
    refill(c);
    // The renamed file is listed ahead of the two stored at the start.
    QCOMPARE(entries(c.list),
             c.fixed + QStringList({"Cafe", QString::fromUtf8("Caf\u00e9"), "Lobby"}));
    // With no unreadable name left, the note hides and the window goes back to its fixed size; no
    // box was shown on the way.
    QVERIFY(!c.note->isVisible());
    verifyFixedWindow(c.window, c.clientSize);
    QVERIFY(m_fixture->boxes.shown.isEmpty());
#endif
}

void TestChoosers::noteIsHeard_data()
{
    noteOnNamesThatAreNotUtf8_data();
}

// A screen reader hears the note with the list, which has the focus, and finds it in the window.
void TestChoosers::noteIsHeard()
{
#ifndef Q_OS_UNIX
    QSKIP("Windows' file names are UTF-16: every name is valid");
#else
    QFETCH(bool, save);
    storeFiles({"Lobby.qxc"});
    const Chooser c = chooser(m_fixture->dialogs, save);
    c.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.window));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(c.list);
    QAccessibleInterface *note = QAccessible::queryAccessibleInterface(c.note);
    QVERIFY(list && note);
    // Before any unlisted file the list has no description and the note is marked invisible to
    // readers.
    QCOMPARE(list->text(QAccessible::Description), QString());
    QVERIFY(note->state().invisible);

    storeFileBytes("Caf\xe9.qxc");
    storeFileBytes("Hall\xa0.qxc");
    refill(c);
    const QString text = unlistedNamesText(2);
    // The note's text becomes the list's description word for word, and the list keeps the focus
    // through the refill.
    QCOMPARE(list->text(QAccessible::Description), text);
    QCOMPARE(c.window->focusWidget(), static_cast<QWidget *>(c.list));
    QCOMPARE(note->role(), QAccessible::StaticText);
    QCOMPARE(note->text(QAccessible::Name), text);
    QVERIFY(!note->state().invisible);
    // Among the window's own parts, as its other labels are.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(c.window);
    bool found = false;
    for (int i = 0; i < window->childCount(); ++i)
        found = found || window->child(i) == note;
    QVERIFY(found);

    // Gone with the files.
    QCOMPARE(::unlink("patternConfigs/Caf\xe9.qxc"), 0);
    QCOMPARE(::unlink("patternConfigs/Hall\xa0.qxc"), 0);
    refill(c);
    // Both go back once the files are gone: the description empties and the note is invisible
    // again.
    QCOMPARE(list->text(QAccessible::Description), QString());
    QVERIFY(note->state().invisible);
#endif
}

void TestChoosers::openPick_data()
{
    // Rows: whether the main window counts as shown, the entry index and its text, the calls the
    // main window must receive in order, and whether the chooser stays on screen.
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("staysShown");

    // The list reads: the two fixed entries, then "", "Lobby" and "Select Config File".
    const QStringList load = {"loadConfiguration patternConfigs/Lobby.qxc", "showMainWindow"};
    // A new configuration shows the main window first and then starts it; a load reads the file
    // before the window shows.
    const QStringList create = {"showMainWindow", "startNewConfiguration"};
    QTest::newRow("prompt") << false << 0 << "Select Config File" << QStringList() << true;
    QTest::newRow("new at start-up")
        << false << 1 << "** Create new config file **" << create << false;
    QTest::newRow("new from main window")
        << true << 1 << "** Create new config file **" << create << false;
    QTest::newRow("empty name") << true << 2 << ""
                                << QStringList{"loadConfiguration patternConfigs/.qxc",
                                               "showMainWindow"}
                                << false;
    QTest::newRow("stored at start-up") << false << 3 << "Lobby" << load << false;
    QTest::newRow("stored from main window") << true << 3 << "Lobby" << load << false;
    // A stored file named like the prompt sits at index 4; picking it does what the prompt does:
    // no call, and the chooser stays.
    QTest::newRow("stored name equal to the prompt")
        << true << 4 << "Select Config File" << QStringList() << true;
}

void TestChoosers::openPick()
{
    QFETCH(bool, mainShown);
    QFETCH(int, index);
    QFETCH(QString, entry);
    QFETCH(QStringList, calls);
    QFETCH(bool, staysShown);
    storeFiles({"Lobby.qxc", ".qxc", "Select Config File.qxc"});
    // In these rows the calls are the same whether the main window counts as shown or not.
    m_fixture->main.shown = mainShown;

    OpenFile &open = m_fixture->dialogs.openChooser();
    open.show();
    // Guards the row: the index must point at the entry the row names, or the pick would test
    // another entry.
    QCOMPARE(configurationList(&open)->itemText(index), entry);
    pickEntry(configurationList(&open), index);

    QCOMPARE(m_fixture->main.calls, calls);
    QCOMPARE(open.isVisible(), staysShown);
    // An action puts the list back at position 0; a prompt's text leaves it where it is.
    QCOMPARE(configurationList(&open)->currentIndex(), staysShown ? index : 0);
    // Hidden, not destroyed: the registry still holds the same window.
    deletePendingWindows();
    QCOMPARE(m_fixture->dialogs.existingOpenChooser(), &open);
    QVERIFY(m_fixture->boxes.shown.isEmpty());
}

void TestChoosers::savePickOverwrite_data()
{
    // Rows: the answer to the overwrite question, whether the file is written, and whether the
    // chooser stays: Yes writes and hides, No stays without writing, Cancel hides without writing.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("staysShown");

    QTest::newRow("yes") << QMessageBox::Yes << true << false;
    QTest::newRow("no") << QMessageBox::No << false << true;
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
}

void TestChoosers::savePickOverwrite()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, written);
    QFETCH(bool, staysShown);
    storeFiles({"Lobby.qxc", "Stage.qxc"});

    SaveFile &save = m_fixture->dialogs.saveChooser();
    save.show();
    QSignalSpy savedSpy(&save, &SaveFile::saved);
    QSignalSpy goneSpy(&save, &SaveFile::noLongerShown);
    newNameEntry(&save)->setText("typed");
    // Queued before the pick, so the recorded box answers with it.
    m_fixture->boxes.answers << answer;
    pickEntry(configurationList(&save), "Stage");

    QCOMPARE(m_fixture->boxes.shown.size(), 1);
    QCOMPARE(m_fixture->boxes.shown[0].title, QString("Save File"));
    QCOMPARE(m_fixture->boxes.shown[0].text,
             QString("Do you wish to overwrite the existing file 'Stage'"));
    QCOMPARE(m_fixture->boxes.shown[0].buttons, MessageBoxes::Buttons::YesNoCancel);

    // storeFiles left the file empty, so it holds the configuration's bytes only when written.
    QCOMPARE(contents("patternConfigs/Stage.qxc"),
             written ? m_fixture->main.configuration : QByteArray());
    QCOMPARE(m_fixture->main.calls.contains("saveConfiguration patternConfigs/Stage.qxc"), written);
    QCOMPARE(savedSpy.size(), written ? 1 : 0);
    QCOMPARE(save.isVisible(), staysShown);
    QCOMPARE(goneSpy.size(), staysShown ? 0 : 1);
    // noLongerShown carries whether the file was saved.
    if (!staysShown)
        QCOMPARE(goneSpy[0][0].toBool(), written);
    QCOMPARE(configurationList(&save)->currentIndex(), 0);
    // Whatever the answer, the list is back at its first entry and the typed name is gone.
    QCOMPARE(newNameEntry(&save)->text(), QString());
    // The list's answers hide the chooser at most; it is kept.
    deletePendingWindows();
    QCOMPARE(m_fixture->dialogs.existingSaveChooser(), &save);
}

void TestChoosers::savePickWithoutQuestion_data()
{
    // Rows: the prompt, and a file listed but deleted before the pick; neither asks a question nor
    // calls the main window.
    QTest::addColumn<QString>("entry");
    QTest::newRow("prompt") << "** Select Config File **";
    QTest::newRow("file gone since the fill") << "Gone";
}

void TestChoosers::savePickWithoutQuestion()
{
    QFETCH(QString, entry);
    storeFiles({"Gone.qxc"});
    SaveFile &save = m_fixture->dialogs.saveChooser();
    save.show();
    // Removed after the fill, so its entry is still listed.
    QVERIFY(QFile::remove("patternConfigs/Gone.qxc"));
    newNameEntry(&save)->setText("typed");

    pickEntry(configurationList(&save), entry);

    QVERIFY(m_fixture->boxes.shown.isEmpty());
    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(save.isVisible());
    QCOMPARE(configurationList(&save)->currentIndex(), 0);
    QCOMPARE(newNameEntry(&save)->text(), QString());
    // The pick does not create the deleted file again.
    QVERIFY(!QFile::exists("patternConfigs/Gone.qxc"));
}

void TestChoosers::saveNew_data()
{
    // Rows: the typed name, the queued answers, whether the main window's save succeeds, the file
    // that save targets, whether save is called, and whether the file ends up with the
    // configuration.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("saveCalled");
    QTest::addColumn<bool>("written");

    using Answers = QList<QMessageBox::StandardButton>;
    const Answers yes{QMessageBox::Yes};
    QTest::newRow("new name") << "Hall" << Answers() << true << "Hall.qxc" << true << true;
    // The extension is always added: "x.qxc" targets "x.qxc.qxc", and " Hall " keeps its blanks as
    // " Hall .qxc".
    QTest::newRow("typed extension") << "x.qxc" << Answers() << true << "x.qxc.qxc" << true << true;
    QTest::newRow("blanks kept") << " Hall " << Answers() << true << " Hall .qxc" << true << true;
    QTest::newRow("existing, yes") << "Lobby" << yes << true << "Lobby.qxc" << true << true;
    QTest::newRow("existing, no") << "Lobby" << Answers{QMessageBox::No} << true << "Lobby.qxc"
                                  << false << false;
    QTest::newRow("existing, cancel")
        << "Lobby" << Answers{QMessageBox::Cancel} << true << "Lobby.qxc" << false << false;
    // A failed save is still called but leaves the file as it was, and no saved signal follows.
    QTest::newRow("save fails") << "Hall" << Answers() << false << "Hall.qxc" << true << false;
}

void TestChoosers::saveNew()
{
    QFETCH(QString, name);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(bool, saveSucceeds);
    QFETCH(QString, file);
    QFETCH(bool, saveCalled);
    QFETCH(bool, written);
    storeFiles({"Lobby.qxc"});
    m_fixture->main.saveSucceeds = saveSucceeds;
    const QString path = "patternConfigs/" + file;
    // Read before the chooser acts, so a file nothing was written to can be compared with it.
    const QByteArray before = contents(path);

    // A QPointer, as the chooser is deleted in this test and the pointer must turn null rather
    // than dangle.
    QPointer<SaveFile> save = &m_fixture->dialogs.saveChooser();
    save->show();
    QSignalSpy savedSpy(save.data(), &SaveFile::saved);
    QSignalSpy goneSpy(save.data(), &SaveFile::noLongerShown);
    QTest::keyClicks(newNameEntry(save), name);
    // Typed by keys, so the entry must have taken every character, blanks included.
    QCOMPARE(newNameEntry(save)->text(), name);
    m_fixture->boxes.answers = answers;
    QTest::mouseClick(saveButton(save), Qt::LeftButton);

    // A question only for an existing file.
    QCOMPARE(m_fixture->boxes.shown.size(), answers.size());
    if (!answers.isEmpty())
        QCOMPARE(m_fixture->boxes.shown[0].text,
                 "Do you wish to overwrite the existing file '" + name + "'");
    QCOMPARE(m_fixture->main.calls,
             saveCalled ? QStringList{"saveConfiguration " + path} : QStringList());
    QCOMPARE(contents(path), written ? m_fixture->main.configuration : before);
    QCOMPARE(savedSpy.size(), written ? 1 : 0);
    // One noLongerShown in every row, carrying whether the file was written.
    QCOMPARE(goneSpy.size(), 1);
    QCOMPARE(goneSpy[0][0].toBool(), written);

    // Every outcome closes the chooser; the next Save gets a new one.
    QVERIFY(!save->isVisible());
    QCOMPARE(configurationList(save)->currentIndex(), 0);
    QCOMPARE(newNameEntry(save)->text(), QString());
    // The registry drops the chooser at once, before its deletion runs.
    QCOMPARE(m_fixture->dialogs.existingSaveChooser(), nullptr);
    deletePendingWindows();
    QVERIFY(save.isNull());
}

void TestChoosers::emptyName()
{
    storeFiles({"Lobby.qxc"});
    SaveFile &save = m_fixture->dialogs.saveChooser();
    save.show();
    QSignalSpy goneSpy(&save, &SaveFile::noLongerShown);
    // The entry is set directly rather than picked; the Save that follows still asks for a name,
    // since the name box is empty.
    configurationList(&save)->setCurrentIndex(1);

    QTest::mouseClick(saveButton(&save), Qt::LeftButton);

    QCOMPARE(m_fixture->boxes.shown.size(), 1);
    QCOMPARE(m_fixture->boxes.shown[0].text, QString("Please enter a Pattern Configuration name"));
    QCOMPARE(m_fixture->boxes.shown[0].title, QString("QX-40"));
    QCOMPARE(m_fixture->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(save.isVisible());
    QCOMPARE(goneSpy.size(), 0);
    // The chosen entry and the chooser both stay, and the registry keeps the same chooser.
    QCOMPARE(configurationList(&save)->currentIndex(), 1);
    QCOMPARE(m_fixture->dialogs.existingSaveChooser(), &save);
}

void TestChoosers::typedNameIsRefused_data()
{
    // Names that point out of the folder or into another one, names of folders themselves, and
    // control characters.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../escape";
    QTest::newRow("sub-folder") << "sub/name";
    QTest::newRow("absolute") << "/tmp/qx40-outside";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("pasted NUL") << QString("Lobby") + QChar(0) + "x";
    QTest::newRow("pasted tab") << "Lob\tby";
}

void TestChoosers::typedNameIsRefused()
{
    QFETCH(QString, name);
    // A real sub-folder, so "sub/name" names a place that exists.
    QDir().mkpath(kFolder + "/sub");
    SaveFile &save = m_fixture->dialogs.saveChooser();
    save.show();
    QSignalSpy goneSpy(&save, &SaveFile::noLongerShown);
    // A snapshot of every file, compared after the refusal to show nothing was written anywhere
    // below.
    const QStringList filesBefore = filesBelowWorkingDir();

    // Control characters cannot be typed, only pasted.
    QGuiApplication::clipboard()->setText(name);
    QTest::keyClick(newNameEntry(&save), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(newNameEntry(&save)->text(), name);
    QTest::mouseClick(saveButton(&save), Qt::LeftButton);

    QCOMPARE(m_fixture->boxes.shown.size(), 1);
    // The expected text comes from the program's own rule; a name it accepted gets a text no box
    // shows, so that row fails with the word in its message.
    const std::optional<NameRefusal> refusal = nameRefusal(name);
    QCOMPARE(m_fixture->boxes.shown[0].text,
             refusal ? nameRefusalText(*refusal) : QString("(accepted)"));
    QCOMPARE(m_fixture->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QVERIFY(m_fixture->main.calls.isEmpty());
    QCOMPARE(filesBelowWorkingDir(), filesBefore);
    // The absolute name, with the extension added, is not created either.
    QVERIFY(!QFile::exists("/tmp/qx40-outside.qxc"));
    QVERIFY(save.isVisible());
    QCOMPARE(goneSpy.size(), 0);
    // The refused name stays in the box for the user to change.
    QCOMPARE(newNameEntry(&save)->text(), name);
}

void TestChoosers::cancelAndCloseBox_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("mainShown");

    // Every combination of chooser, way of leaving and start state: eight rows, such as "save,
    // close box, at start-up".
    for (const bool save : {false, true}) {
        for (const bool closeBox : {false, true}) {
            for (const bool mainShown : {false, true}) {
                QTest::addRow("%s, %s, %s", save ? "save" : "open",
                              closeBox ? "close box" : "Cancel",
                              mainShown ? "from main window" : "at start-up")
                    << save << closeBox << mainShown;
            }
        }
    }
}

void TestChoosers::cancelAndCloseBox()
{
    QFETCH(bool, save);
    QFETCH(bool, closeBox);
    QFETCH(bool, mainShown);
    m_fixture->main.shown = mainShown;

    // A QPointer, since the chooser is deleted during the test and a plain pointer would not show
    // it.
    QPointer<QWidget> window;
    QPushButton *cancel = nullptr;
    // Only the save chooser has noLongerShown, so the spy exists for it alone.
    std::unique_ptr<QSignalSpy> goneSpy;
    if (save) {
        SaveFile &chooser = m_fixture->dialogs.saveChooser();
        goneSpy = std::make_unique<QSignalSpy>(&chooser, &SaveFile::noLongerShown);
        window = &chooser;
        cancel = cancelButton(&chooser);
    } else {
        OpenFile &chooser = m_fixture->dialogs.openChooser();
        window = &chooser;
        cancel = cancelButton(&chooser);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // close() returns true when the window accepts closing.
    if (closeBox)
        QVERIFY(window->close());
    else
        QTest::mouseClick(cancel, Qt::LeftButton);

    QVERIFY(!window->isVisible());
    // Either way the registry forgets the chooser at once, and the pending deletion destroys it.
    QCOMPARE(save ? static_cast<QWidget *>(m_fixture->dialogs.existingSaveChooser())
                  : static_cast<QWidget *>(m_fixture->dialogs.existingOpenChooser()),
             nullptr);
    deletePendingWindows();
    QVERIFY(window.isNull());
    // Leaving the chooser at start-up, with no main window shown, closes the main window; from a
    // shown main window it makes no call.
    QCOMPARE(m_fixture->main.calls, mainShown ? QStringList() : QStringList{"closeMainWindow"});
    if (goneSpy) {
        QCOMPARE(goneSpy->size(), 1);
        // Leaving this way reports nothing saved.
        QCOMPARE(goneSpy->at(0).at(0).toBool(), false);
    }
    QVERIFY(m_fixture->boxes.shown.isEmpty());
}

void TestChoosers::reopenedSaveChooserStartsUnsaved()
{
    // A save by overwriting hides the chooser but keeps it; shown again and cancelled, it must
    // report false, so the earlier save's result does not carry over.
    storeFiles({"Lobby.qxc"});
    SaveFile &save = m_fixture->dialogs.saveChooser();
    save.show();
    QSignalSpy goneSpy(&save, &SaveFile::noLongerShown);

    m_fixture->boxes.answers << QMessageBox::Yes;
    pickEntry(configurationList(&save), "Lobby");
    QVERIFY(!save.isVisible());
    // Shown again by the next Save, then left with Cancel: nothing saved this time.
    save.refillList();
    save.show();
    QTest::mouseClick(cancelButton(&save), Qt::LeftButton);

    QCOMPARE(goneSpy.size(), 2);
    QCOMPARE(goneSpy[0][0].toBool(), true);
    QCOMPARE(goneSpy[1][0].toBool(), false);
}

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each.
QTEST_MAIN(TestChoosers)
#include "test_choosers.moc"

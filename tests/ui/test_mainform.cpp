// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainformfixture.h"

#include "model/constants.h"
#include "support/tempworkingdir.h"
#include "support/windowhelpers.h"
#include "ui/savefile.h"

#include <QAction>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace qx40;

namespace {
// The two bytes the upload sends for the rate the configuration holds.
BaudRateBytes sentBaudRate(const MainForm &form)
{
    // Drives the main form through MainFormFixture and checks it as a whole: starting a new
    // configuration, the baud rate bytes, loading and saving .qxc files, the actions, accessible
    // names, tab order, the drawn rectangle and the text format of message boxes. sentBaudRate
    // takes the rate held in the document's configuration and turns it into the two bytes the
    // upload sends. When baudRateBytes gives none, it falls back to zero bytes. Tests that compare
    // files use the fixtures in QX40_FIXTURES_DIR. f.boxes.shown records each message box the form
    // shows, so an empty list means none appeared.
    return baudRateBytes(form.document().configuration().baudRate).value_or(BaudRateBytes{});
}
} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void reinitialisationRestoresEverything();
    void baudRatePick_data();
    void baudRatePick();
    void loadShowsTheFile();
    void saveMakesFileCurrent();
    void menuAndToolbar_data();
    void menuAndToolbar();
    void everyControlHasAnAccessibleName();
    void tabOrder();
    void reinitialisationFocusesOpenSaveChooser();
    void rectangleEndsAtItsCorners();
    void messageBoxesShowPlainText();
};

void TestMainForm::reinitialisationRestoresEverything()
{
    MainFormFixture f;
    // Every setting is changed first, including the last item's string and its startup condition,
    // so each check below proves a reset rather than an untouched default.
    QTest::keyClicks(f.serOutText, "PWR");
    MainFormFixture::pick(f.baudRate, 5);
    MainFormFixture::pick(f.waitTime, 4);
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    MainFormFixture::pick(f.startupCondition, 1);
    QTest::keyClicks(f.serOutText, "S");
    f.hexText->setText("41");

    f.form.startNewConfiguration();

    // Items run from 1 to kItemCount, and each must be empty and carry its default name again.
    for (int n = 1; n <= kItemCount; ++n) {
        QCOMPARE(f.form.document().configuration().table.item(n).elementCount(), 0);
        QCOMPARE(f.form.document().configuration().table.item(n).name, itemName(n));
    }
    QCOMPARE(f.form.currentItem(), 1);
    QCOMPARE(entries(f.buttonCombo), itemNames());
    QCOMPARE(f.buttonCombo->currentIndex(), 0);
    QCOMPARE(entries(f.baudRate), QStringList({"1200", "2400", "4800", "9600", "19200", "57600"}));
    QCOMPARE(f.baudRate->currentText(), QString("9600"));
    // The two bytes make up the rate as high * 256 + low: 37 * 256 + 128 = 9600.
    QCOMPARE(int(sentBaudRate(f.form).high), 37);
    QCOMPARE(int(sentBaudRate(f.form).low), 128);
    QCOMPARE(entries(f.waitTime), QStringList({"10  ms", "50  ms", "250 ms", "1   sec", "5   sec",
                                               "30  sec", "1   min", "5   min", "10  min"}));
    QCOMPARE(f.waitTime->currentIndex(), 0);
    QCOMPARE(entries(f.startupCondition), QStringList({"on QX-40 power on", "on CTS assertion"}));
    QCOMPARE(f.startupCondition->currentIndex(), 0);
    // The startup condition is hidden because item 1 is current; the last item is where it shows.
    QVERIFY(!f.startupCondition->isVisible());
    // The whole configuration must equal a default-constructed one, which covers anything the
    // single checks miss.
    QCOMPARE(f.form.document().configuration(), Configuration());
    QCOMPARE(f.display(), QString());
    QCOMPARE(f.stringLengthLbl->text(), QString("0"));
    QCOMPARE(f.hexText->text(), QString());
    QCOMPARE(f.form.windowTitle(), QString("QX-40P"));
    QVERIFY(f.form.document().currentFilePath().isEmpty());
    QCOMPARE(f.form.findChild<QLabel *>("NameLabel")->text(), QString("QX-40"));
    QCOMPARE(f.form.findChild<QLabel *>("VersionLabel")->text(), QString("Version 1.2"));
    QVERIFY(f.form.isVisible());
}

void TestMainForm::baudRatePick_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    // In each row high * 256 + low gives the rate: 4 * 256 + 176 = 1200, 75 * 256 = 19200 and 225
    // * 256 = 57600.
    QTest::newRow("1200") << 0 << 4 << 176;
    QTest::newRow("19200") << 4 << 75 << 0;
    QTest::newRow("57600") << 5 << 225 << 0;
}

void TestMainForm::baudRatePick()
{
    QFETCH(int, index);
    QFETCH(int, high);
    QFETCH(int, low);
    MainFormFixture f;
    MainFormFixture::pick(f.baudRate, index);
    QCOMPARE(int(sentBaudRate(f.form).high), high);
    QCOMPARE(int(sentBaudRate(f.form).low), low);
    // The configuration stores the rate as the list's text, for example "19200".
    QCOMPARE(f.form.document().configuration().baudRate, f.baudRate->currentText());
}

void TestMainForm::loadShowsTheFile()
{
    MainFormFixture f;
    // The form is moved to the last item first, so the load must bring it back to item 1.
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    f.form.loadConfiguration(QStringLiteral(QX40_FIXTURES_DIR "/worked-example.qxc"));
    QVERIFY(f.boxes.shown.isEmpty());
    QCOMPARE(f.form.currentItem(), 1);
    QCOMPARE(f.buttonCombo->currentIndex(), 0);
    QCOMPARE(f.display(), QString("ON"));
    QCOMPARE(f.stringLengthLbl->text(), QString("2"));
    QCOMPARE(f.startupCondition->currentText(), QString("on CTS assertion"));
    QCOMPARE(f.baudRate->currentText(), QString("19200"));
    // The file's rate of 19200 gives the high byte 75, as in baudRatePick.
    QCOMPARE(int(sentBaudRate(f.form).high), 75);
    // Titles take the form: file name, two spaces, a dash, two spaces, then QX-40.
    QCOMPARE(f.form.windowTitle(), QString("worked-example.qxc  -  QX-40"));
}

void TestMainForm::saveMakesFileCurrent()
{
    QTemporaryDir dir;
    MainFormFixture f;
    // This builds by hand what worked-example.qxc holds (the string ON, 19200 and on CTS
    // assertion), so the saved bytes must match that file exactly.
    QTest::keyClicks(f.serOutText, "ON");
    MainFormFixture::pick(f.baudRate, 4);
    // The startup condition list shows only on the last item, so End picks that item first.
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    MainFormFixture::pick(f.startupCondition, 1);
    const QString path = dir.filePath("Lobby.qxc");
    QVERIFY(f.form.saveConfiguration(path));
    QCOMPARE(f.form.windowTitle(), QString("Lobby.qxc  -  QX-40"));
    QCOMPARE(f.form.document().currentFilePath(), path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(QX40_FIXTURES_DIR "/worked-example.qxc"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected.readAll());

    // A save into a folder that does not exist fails and shows a QX-40 box. The title and the
    // current file stay as they were.
    QVERIFY(!f.form.saveConfiguration(dir.filePath("missing-folder/Other.qxc")));
    QVERIFY(!f.boxes.shown.isEmpty());
    QCOMPARE(f.boxes.shown.last().title, QString("QX-40"));
    QCOMPARE(f.form.windowTitle(), QString("Lobby.qxc  -  QX-40"));
}

void TestMainForm::menuAndToolbar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("New") << "New"
                         << "New" << QKeySequence("Ctrl+N");
    QTest::newRow("Load") << "Load"
                          << "Load" << QKeySequence("Ctrl+L");
    QTest::newRow("Save") << "Save"
                          << "Save" << QKeySequence("Ctrl+S");
    QTest::newRow("Quit") << "Quit"
                          << "Quit" << QKeySequence("Ctrl+Q");
    QTest::newRow("Content") << "Content"
                             << "Content" << QKeySequence();
    QTest::newRow("NewFile") << "NewFile"
                             << "New File" << QKeySequence();
    QTest::newRow("OpenFile") << "OpenFile"
                              << "Open File" << QKeySequence();
    QTest::newRow("SaveFile") << "SaveFile"
                              << "Save File" << QKeySequence();
}

void TestMainForm::menuAndToolbar()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    MainFormFixture f;
    const QAction *action = f.form.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    // Only the actions whose names end in File are checked for a tool tip equal to their text,
    // their own name as data and a 16 by 16 icon.
    if (name.endsWith("File")) {
        QCOMPARE(action->toolTip(), text);
        QCOMPARE(action->data().toString(), name);
        QCOMPARE(action->icon().pixmap(16, 16).size(), QSize(16, 16));
    }
}

void TestMainForm::everyControlHasAnAccessibleName()
{
    MainFormFixture f;
    const QList<QWidget *> controls =
        f.form.centralWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Requiring at least 20 children stops the loop from passing when the search finds few
    // controls or none.
    QVERIFY(controls.size() >= 20);
    for (const QWidget *control : controls)
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
}

void TestMainForm::tabOrder()
{
    MainFormFixture f;
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // When the form first becomes active, the focus starts on UploadButton.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("UploadButton"));
    QTest::keyClick(f.buttonCombo, Qt::Key_End); // the startup condition list takes part too
    // The focus goes back to UploadButton, since End left it on ButtonCombo.
    f.form.findChild<QPushButton *>("UploadButton")->setFocus();

    QStringList order;
    // Thirteen Tabs pass through the twelve other controls and must arrive back at UploadButton,
    // which closes the cycle.
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"ButtonCombo", "HexText", "WaitTime", "WaitButton", "HexButton",
                                 "SerOutText", "BaudRate", "NewFile", "OpenFile", "SaveFile",
                                 "ShowConfig", "StartupCondition", "UploadButton"}));
}

void TestMainForm::reinitialisationFocusesOpenSaveChooser()
{
    MainFormFixture f;
    TempWorkingDir dir;
    SaveFile &saveChooser = f.form.dialogs().saveChooser();
    saveChooser.show();
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    // Starting a new configuration while the save chooser is open must bring the chooser to the
    // front.
    f.form.startNewConfiguration();
    // QTRY_COMPARE polls, because the activation arrives later through the event loop.
    QTRY_COMPARE(QApplication::activeWindow(), &saveChooser);
    QVERIFY(saveChooser.isVisible());
}

void TestMainForm::rectangleEndsAtItsCorners()
{
    MainFormFixture f;
    QWidget *picture = f.form.findChild<QWidget *>("Image1");
    QVERIFY(picture);
    const QImage image = picture->grab().toImage();
    // The pixel positions below hold only for the unscaled 640 by 504 picture.
    if (image.size() != QSize(640, 504))
        QSKIP("the screen is scaled");
    const auto black = [&image](int x, int y) { return image.pixelColor(x, y) == Qt::black; };
    // Corners (23, 161) and (598, 413); points on the lines clear of every control.
    for (const QPoint corner :
         {QPoint(23, 161), QPoint(598, 161), QPoint(23, 413), QPoint(598, 413)})
        QVERIFY2(black(corner.x(), corner.y()),
                 qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(black(598, 300));
    // The right edge is one pixel wide: black at x 598 but not at 597 or 599. The bottom edge is
    // the same at y 413.
    QVERIFY(!black(599, 300));
    QVERIFY(!black(597, 300));
    QVERIFY(black(300, 413));
    QVERIFY(!black(300, 414));
    QVERIFY(!black(300, 412));
}

// Configuration names reach the boxes' texts; "<b>x" must show as typed.
void TestMainForm::messageBoxesShowPlainText()
{
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // The lambda captures itself by reference so that it can reschedule itself. Until the modal
    // box exists, it retries every 10 ms. It then records the box's format and text and clicks
    // Cancel.
    std::function<void()> answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, answer);
            return;
        }
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Cancel)->click();
    };
    // This is queued before askYesNoCancel, whose modal box blocks the call until answer presses
    // Cancel.
    QTimer::singleShot(0, answer);
    const QString text = "Do you wish to overwrite the existing file '<b>x'";
    QCOMPARE(askYesNoCancel(nullptr, "Save File", text), QMessageBox::Cancel);
    // The plain text format keeps <b> from being read as markup, so the text shows as typed.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"

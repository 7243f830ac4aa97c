// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainformfixture.h"

#include "link/portnames.h"
#include "support/simulatedbox.h"
#include "support/uploadwindowtexts.h"

#include <QAccessible>
#include <QProgressBar>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace qx40;
using qx40::test::BoxThread;
using qx40::test::SimulatedBox;
using namespace uploadwindow;

namespace {
constexpr int kComPort = 7;
// No machine is this slow to answer, so a slow machine cannot turn a success into a failure.
constexpr int kPatientReplyTimeout = 30000;
// Only for the exchange that is meant to go unanswered.
constexpr int kShortReplyTimeout = 40;
constexpr int kUploadEndMs = 60000;

// What the window showed while a box was up.
struct Seen
{
    QString title;
    QString text;
    QColor button;
    QString caption;
    QString percentage;
    bool busyPointer = false;
    // What a screen reader hears of the button and the percentage meanwhile.
    QString buttonName;
    QString buttonDescription;
    QString percentageName;
};

// A main window wired to a simulated box on COM7, recording the window's state at each box.
struct UploadFixture : MainFormFixture
{
    QTemporaryDir links;
    SimulatedBox box;
    QPushButton *uploadButton = form.findChild<QPushButton *>("UploadButton");
    QList<Seen> seen;
    QSignalSpy ended{&form, &MainForm::uploadEnded};

    explicit UploadFixture(const SimulatorOptions &options = {},
                           BoxThread boxThread = BoxThread::Own)
        : box(options, boxThread)
    {
        setPortLinkFolder(links.path());
        form.setCommPort(QString::number(kComPort));
        timings.replyTimeoutMs = kPatientReplyTimeout;
        boxes.onShow = [this](const qx40::MessageBoxes::Box &shown) {
            auto *percentage = form.findChild<QLabel *>("PercentageLabel");
            QAccessibleInterface *button = QAccessible::queryAccessibleInterface(uploadButton);
            seen.append(
                {shown.title, shown.text, uploadButton->palette().color(QPalette::Button),
                 uploadButton->text(), percentage->text(),
                 QApplication::overrideCursor() != nullptr, button->text(QAccessible::Name),
                 button->text(QAccessible::Description),
                 QAccessible::queryAccessibleInterface(percentage)->text(QAccessible::Name)});
        };
    }
    ~UploadFixture() { setPortLinkFolder(QString()); }

    bool startBox()
    {
        QString error;
        const bool started = box.start(links.path(), kComPort, &error);
        if (!started)
            qWarning() << error;
        return started;
    }
    // Presses Upload; true while the upload then runs.
    bool press()
    {
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        return form.isUploading();
    }
    void upload()
    {
        QTest::mouseClick(uploadButton, Qt::LeftButton);
        QVERIFY(waitForEnd());
        QVERIFY(!form.isUploading());
    }
    // Some uploads end inside the press itself.
    bool waitForEnd() { return !ended.isEmpty() || ended.wait(kUploadEndMs); }
    // From exchange on (numbered from 1, the sync byte) replies are awaited only briefly: the
    // box has answered everything before it by then.
    void shortenReplyTimeoutAt(int exchange)
    {
        if (exchange <= 1) {
            timings.replyTimeoutMs = kShortReplyTimeout;
            return;
        }
        QObject::connect(&box, &SimulatedBox::byteReceived, &form, [this, exchange] {
            if (box.exchangeCount() == exchange - 1)
                timings.replyTimeoutMs = kShortReplyTimeout;
        });
    }
    QStringList texts() const
    {
        QStringList list;
        for (const Seen &s : seen)
            list << s.text;
        return list;
    }
    void verifyReset() const
    {
        QCOMPARE(uploadButton->text(), QString("Upload"));
        QCOMPARE(uploadButton->palette().color(QPalette::Button),
                 QApplication::palette(uploadButton).color(QPalette::Button));
        QVERIFY(!form.findChild<QProgressBar *>("ProgressBar")->isVisible());
        QCOMPARE(form.findChild<QProgressBar *>("ProgressBar")->value(), 0);
        QVERIFY(!form.findChild<QLabel *>("PercentLabel")->isVisible());
        QVERIFY(!form.findChild<QLabel *>("PercentageLabel")->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// A box at the line's real pace, so that an upload is still running after a press.
SimulatorOptions paced()
{
    SimulatorOptions options;
    options.paced = true;
    return options;
}

} // namespace

class TestMainFormUpload : public QObject
{
    Q_OBJECT

private slots:
    void success();
    void secondPressDoesNothing();
    void closingStopsTheUpload();
    void progressRefreshIsHalfASecond();
    void failures_data();
    void failures();
    void theButtonIsHeardAsItShows_data();
    void theButtonIsHeardAsItShows();
    void lineLost();
    void portBusy();
    void missingPort();
    void savesCurrentFileFirst();
    void failedSaveStopsBeforeSending();
};

void TestMainFormUpload::success()
{
    UploadFixture f;
    QVERIFY(f.startBox());
    QTest::keyClicks(f.serOutText, "PW");
    f.insertWait(3);
    MainFormFixture::pick(f.baudRate, 4);
    f.upload();

    QCOMPARE(f.texts(), QStringList{"Upload completed successfully!"});
    QCOMPARE(f.seen.at(0).title, QString("QX-40"));
    QCOMPARE(f.seen.at(0).button, kGreen);
    QCOMPARE(f.seen.at(0).caption, QString("Uploading"));
    QCOMPARE(f.seen.at(0).percentage, QString("100 %"));
    QVERIFY(f.seen.at(0).busyPointer);
    QByteArray expected("\xaa\x00\x4b\x01", 4);
    expected += QByteArray("\x04PW\x1b\x03", 5) + QByteArray(32, '\0');
    QCOMPARE(f.box.lastUpload(), expected);
    f.verifyReset();
}

void TestMainFormUpload::secondPressDoesNothing()
{
    UploadFixture f(paced());
    QVERIFY(f.startBox());
    QVERIFY(f.press());
    QTest::mouseClick(f.uploadButton, Qt::LeftButton);
    QVERIFY(f.waitForEnd());
    QCOMPARE(f.ended.count(), 1);
    QCOMPARE(f.texts(), QStringList{"Upload completed successfully!"});
    QCOMPARE(f.box.received().count(char(0xAA)), 1);
}

void TestMainFormUpload::closingStopsTheUpload()
{
    UploadFixture f(paced());
    QVERIFY(f.startBox());
    QVERIFY(f.press());
    QVERIFY(f.form.close());
    QVERIFY(!f.form.isUploading());
    QVERIFY(f.seen.isEmpty());
    f.verifyReset();
    // The port was released: another opener can have it at once.
    QSerialPort next(f.box.devicePath());
    QVERIFY(next.open(QIODevice::ReadWrite));
}

// The real figure is read from the timer while a reply is awaited, rather than waited out.
void TestMainFormUpload::progressRefreshIsHalfASecond()
{
    SimulatorOptions options;
    options.stopAnsweringAt = 2;
    UploadFixture f(options);
    QVERIFY(f.startBox());
    QSignalSpy received(&f.box, &SimulatedBox::byteReceived);
    QVERIFY(f.press());
    // The sync byte was answered and the first baud-rate byte now awaits its reply.
    while (received.count() < 2)
        QVERIFY(received.wait(kUploadEndMs));

    const auto *tracker = f.form.findChild<QTimer *>("UploadTracker");
    QVERIFY(tracker);
    QVERIFY(tracker->isActive());
    QVERIFY(!tracker->isSingleShot());
    QCOMPARE(tracker->interval(), 500);
    QCOMPARE(tracker->timerType(), Qt::PreciseTimer);
    QVERIFY(f.form.close());
    QVERIFY(!tracker->isActive());
}

void TestMainFormUpload::failures_data()
{
    QTest::addColumn<bool>("answerSync");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no answer at all") << false << 0 << QStringList{kMessageA};
    QTest::newRow("first baud byte unanswered") << true << 2 << QStringList{kMessageB, kMessageA};
    QTest::newRow("string byte unanswered") << true << 6 << QStringList{kMessageB, kMessageA};
}

void TestMainFormUpload::failures()
{
    QFETCH(bool, answerSync);
    QFETCH(int, stopAt);
    QFETCH(QStringList, messages);
    SimulatorOptions options;
    options.answerSync = answerSync;
    options.stopAnsweringAt = stopAt;
    // The time-out is shortened as the box takes in the byte before the unanswered one.
    UploadFixture f(options, BoxThread::Test);
    QVERIFY(f.startBox());
    f.shortenReplyTimeoutAt(answerSync ? stopAt : 1);
    QTest::keyClicks(f.serOutText, "AB");
    f.upload();

    QCOMPARE(f.texts(), messages);
    const Seen &a = f.seen.last();
    QCOMPARE(a.title, kTitleA);
    QCOMPARE(a.button, kRed);
    if (messages.size() == 2) {
        QCOMPARE(f.seen.at(0).title, kTitleB);
        QCOMPARE(f.seen.at(0).button, kGreen);
    }
    // Nothing follows the byte that went unanswered.
    QCOMPARE(f.box.lastUpload().size(), qsizetype(stopAt ? stopAt : 1));
    f.verifyReset();
}

void TestMainFormUpload::theButtonIsHeardAsItShows_data()
{
    QTest::addColumn<bool>("answerSync");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("percentage");
    QTest::newRow("success") << true << "upload in progress"
                             << "100 %";
    QTest::newRow("no answer") << false << "upload failed"
                               << "0 %";
}

// The colour reaches a screen reader as the button's description, the caption as its name.
void TestMainFormUpload::theButtonIsHeardAsItShows()
{
    QFETCH(bool, answerSync);
    QFETCH(QString, meaning);
    QFETCH(QString, percentage);
    SimulatorOptions options;
    options.answerSync = answerSync;
    UploadFixture f(options);
    QVERIFY(f.startBox());
    if (!answerSync)
        f.shortenReplyTimeoutAt(1);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(f.uploadButton);
    const QString idle = button->text(QAccessible::Description);
    QCOMPARE(idle, f.uploadButton->toolTip());
    f.upload();

    const Seen &atTheEnd = f.seen.last();
    QCOMPARE(atTheEnd.buttonName, QString("Uploading"));
    QCOMPARE(atTheEnd.buttonDescription, meaning);
    QCOMPARE(atTheEnd.percentageName, percentage);
    QCOMPARE(button->text(QAccessible::Name), QString("Upload"));
    QCOMPARE(button->text(QAccessible::Description), idle);
}

// The box's side hangs up while a reply is awaited.
void TestMainFormUpload::lineLost()
{
    SimulatorOptions options;
    options.hangUpAt = 6;
    UploadFixture f(options);
    QVERIFY(f.startBox());
    const QString device = f.box.devicePath();
    QTest::keyClicks(f.serOutText, "AB");
    f.upload();

    QCOMPARE(f.texts(), QStringList({"Error Number: 8300",
                                     "error msg: The connection to " + device + " was lost"}));
    QCOMPARE(f.seen.at(0).title, QString("QX-40"));
    QCOMPARE(f.seen.at(1).title, QString("QX-40"));
    QCOMPARE(f.box.lastUpload().size(), qsizetype(6));
    f.verifyReset();
    // Reported once: the line's further failures find the port closed.
    QVERIFY(!f.ended.wait(200));
    QCOMPARE(f.seen.size(), 2);
}

void TestMainFormUpload::portBusy()
{
    UploadFixture f;
    QVERIFY(f.startBox());
    QSerialPort holder(f.box.devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    f.upload();
    QCOMPARE(f.texts(), QStringList{"Port not available, please free up the selected port"});
    QCOMPARE(f.seen.at(0).title, QString("Comm Port Error"));
    // The port never opened, so the button never turned green.
    QCOMPARE(f.seen.at(0).caption, QString("Upload"));
    QVERIFY(f.seen.at(0).button != kGreen);
    QVERIFY(f.box.received().isEmpty());
    f.verifyReset();
}

void TestMainFormUpload::missingPort()
{
    UploadFixture f;
    QFile::link(f.links.filePath("no-such-device"), portLinkPath(kComPort));
    f.upload();
    QCOMPARE(f.seen.size(), 2);
    QVERIFY(f.seen.at(0).text.startsWith("Error Number: "));
    QVERIFY(f.seen.at(0).text.size() > QString("Error Number: ").size());
    QVERIFY(f.seen.at(1).text.startsWith("error msg: "));
    QCOMPARE(f.seen.at(1).title, QString("QX-40"));
    QCOMPARE(f.seen.at(0).caption, QString("Upload"));
    QVERIFY(f.seen.at(0).button != kGreen);
    f.verifyReset();
}

void TestMainFormUpload::savesCurrentFileFirst()
{
    QTemporaryDir dir;
    UploadFixture f;
    QVERIFY(f.startBox());
    const QString path = dir.filePath("Lobby.qxc");
    QVERIFY(f.form.saveConfiguration(path));
    QTest::keyClicks(f.serOutText, "ON");
    MainFormFixture::pick(f.baudRate, 4);
    QTest::keyClick(f.buttonCombo, Qt::Key_End);
    MainFormFixture::pick(f.startupCondition, 1);
    f.upload();
    QCOMPARE(f.texts(), QStringList{"Upload completed successfully!"});
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(QX40_FIXTURES_DIR "/worked-example.qxc"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected.readAll());
}

void TestMainFormUpload::failedSaveStopsBeforeSending()
{
    QTemporaryDir dir;
    UploadFixture f;
    QVERIFY(f.startBox());
    // A missing file becomes current; its folder does not exist, so the save must fail.
    f.form.loadConfiguration(dir.filePath("no-folder/Gone.qxc"));
    f.seen.clear();
    f.upload();
    QCOMPARE(f.seen.size(), 2);
    QVERIFY(f.seen.at(0).text.startsWith("Error Number: "));
    QVERIFY(f.seen.at(1).text.startsWith("error msg: "));
    QVERIFY(f.box.received().isEmpty());
    f.verifyReset();
}

QTEST_MAIN(TestMainFormUpload)
#include "test_mainform_upload.moc"

#include "mainformfixture.h"

#include "boxsimulator.h"
#include "link/portnames.h"

#include <QProgressBar>
#include <QSerialPort>
#include <QTemporaryDir>

using namespace qx40;

namespace {
constexpr int kComPort = 7;
constexpr int kShortReplyTimeout = 40;
constexpr int kShortTrackerInterval = 5;

const QString kMessageA = "Cannot communicate with the QX-40. Cycle power, then check connection "
                          "cable and programming switch.";
const QString kTitleA = "Error With QX-40 communication";
const QString kMessageB =
    "Problem sending data to the QX-40. Cycle power on the QX-40 and re-try operation";
const QString kTitleB = "Error With QX-40";

// What the window showed while a box was up.
struct Seen
{
    QString title;
    QString text;
    QColor button;
    QString caption;
    QString percentage;
    bool busyPointer = false;
};

// A main window wired to a simulated box on COM7, recording the window's state at each box.
struct UploadFixture : MainFormFixture
{
    QTemporaryDir links;
    BoxSimulator box;
    QPushButton *uploadButton = form.findChild<QPushButton *>("UploadButton");
    QList<Seen> seen;

    explicit UploadFixture(const SimulatorOptions &options = {}) : box(options)
    {
        setPortLinkFolder(links.path());
        form.setCommPort(QString::number(kComPort));
        form.setReplyTimeout(kShortReplyTimeout);
        form.setUploadTrackerInterval(kShortTrackerInterval);
        boxes.onShow = [this](const qx40::MessageBoxes::Box &shown) {
            seen.append({shown.title, shown.text, uploadButton->palette().color(QPalette::Button),
                         uploadButton->text(), form.findChild<QLabel *>("PercentageLabel")->text(),
                         QApplication::overrideCursor() != nullptr});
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
        QTRY_VERIFY_WITH_TIMEOUT(!form.isUploading(), 20000);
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

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
} // namespace

class TestMainFormUpload : public QObject
{
    Q_OBJECT

private slots:
    void success();
    void secondPressDoesNothing();
    void closingStopsTheUpload();
    void failures_data();
    void failures();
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
    QTRY_VERIFY_WITH_TIMEOUT(!f.form.isUploading(), 20000);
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
    UploadFixture f(options);
    QVERIFY(f.startBox());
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
    QVERIFY(f.form.save_file(path));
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
    f.form.load_file(dir.filePath("no-folder/Gone.qxc"));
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

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "programfixture.h"
#include "support/configurations.h"
#include "support/linkfixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <memory>

using namespace qx40;

namespace {

// Matches the "COM3" in kPortEntry.
constexpr int kComPort = 3;
const QString kPortEntry = "COM3  available";
const QString kLobby = "patternConfigs/Lobby.qxc";
// No machine is this slow to answer, so a slow machine cannot turn a success into a failure.
constexpr int kPatientReplyTimeout = 30000;
constexpr int kUploadEndMs = 60000;

// The program with the real port list, in which only a simulated box on COM3 exists.
struct WithBox : ProgramFixture
{
    // links is declared before box, so it is constructed first and is already there when the
    // constructor adds the box to it.
    std::unique_ptr<test::LinkFolder> links = std::make_unique<test::LinkFolder>();
    std::unique_ptr<test::SimulatedBox> box;

    // If the box cannot be added, the program is not started and box stays null; each test checks
    // for this with QVERIFY(f.box). The reply timeout is set before start() so that the program
    // uses it.
    explicit WithBox(const SimulatorOptions &options = {}) : ProgramFixture(false)
    {
        box = links->addBox(kComPort, options);
        if (!box)
            return;
        timings.replyTimeoutMs = kPatientReplyTimeout;
        start();
    }
    QPushButton *uploadButton() const { return mainChild<QPushButton>("UploadButton"); }
    // The spy is created before the click because uploadEnded may already have been sent by the
    // time the click returns; in that case the spy is already non-empty and no wait is needed.
    void upload()
    {
        QSignalSpy ended(main.data(), &MainForm::uploadEnded);
        QTest::mouseClick(uploadButton(), Qt::LeftButton);
        QVERIFY(!ended.isEmpty() || ended.wait(kUploadEndMs));
        QVERIFY(!main->isUploading());
    }
};

} // namespace

class TestProgramUpload : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fromThePortWindowToAFinishedUpload();
    void uploadSavesOnlyTheCurrentFile_data();
    void uploadSavesOnlyTheCurrentFile();
    void closingDuringAnUpload();
};

void TestProgramUpload::cleanup()
{
    ProgramFixture::destroyWindows();
    QCOMPARE(remainingWindows(), QStringList());
}

void TestProgramUpload::fromThePortWindowToAFinishedUpload()
{
    WithBox f;
    QVERIFY(f.box);
    QSignalSpy completed(f.box.get(), &test::SimulatedBox::uploadCompleted);
    QCOMPARE(entries(portList(f.commPortNum)), QStringList({"Select a Com Port", kPortEntry}));

    f.startWithNewConfiguration(kPortEntry);
    QTest::keyClicks(f.serOutText(), "PWR");
    f.upload();

    // The box saw exactly one complete upload.
    QCOMPARE(completed.count(), 1);
    // Sync, 9600 low byte first, power on, then each item's length and bytes.
    QCOMPARE(f.box->lastUpload(), QByteArray("\xAA\x80\x25\x01\x03PWR") + QByteArray(32, '\0'));
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QString("Upload completed successfully!"));
    // The device is released once the upload is over.
    QVERIFY(test::isFree(f.box->devicePath()));
    // No file is current, so nothing was saved.
    QCOMPARE(QDir("patternConfigs").entryList(QDir::Files), QStringList());
}

void TestProgramUpload::uploadSavesOnlyTheCurrentFile_data()
{
    QTest::addColumn<bool>("saveAsOther");
    QTest::newRow("after New") << false;
    QTest::newRow("after saving under a new name") << true;
}

void TestProgramUpload::uploadSavesOnlyTheCurrentFile()
{
    QFETCH(bool, saveAsOther);

    WithBox f;
    QVERIFY(f.box);
    QVERIFY(QDir().mkpath("patternConfigs"));
    QVERIFY(QFile::copy(fixtures::path("worked-example.qxc"), kLobby));
    // Loading Lobby makes it the current file, and the Z edits it; each row then moves away from
    // Lobby before uploading.
    f.pickPort(kPortEntry);
    f.pickInOpenFile("Lobby");
    QVERIFY(QTest::qWaitForWindowActive(f.main));
    QTest::keyClicks(f.serOutText(), "Z");
    if (saveAsOther) {
        runCommand(f.main, "Save", "shortcut");
        f.saveAs("Other");
    } else {
        // No discards the edits, and New leaves no file current.
        f.boxes.answers = {QMessageBox::No};
        runCommand(f.main, "New", "shortcut");
    }
    QTest::keyClicks(f.serOutText(), "Y");

    f.upload();

    QCOMPARE(f.boxes.shown.constLast().text, QString("Upload completed successfully!"));
    // In both rows Lobby is no longer the current file, so the upload must leave it untouched.
    QCOMPARE(contents(kLobby), fixtures::read("worked-example.qxc"));
    QStringList library{"Lobby.qxc"};
    if (saveAsOther) {
        library.append("Other.qxc");
        // Other.qxc is compared with the configuration after Y was typed, which shows that the
        // upload saved the current file together with the later edit.
        QCOMPARE(contents("patternConfigs/Other.qxc"),
                 writeConfiguration(f.main->document().configuration()));
        QCOMPARE(f.main->document().configuration().table.item(1).elementCount(), 4);
    }
    QCOMPARE(QDir("patternConfigs").entryList(QDir::Files, QDir::Name), library);
}

void TestProgramUpload::closingDuringAnUpload()
{
    // A paced box answers slowly enough that the upload is still running when the window is
    // closed.
    SimulatorOptions paced;
    paced.paced = true;
    WithBox f(paced);
    QVERIFY(f.box);
    f.startWithNewConfiguration(kPortEntry);
    QTest::keyClicks(f.serOutText(), "PWR");

    QTest::mouseClick(f.uploadButton(), Qt::LeftButton);
    QVERIFY(f.main->isUploading());
    // Closing the window in the middle of the upload.
    f.main->close();

    // The port is closed, the busy pointer is gone, nothing is reported and no window is left.
    QVERIFY(test::isFree(f.box->devicePath()));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(remainingWindows(), QStringList());
    QCOMPARE(f.boxes.shown.size(), 0);
    // The full upload for "PWR" is 5 leading bytes, 3 text bytes and 32 zero bytes, 40 in all, so
    // fewer than 40 bytes shows it was cut short.
    QVERIFY(f.box->lastUpload().size() < 40);
}

QTEST_MAIN(TestProgramUpload)
#include "test_program_upload.moc"

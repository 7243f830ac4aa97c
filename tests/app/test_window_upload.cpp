// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program uploading from its windows to boxes on real COM ports, as on Windows: the
// simulated boxes play on Linux pseudo-terminals, which Windows has not, so whoever runs this
// starts them and maps their COM numbers (scripts/test-windows does, under Wine;
// scripts/test-qemu puts them behind a guest's USB adapters) and compares what each box
// received. The COM numbers come from the environment:
//   QX40_TEST_BOX         a box that answers
//   QX40_TEST_SILENT_BOX  a box that never answers the sync byte
//   QX40_TEST_STOPPING_BOX a box that stops answering after a few bytes
// On Windows the button is drawn as the system draws it, so its colour is read from its pixels.
#include "programfixture.h"
#include "support/configurations.h"
#include "support/uploadwindowtexts.h"

#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

using namespace qx40;
using namespace uploadwindow;

namespace {

// No machine is this slow to answer, so a slow machine cannot turn a success into a failure.
constexpr int kPatientReplyTimeout = 30000;
// Long beside any answer under Wine (a few milliseconds), and waited out once per failure.
constexpr int kFailureReplyTimeout = 2000;
constexpr int kUploadEndMs = 120000;

// The colour that covers most of a widget as drawn: a button's face, whatever its caption.
// Windows' own style paints it flat; elsewhere (the offscreen platform in a Linux guest) the
// style shades the palette's colour, which is then the face compared.
QColor drawnFace(QWidget *widget)
{
#ifndef Q_OS_WIN
    return widget->palette().color(QPalette::Button);
#endif
    const QImage image = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return QColor::fromRgb(most);
}

// What the window showed at each message box.
struct Seen
{
    QString title;
    QString text;
    QColor face;
    QColor paletteButton;
    QString caption;
    QString percentage;
    int progress = 0;
    int progressMaximum = 0;
};

struct WindowUpload : ProgramFixture
{
    QString portEntry;
    QList<Seen> seen;

    WindowUpload(const char *variable, int replyTimeout) : ProgramFixture(false)
    {
        const int com = qEnvironmentVariableIntValue(variable);
        if (com <= 0)
            return;
        portEntry = QStringLiteral("COM%1  available").arg(com);
        timings.replyTimeoutMs = replyTimeout;
        boxes.onShow = [this](const MessageBoxes::Box &shown) {
            auto *button = uploadButton();
            auto *bar = mainChild<QProgressBar>("ProgressBar");
            seen.append({shown.title, shown.text, drawnFace(button),
                         button->palette().color(QPalette::Button), button->text(),
                         mainChild<QLabel>("PercentageLabel")->text(), bar->value(),
                         bar->maximum()});
        };
        start();
    }
    QPushButton *uploadButton() const { return mainChild<QPushButton>("UploadButton"); }

    // From the port window through the chooser to the main window with worked-example.qxc.
    void openWorkedExample()
    {
        QVERIFY2(!portEntry.isEmpty(), "no box's COM number in the environment");
        QVERIFY(QDir().mkpath("patternConfigs"));
        QVERIFY(
            QFile::copy(fixtures::path("worked-example.qxc"), "patternConfigs/worked-example.qxc"));
        QVERIFY2(entries(portList(commPortNum)).contains(portEntry),
                 qPrintable(entries(portList(commPortNum)).join(", ")));
        pickPort(portEntry);
        pickInOpenFile("worked-example");
        QVERIFY(main && main->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void upload()
    {
        QSignalSpy ended(main.data(), &MainForm::uploadEnded);
        QTest::mouseClick(uploadButton(), Qt::LeftButton);
        QVERIFY(!ended.isEmpty() || ended.wait(kUploadEndMs));
        QVERIFY(!main->isUploading());
    }
    QStringList texts() const
    {
        QStringList list;
        for (const Seen &s : seen)
            list << s.text;
        return list;
    }
    // Back at rest: the system's button face, drawn by the system's style.
    void verifyAtRest()
    {
        QPushButton *button = uploadButton();
        QCOMPARE(button->text(), QString("Upload"));
        QCOMPARE(button->styleSheet(), QString());
        QCOMPARE(button->palette().color(QPalette::Button),
                 QApplication::palette(button).color(QPalette::Button));
        const QColor face = drawnFace(button);
        QVERIFY2(face != kGreen && face != kRed, qPrintable(face.name()));
        QVERIFY(!mainChild<QProgressBar>("ProgressBar")->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

} // namespace

class TestWindowUpload : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void success();
    void failures_data();
    void failures();
};

void TestWindowUpload::cleanup()
{
    ProgramFixture::destroyWindows();
    QCOMPARE(remainingWindows(), QStringList());
}

void TestWindowUpload::success()
{
    WindowUpload f("QX40_TEST_BOX", kPatientReplyTimeout);
    f.openWorkedExample();
    if (QTest::currentTestFailed())
        return;
    f.upload();

    QCOMPARE(f.texts(), QStringList{"Upload completed successfully!"});
    const Seen &done = f.seen.at(0);
    QCOMPARE(done.title, QString("QX-40"));
    QCOMPARE(done.caption, QString("Uploading"));
    QCOMPARE(done.face, kGreen);
    QCOMPARE(done.paletteButton, kGreen);
    QCOMPARE(done.percentage, QString("100 %"));
    QVERIFY(done.progressMaximum > 0);
    QCOMPARE(done.progress, done.progressMaximum);
    f.verifyAtRest();
}

void TestWindowUpload::failures_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<QColor>>("faces");
    QTest::newRow("no answer to the sync byte") << "QX40_TEST_SILENT_BOX" << QStringList{kTitleA}
                                                << QStringList{kMessageA} << QList<QColor>{kRed};
    // Message B comes while the upload still runs, A once the exchange has failed.
    QTest::newRow("a byte unanswered")
        << "QX40_TEST_STOPPING_BOX" << QStringList{kTitleB, kTitleA}
        << QStringList{kMessageB, kMessageA} << QList<QColor>{kGreen, kRed};
}

void TestWindowUpload::failures()
{
    QFETCH(QString, box);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, messages);
    QFETCH(QList<QColor>, faces);
    WindowUpload f(qPrintable(box), kFailureReplyTimeout);
    f.openWorkedExample();
    if (QTest::currentTestFailed())
        return;
    f.upload();

    QCOMPARE(f.texts(), messages);
    for (int i = 0; i < f.seen.size(); ++i) {
        QCOMPARE(f.seen.at(i).title, titles.at(i));
        QCOMPARE(f.seen.at(i).face, faces.at(i));
        QCOMPARE(f.seen.at(i).paletteButton, faces.at(i));
        QCOMPARE(f.seen.at(i).caption, QString("Uploading"));
    }
    f.verifyAtRest();
}

QTEST_MAIN(TestWindowUpload)
#include "test_window_upload.moc"

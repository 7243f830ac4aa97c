// qx40-cli against the windowed program itself: the summary text and the bytes an upload puts
// on the line must be the same.
#include "boxsimulator.h"
#include "clifixture.h"
#include "support/recordingmessageboxes.h"
#include "ui/configurationview.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace qx40;
using namespace qx40::test;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// A copy, since the window rewrites an older-layout file as it loads it and saves the current
// file before an upload.
QString copyOf(const CliFixture &f, const QString &name)
{
    const QString copy = f.tempPath(name);
    QFile::remove(copy);
    return QFile::copy(fixture(name), copy) ? copy : QString();
}

} // namespace

class TestCliWindow : public QObject
{
    Q_OBJECT

private slots:
    void showPrintsTheSummaryWindowsText_data();
    void showPrintsTheSummaryWindowsText();
    void uploadPutsTheWindowsBytesOnTheLine();
};

void TestCliWindow::showPrintsTheSummaryWindowsText_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"fresh.qxc", "worked-example.qxc", "line-end-bytes.qxc", "version-1.1.qxc"})
        QTest::newRow(name) << QString(name);
}

void TestCliWindow::showPrintsTheSummaryWindowsText()
{
    QFETCH(QString, name);
    CliFixture f;
    const QString path = copyOf(f, name);
    QVERIFY(!path.isEmpty());
    const CliResult crlf = f.run({"show", path});
    const CliResult unix = f.run({"show", "--unix", path});
    QCOMPARE(crlf.status, 0);
    QCOMPARE(unix.status, 0);

    RecordingMessageBoxes boxes;
    MainForm form;
    form.show();
    form.load_file(path);
    QVERIFY(boxes.shown.isEmpty());
    QTest::mouseClick(form.findChild<QPushButton *>("ShowConfig"), Qt::LeftButton);
    QVERIFY(form.configurationView());
    const QString shown =
        form.configurationView()->findChild<QPlainTextEdit *>("ConfigText")->toPlainText();

    // The window keeps plain line ends in its text box; show gives them back as CR LF.
    QCOMPARE(QString::fromLatin1(unix.out), shown);
    QCOMPARE(crlf.out, QByteArray(unix.out).replace("\n", "\r\n"));
    QVERIFY(crlf.out.endsWith("\r\n\r\n"));
    QCOMPARE(crlf.out.count("\r\n"), qsizetype(100));
}

void TestCliWindow::uploadPutsTheWindowsBytesOnTheLine()
{
    CliFixture f;
    auto windowsBox = f.addBox(7);
    auto cliBox = f.addBox(8);
    QVERIFY(windowsBox && cliBox);
    const QString path = copyOf(f, "line-end-bytes.qxc");
    QVERIFY(!path.isEmpty());

    {
        RecordingMessageBoxes boxes;
        MainForm form;
        form.show();
        form.load_file(path);
        form.setCommPort("7");
        QSignalSpy completed(windowsBox.get(), &BoxSimulator::uploadCompleted);
        QSignalSpy ended(&form, &MainForm::uploadEnded);
        QTest::mouseClick(form.findChild<QPushButton *>("UploadButton"), Qt::LeftButton);
        QVERIFY(!ended.isEmpty() || ended.wait(kChildLimitMs));
        QCOMPARE(completed.size(), 1);
        QVERIFY(!form.isUploading());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QString("Upload completed successfully!"));
    }

    const CliResult result = f.run({"upload", path, "--port", "8"});
    QCOMPARE(result.status, 0);
    QVERIFY(!windowsBox->lastUpload().isEmpty());
    QCOMPARE(cliBox->lastUpload(), windowsBox->lastUpload());
}

QTEST_MAIN(TestCliWindow)
#include "test_cli_window.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-cli against the windowed program itself: the summary text and the bytes an upload puts
// on the line must be the same.
#include "clifixture.h"
#include "config/configfile.h"
#include "support/configurations.h"
#include "support/recordingmessageboxes.h"
#include "ui/configurationview.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace qx40;
using namespace qx40::test;

namespace {

// Joins the name to QX40_FIXTURES_DIR, which the build supplies as a string literal, so it
// concatenates with "/" at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// A copy, since the window rewrites an older-layout file as it loads it and saves the current
// file before an upload.
QString copyOf(const CliFixture &f, const QString &name)
{
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run is removed
    // first; an empty result tells the caller the copy failed, which each test checks with
    // QVERIFY.
    const QString copy = f.tempPath(name);
    QFile::remove(copy);
    return QFile::copy(fixture(name), copy) ? copy : QString();
}

} // namespace

// Each slot runs the command-line tool through CliFixture and a MainForm on the same file, then
// compares what each of them produced.
class TestCliWindow : public QObject
{
    Q_OBJECT

private slots:
    void showPrintsTheSummaryWindowsText_data();
    void showPrintsTheSummaryWindowsText();
    void uploadPutsTheWindowsBytesOnTheLine();
    void bothReadTheSameFiles_data();
    void bothReadTheSameFiles();
};

// The version-1.1.qxc row is an older layout, which the window rewrites as it loads it, so each
// row works on its own fresh copy.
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
    // Both command-line runs come before the window loads the file, so they read the copy before
    // any rewrite by the window.
    const CliResult crlf = f.run({"show", path});
    const CliResult unix = f.run({"show", "--unix", path});
    QCOMPARE(crlf.status, 0);
    QCOMPARE(unix.status, 0);

    // While boxes lives, shown collects each message box the window raises; an empty list means
    // the load passed without a notice.
    RecordingMessageBoxes boxes;
    MainForm form;
    form.show();
    form.loadConfiguration(path);
    QVERIFY(boxes.shown.isEmpty());
    QTest::mouseClick(form.findChild<QPushButton *>("ShowConfig"), Qt::LeftButton);
    QVERIFY(form.configurationView());
    const QString shown =
        form.configurationView()->findChild<QPlainTextEdit *>("ConfigText")->toPlainText();

    // The window keeps plain line ends in its text box; show gives them back as CR LF.
    QCOMPARE(QString::fromLatin1(unix.out), shown);
    // Apart from line ends the two outputs match byte for byte: every LF of the --unix output
    // becomes CR LF in the default one.
    QCOMPARE(crlf.out, QByteArray(unix.out).replace("\n", "\r\n"));
    QVERIFY(crlf.out.endsWith("\r\n\r\n"));
    // Every fixture row gives 100 CR LF pairs, the last two forming a blank line at the end.
    QCOMPARE(crlf.out.count("\r\n"), qsizetype(100));
}

void TestCliWindow::uploadPutsTheWindowsBytesOnTheLine()
{
    CliFixture f;
    // Two simulated boxes on separate ports, 7 for the window and 8 for the command line, so each
    // upload is captured on its own.
    auto windowsBox = f.addBox(7);
    auto cliBox = f.addBox(8);
    QVERIFY(windowsBox && cliBox);
    const QString path = copyOf(f, "line-end-bytes.qxc");
    QVERIFY(!path.isEmpty());

    {
        // The braces end the window before the command line runs; the window saves the current
        // file before uploading, so the later run reads the file as the window left it.
        RecordingMessageBoxes boxes;
        MainForm form;
        form.show();
        form.loadConfiguration(path);
        form.setCommPort("7");
        QSignalSpy completed(windowsBox.get(), &SimulatedBox::uploadCompleted);
        QSignalSpy ended(&form, &MainForm::uploadEnded);
        QTest::mouseClick(form.findChild<QPushButton *>("UploadButton"), Qt::LeftButton);
        // The upload may end before wait() is reached, so the spy is checked first and waited on
        // only if nothing has arrived yet, up to kChildLimitMs.
        QVERIFY(!ended.isEmpty() || ended.wait(kChildLimitMs));
        QCOMPARE(completed.size(), 1);
        QVERIFY(!form.isUploading());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QString("Upload completed successfully!"));
    }

    const CliResult result = f.run({"upload", path, "--port", "8"});
    QCOMPARE(result.status, 0);
    // Without this, two empty captures would compare equal and the test would pass.
    QVERIFY(!windowsBox->lastUpload().isEmpty());
    QCOMPARE(cliBox->lastUpload(), windowsBox->lastUpload());
}

void TestCliWindow::bothReadTheSameFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("sparseSize"); // 0: the content alone
    QTest::addColumn<bool>("reads");
    // Written once and reused: as it stands it must be accepted, while one more byte or growing it
    // to a sparse size must get it refused.
    const QByteArray largest = writeConfiguration(fixtures::largestReadableConfiguration());
    QTest::newRow("a 32,766-character token in every item")
        << writeConfiguration(fixtures::longTokenConfiguration(32766)) << qint64(0) << true;
    QTest::newRow("the largest the reader accepts") << largest << qint64(0) << true;
    QTest::newRow("the largest, then one byte") << largest + ' ' << qint64(0) << false;
    // 64 << 30 is 68,719,476,736 bytes; resize extends the file with a hole, so only the content
    // is written, yet the size lies far past the bound.
    QTest::newRow("64 GiB, sparse") << largest << (qint64(64) << 30) << false;
}

void TestCliWindow::bothReadTheSameFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, sparseSize);
    QFETCH(bool, reads);
    CliFixture f;
    const QString path = f.tempPath("sized.qxc");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        // Skips rather than fails where the file system cannot extend the file to that size.
        if (sparseSize > 0 && !file.resize(sparseSize))
            QSKIP("this file system cannot hold a sparse file of that size");
    }

    const CliResult result = f.run({"check", path});
    // check exits 0 for a file it reads and 3 for one it refuses as too large.
    QCOMPARE(result.status, reads ? 0 : 3);

    RecordingMessageBoxes boxes;
    MainForm form;
    // The form is never shown here; loadConfiguration alone must raise the same refusal.
    form.loadConfiguration(path);
    if (reads) {
        QVERIFY2(boxes.shown.isEmpty(),
                 qPrintable(boxes.shown.value(0).title + ": " + boxes.shown.value(0).text));
        // On success check prints the path, then ": OK" and a LF.
        QCOMPARE(result.out, path.toLocal8Bit() + ": OK\n");
    } else {
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().text.contains("larger than any configuration file"));
        QVERIFY(result.err.contains("larger than any configuration file"));
    }
}

QTEST_MAIN(TestCliWindow)
#include "test_cli_window.moc"

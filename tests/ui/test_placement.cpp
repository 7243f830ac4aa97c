// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "openedwindow.h"

#include <QScreen>
#include <QTemporaryDir>

using namespace qx40;

// Every window opens inside the screen's available area on a 1920 x 1080 screen at a scale
// factor of 2, where the summary is taller than the screen.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void theScreenIsScaled();
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();
    void theSummaryKeepsItsCloseButtonInReach();
};

void TestPlacement::theScreenIsScaled()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->geometry().size() * 2, QSize(1920, 1080));
}

void TestPlacement::everyWindowOpensOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &window : OpenedWindow::names())
        QTest::newRow(qPrintable(window)) << window;
}

void TestPlacement::everyWindowOpensOnTheScreen()
{
    QFETCH(QString, window);
    const OpenedWindow opened(window);
    QVERIFY(opened.window && opened.window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(opened.window));
    const QRect available = opened.window->screen()->availableGeometry();
    const QRect frame = opened.window->frameGeometry();
    QVERIFY2(available.contains(frame), QTest::toString(frame));
}

void TestPlacement::theSummaryKeepsItsCloseButtonInReach()
{
    MainFormFixture f;
    auto *showConfig = f.form.findChild<QPushButton *>("ShowConfig");
    QTest::mouseClick(showConfig, Qt::LeftButton);
    QPointer<ConfigurationView> summary = f.form.configurationView();
    QVERIFY(QTest::qWaitForWindowExposed(summary));
    auto *close = summary->findChild<QPushButton *>("CloseButton");
    auto *text = summary->findChild<QPlainTextEdit *>("ConfigText");
    const auto inWindow = [&summary](const QWidget *control) {
        return QRect(control->mapTo(summary, QPoint()), control->size());
    };
    QVERIFY(summary->rect().contains(inWindow(close)));
    QVERIFY(summary->rect().contains(inWindow(text)));
    QVERIFY(!inWindow(text).intersects(inWindow(close)));
    const QRect onScreen(close->mapToGlobal(QPoint()), close->size());
    QVERIFY2(summary->screen()->availableGeometry().contains(onScreen), QTest::toString(onScreen));
    QTest::mouseClick(close, Qt::LeftButton);
    deletePendingWindows();
    QVERIFY(summary.isNull());
}

// The screen is chosen before the application starts.
int main(int argc, char *argv[])
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920,
                       "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_placement.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "openedwindow.h"

#include "support/laptopscreen.h"
#include "ui/layout.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

using namespace qx40;

namespace {

LaptopScreen screen;

// The offscreen platform frames no window: a title bar of the style's height is allowed for.
QRect withTitleBar(const QWidget *window)
{
    QRect frame = window->frameGeometry();
    if (frame == window->geometry())
        frame.setTop(frame.top() -
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return frame;
}

} // namespace

// Every window opens inside the work area of a laptop's screen at its scaling (1920 x 1080 at
// 200 % unless QX40_TEST_SCREEN names another), where the summary is taller than the screen and
// the main window is drawn smaller to fit.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void theScreenIsScaled();
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();
    void theMainWindowFitsWithEveryControl();
    void theSummaryKeepsItsCloseButtonInReach();
};

// The offscreen screen is the work area; Wine's desktop is the whole panel, its taskbar inside.
void TestPlacement::theScreenIsScaled()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    QCOMPARE(primary->devicePixelRatio() * primary->logicalDotsPerInch() / 96, screen.scale);
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const QSize wanted = offscreen ? screen.workArea() : screen.panel;
    const QSize device = primary->geometry().size() * screen.scale;
    QVERIFY2(qAbs(device.width() - wanted.width()) <= screen.scale &&
                 qAbs(device.height() - wanted.height()) <= screen.scale,
             qPrintable(QStringLiteral("%1x%2").arg(device.width()).arg(device.height())));
    if (!offscreen)
        QVERIFY(primary->availableGeometry().height() < primary->geometry().height());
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
    const QRect frame = withTitleBar(opened.window);
    QVERIFY2(available.contains(frame), QTest::toString(frame));
}

// Where the main window does not fit, its content scrolls, every control whole inside it, and
// the window opens with its Upload button in view.
void TestPlacement::theMainWindowFitsWithEveryControl()
{
    MainFormFixture f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    const auto *backdrop = f.form.findChild<QWidget *>("Image1");
    for (const QWidget *control : backdrop->findChildren<QWidget *>()) {
        if (control->property(kLayoutRectProperty).isValid())
            QVERIFY2(backdrop->rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
    }
    const auto *upload = f.form.findChild<QPushButton *>("UploadButton");
    const QRect uploadOnScreen(upload->mapToGlobal(QPoint()), upload->size());
    QVERIFY(f.form.screen()->availableGeometry().contains(uploadOnScreen));
    QVERIFY(QRect(f.form.mapToGlobal(QPoint()), f.form.size()).contains(uploadOnScreen));
    // Whole at its own size, or shrunk to the work area.
    const QRect available = f.form.screen()->availableGeometry();
    if (f.form.centralWidget() == backdrop)
        QCOMPARE(f.form.size(), f.form.sizeHint());
    else
        QVERIFY(f.form.height() < f.form.sizeHint().height() &&
                withTitleBar(&f.form).height() <= available.height());
    // Every laptop's screen is wide enough for the content beside its scroll bar.
    const auto *scrolling = qobject_cast<const QScrollArea *>(f.form.centralWidget());
    QVERIFY(!scrolling || !scrolling->horizontalScrollBar()->isVisible());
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
    if (!screen.setUp(QStringLiteral("1920x1080@2")))
        return 1;
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_placement.moc"

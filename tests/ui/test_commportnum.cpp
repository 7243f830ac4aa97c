// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/portnames.h"
#include "support/fakeports.h"
#include "support/pickentry.h"
#include "support/smallwindowfixture.h"
#include "ui/commportnum.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qx40;

class TestCommPortNum : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formLoad();
    void looks();
    void pickFreePort();
    void pickBusyPort();
    void pickPrompt();
    void noPorts();
    void closeWindow_data();
    void closeWindow();
    void leavingAtStartUpClosesEverything();
    void onlyNumbers_data();
    void onlyNumbers();
    void latencyInTheTooltip();

private:
    CommPortNum &createWindow();

    std::unique_ptr<SmallWindowFixture> m_fixture;
    int m_probes = 0;
};

void TestCommPortNum::init()
{
    // The main window starts shown, as its Form_Load leaves it; the port window hides it.
    m_fixture = std::make_unique<SmallWindowFixture>();
    QVERIFY(m_fixture->dir.isValid());
    m_probes = 0;
    CommPortNum::setPortSource([this] {
        ++m_probes;
        return kFakePorts;
    });
}

void TestCommPortNum::cleanup()
{
    CommPortNum::setPortSource(nullptr);
    m_fixture.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

CommPortNum &TestCommPortNum::createWindow()
{
    CommPortNum &window = Windows::commPortNum(m_fixture->main);
    window.show();
    return window;
}

void TestCommPortNum::formLoad()
{
    CommPortNum &window = createWindow();

    QCOMPARE(m_fixture->main.calls, QStringList{"hideMainWindow"});
    QVERIFY(!m_fixture->main.shown);
    QCOMPARE(m_probes, 1);
    QCOMPARE(entries(window.CommPortList),
             (QStringList{"Select a Com Port", "COM1  available", "COM3  (not available)",
                          "COM12  available"}));
    QCOMPARE(window.CommPortList->currentIndex(), 0);
    for (int i = 0; i < kFakePorts.size(); ++i)
        QCOMPARE(window.CommPortList->itemData(i + 1, Qt::ToolTipRole).toString(),
                 kFakePorts[i].tooltip);
    QCOMPARE(window.Label1->text(),
             QString("Which com port will the QX-40 be connected to for programming?"));
    QVERIFY(m_fixture->boxes.shown.isEmpty());
    // The same window for the whole run.
    QCOMPARE(&Windows::commPortNum(m_fixture->main), &window);
    QCOMPARE(m_probes, 1);
}

void TestCommPortNum::looks()
{
    CommPortNum &window = createWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QString("Comm Port Selection"));
    verifyFixedWindow(&window, QSize(283, 94));
    QVERIFY(window.Label1->font().bold());
    QCOMPARE(window.Label1->font().pointSizeF(), 9.75);
    QVERIFY(window.Label1->wordWrap());
    QVERIFY(window.CommPortList->font().bold());
    QCOMPARE(window.CommPortList->font().pointSizeF(), 8.25);
    QVERIFY(!window.CommPortList->isEditable());
    QCOMPARE(window.focusWidget(), static_cast<QWidget *>(window.CommPortList));
}

void TestCommPortNum::pickFreePort()
{
    CommPortNum &window = createWindow();
    m_fixture->main.calls.clear();

    pickEntry(window.CommPortList, "COM12  available");

    QCOMPARE(m_fixture->main.calls, QStringList{"setCommPort 12"});
    QVERIFY(!window.isVisible());
    OpenFile *open = Windows::existingOpenFile();
    QVERIFY(open);
    QVERIFY(open->isVisible());
    // Hidden, not closed: it stays until the program ends.
    deletePendingWindows();
    QCOMPARE(Windows::existingCommPortNum(), &window);
    QVERIFY(m_fixture->boxes.shown.isEmpty());
}

void TestCommPortNum::pickBusyPort()
{
    CommPortNum &window = createWindow();
    m_fixture->main.calls.clear();

    pickEntry(window.CommPortList, "COM3  (not available)");

    QCOMPARE(m_fixture->boxes.shown.size(), 1);
    QCOMPARE(m_fixture->boxes.shown[0].text, QString("Please choose an AVAILABLE port"));
    QCOMPARE(m_fixture->boxes.shown[0].title, QString("QX-40"));
    QCOMPARE(m_fixture->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(window.CommPortList->currentText(), QString("Select a Com Port"));
    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(window.isVisible());
    QCOMPARE(Windows::existingOpenFile(), nullptr);
    // Why it is busy stays in view after the list went back to the prompt.
    QCOMPARE(window.PortStatus->text(), QString("/dev/ttyS2: held by another program"));
    QVERIFY(window.PortStatus->isVisible());
}

void TestCommPortNum::pickPrompt()
{
    CommPortNum &window = createWindow();
    m_fixture->main.calls.clear();

    pickEntry(window.CommPortList, 0);

    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(m_fixture->boxes.shown.isEmpty());
    QVERIFY(window.isVisible());
    QCOMPARE(Windows::existingOpenFile(), nullptr);
}

void TestCommPortNum::noPorts()
{
    CommPortNum::setPortSource([] { return QList<PortEntry>(); });
    CommPortNum &window = createWindow();
    QCOMPARE(entries(window.CommPortList), QStringList{"Select a Com Port"});
}

void TestCommPortNum::closeWindow_data()
{
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("before a port is chosen") << false << QStringList{"closeMainWindow"};
    QTest::newRow("with the main window up") << true << QStringList();
}

void TestCommPortNum::closeWindow()
{
    QFETCH(bool, portChosen);
    QFETCH(QStringList, calls);
    QPointer<CommPortNum> window = &createWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (portChosen)
        m_fixture->main.shown = true;
    m_fixture->main.calls.clear();

    QVERIFY(window->close());

    QCOMPARE(m_fixture->main.calls, calls);
    QCOMPARE(Windows::existingCommPortNum(), nullptr);
    deletePendingWindows();
    QVERIFY(window.isNull());
}

void TestCommPortNum::leavingAtStartUpClosesEverything()
{
    // The main window's shutdown closes the other windows, as the real one does.
    m_fixture->main.onClose = [] {
        for (QWidget *window : std::initializer_list<QWidget *>{Windows::existingOpenFile(),
                                                                Windows::existingSaveFile(),
                                                                Windows::existingCommPortNum()}) {
            if (window)
                window->close();
        }
    };
    QPointer<CommPortNum> port = &createWindow();
    pickEntry(port->CommPortList, "COM1  available");
    QPointer<OpenFile> open = Windows::existingOpenFile();
    QVERIFY(open && open->isVisible());
    QVERIFY(!port->isVisible());
    QVERIFY(!m_fixture->main.shown);
    m_fixture->main.calls.clear();

    QTest::mouseClick(open->CancelButton, Qt::LeftButton);

    QCOMPARE(m_fixture->main.calls.first(), QString("closeMainWindow"));
    QCOMPARE(Windows::existingOpenFile(), nullptr);
    QCOMPARE(Windows::existingCommPortNum(), nullptr);
    deletePendingWindows();
    QVERIFY(open.isNull());
    QVERIFY(port.isNull());
}

void TestCommPortNum::onlyNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("COM12 available") << "COM12  available" << 12;
    QTest::newRow("COM4 not available") << "COM4  (not available)" << 4;
    QTest::newRow("no digits") << "Select a Com Port" << 0;
    QTest::newRow("scattered digits") << "1a2b3" << 123;
}

void TestCommPortNum::onlyNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(OnlyNumbers(text), number);
}

// An adapter whose driver holds each byte back, as Linux's sysfs tells it.
void TestCommPortNum::latencyInTheTooltip()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the timer in the registry");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyUSB9");
    QVERIFY(QFile(device).open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(dir.filePath("ports")));
    QVERIFY(QFile::link(device, dir.filePath("ports/com12")));
    const QString timer = dir.filePath("sys/bus/usb-serial/devices/ttyUSB9/latency_timer");
    QVERIFY(QDir().mkpath(QFileInfo(timer).path()));
    QFile timerFile(timer);
    QVERIFY(timerFile.open(QIODevice::WriteOnly) && timerFile.write("16\n") == 3);
    timerFile.close();
    setPortLinkFolder(dir.filePath("ports"));
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(dir.filePath("sys")));
    const auto restore = qScopeGuard([] {
        qunsetenv("QX40_SYSFS_ROOT");
        setPortLinkFolder(QString());
    });

    CommPortNum &window = createWindow();
    const QString com12 = window.CommPortList->itemData(3, Qt::ToolTipRole).toString();
    QVERIFY2(com12.endsWith("\nThe adapter holds each byte it receives for 16 ms, which makes an "
                            "upload about 6 times slower. Set its latency timer to 1 ms."),
             qPrintable(com12));
    QVERIFY(!window.CommPortList->itemData(1, Qt::ToolTipRole).toString().contains("latency"));
#endif
}

QTEST_MAIN(TestCommPortNum)
#include "test_commportnum.moc"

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

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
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
    void latencyInTheTooltip();

private:
    CommPortNum &createWindow();

    std::unique_ptr<SmallWindowFixture> m_fixture;
    int m_probes = 0;
};

void TestCommPortNum::init()
{
    // The main window starts shown, as its initialisation leaves it; the port window hides it.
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
    CommPortNum &window = m_fixture->dialogs.portWindow();
    window.show();
    return window;
}

void TestCommPortNum::formLoad()
{
    CommPortNum &window = createWindow();

    // Showing the port window must ask the main window to hide itself exactly once, with no other
    // call recorded.
    QCOMPARE(m_fixture->main.calls, QStringList{"hideMainWindow"});
    QVERIFY(!m_fixture->main.shown);
    // Showing the window reads the port source once.
    QCOMPARE(m_probes, 1);
    // Row 0 is the prompt. Each fake port follows in source order, labelled "available" or "(not
    // available)".
    QCOMPARE(entries(portList(&window)),
             (QStringList{"Select a Com Port", "COM1  available", "COM3  (not available)",
                          "COM12  available"}));
    QCOMPARE(portList(&window)->currentIndex(), 0);
    // The device of a free port; the reason, which names the device, of a held one.
    const QStringList tooltips = {"/dev/ttyS0", "/dev/ttyS2 is held by another program.",
                                  "/dev/ttyUSB0"};
    // Tooltips are read from row 1 onward because row 0 is the prompt, so port i sits at row i +
    // 1.
    for (int i = 0; i < tooltips.size(); ++i)
        QCOMPARE(portList(&window)->itemData(i + 1, Qt::ToolTipRole).toString(), tooltips[i]);
    QCOMPARE(portPrompt(&window)->text(),
             QString("Which com port will the QX-40 be connected to for programming?"));
    QVERIFY(m_fixture->boxes.shown.isEmpty());
    // The same window for the whole run.
    QCOMPARE(&m_fixture->dialogs.portWindow(), &window);
    // Asking for the window again must not read the ports again, so the count stays at one.
    QCOMPARE(m_probes, 1);
}

void TestCommPortNum::looks()
{
    CommPortNum &window = createWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QString("Comm Port Selection"));
    verifyFixedWindow(&window, QSize(283, 94));
    QVERIFY(portPrompt(&window)->font().bold());
    QCOMPARE(portPrompt(&window)->font().pointSizeF(), 9.75);
    QVERIFY(portPrompt(&window)->wordWrap());
    QVERIFY(portList(&window)->font().bold());
    QCOMPARE(portList(&window)->font().pointSizeF(), 8.25);
    QVERIFY(!portList(&window)->isEditable());
    // Keyboard focus starts on the list, so a port can be picked without clicking into the window
    // first.
    QCOMPARE(window.focusWidget(), static_cast<QWidget *>(portList(&window)));
}

void TestCommPortNum::pickFreePort()
{
    CommPortNum &window = createWindow();
    // Drops the hide call recorded by createWindow, so only calls caused by the pick are compared.
    m_fixture->main.calls.clear();

    pickEntry(portList(&window), "COM12  available");

    // Picking COM12 must pass 12 to the main window and nothing else.
    QCOMPARE(m_fixture->main.calls, QStringList{"setCommPort 12"});
    QVERIFY(!window.isVisible());
    OpenFile *open = m_fixture->dialogs.existingOpenChooser();
    QVERIFY(open);
    QVERIFY(open->isVisible());
    // Hidden, not closed: it stays until the program ends.
    deletePendingWindows();
    QCOMPARE(m_fixture->dialogs.existingPortWindow(), &window);
    QVERIFY(m_fixture->boxes.shown.isEmpty());
}

void TestCommPortNum::pickBusyPort()
{
    CommPortNum &window = createWindow();
    m_fixture->main.calls.clear();

    pickEntry(portList(&window), "COM3  (not available)");

    // A held port gives exactly one OK box and leaves the main window without any call.
    QCOMPARE(m_fixture->boxes.shown.size(), 1);
    QCOMPARE(m_fixture->boxes.shown[0].text, QString("Please choose an AVAILABLE port"));
    QCOMPARE(m_fixture->boxes.shown[0].title, QString("QX-40"));
    QCOMPARE(m_fixture->boxes.shown[0].buttons, MessageBoxes::Buttons::Ok);
    // The list falls back to the prompt, so the busy port is not left as the selection.
    QCOMPARE(portList(&window)->currentText(), QString("Select a Com Port"));
    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(window.isVisible());
    QCOMPARE(m_fixture->dialogs.existingOpenChooser(), nullptr);
    // Why it is busy stays in view after the list went back to the prompt.
    QCOMPARE(portStatus(&window)->text(), QString("/dev/ttyS2 is held by another program."));
    QVERIFY(portStatus(&window)->isVisible());
}

void TestCommPortNum::pickPrompt()
{
    CommPortNum &window = createWindow();
    m_fixture->main.calls.clear();

    // Picks row 0, the prompt itself, by index.
    pickEntry(portList(&window), 0);

    // Choosing the prompt changes nothing: no call, no box and no file chooser.
    QVERIFY(m_fixture->main.calls.isEmpty());
    QVERIFY(m_fixture->boxes.shown.isEmpty());
    QVERIFY(window.isVisible());
    QCOMPARE(m_fixture->dialogs.existingOpenChooser(), nullptr);
}

void TestCommPortNum::noPorts()
{
    // An empty source still leaves the prompt row, so the list always has at least that entry.
    CommPortNum::setPortSource([] { return QList<PortEntry>(); });
    CommPortNum &window = createWindow();
    QCOMPARE(entries(portList(&window)), QStringList{"Select a Com Port"});
}

void TestCommPortNum::closeWindow_data()
{
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<QStringList>("calls");

    // Before a port is chosen, closing the port window ends the program through closeMainWindow.
    // Once the main window is up, closing it asks nothing of the main window.
    QTest::newRow("before a port is chosen") << false << QStringList{"closeMainWindow"};
    QTest::newRow("with the main window up") << true << QStringList();
}

void TestCommPortNum::closeWindow()
{
    QFETCH(bool, portChosen);
    QFETCH(QStringList, calls);
    // QPointer becomes null once the window is deleted, which the test checks after pending
    // deletions are run.
    QPointer<CommPortNum> window = &createWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (portChosen)
        m_fixture->main.shown = true;
    m_fixture->main.calls.clear();

    QVERIFY(window->close());

    QCOMPARE(m_fixture->main.calls, calls);
    // Closing, unlike hiding, drops the window from the dialogs, so asking for it again gives
    // null.
    QCOMPARE(m_fixture->dialogs.existingPortWindow(), nullptr);
    deletePendingWindows();
    QVERIFY(window.isNull());
}

void TestCommPortNum::leavingAtStartUpClosesEverything()
{
    // The main window's shutdown closes the other windows, as the real one does.
    Dialogs &dialogs = m_fixture->dialogs;
    // The fake main window's close hook closes each chooser or port window the dialogs currently
    // hold, skipping those never created.
    m_fixture->main.onClose = [&dialogs] {
        for (QWidget *window : std::initializer_list<QWidget *>{dialogs.existingOpenChooser(),
                                                                dialogs.existingSaveChooser(),
                                                                dialogs.existingPortWindow()}) {
            if (window)
                window->close();
        }
    };
    QPointer<CommPortNum> port = &createWindow();
    // Picking a port at start-up hides the port window and opens the file chooser while the main
    // window is still hidden.
    pickEntry(portList(port), "COM1  available");
    QPointer<OpenFile> open = m_fixture->dialogs.existingOpenChooser();
    QVERIFY(open && open->isVisible());
    QVERIFY(!port->isVisible());
    QVERIFY(!m_fixture->main.shown);
    m_fixture->main.calls.clear();

    // Cancelling the chooser at this point must close the main window, whose hook then closes the
    // hidden port window too.
    QTest::mouseClick(cancelButton(open), Qt::LeftButton);

    // Only the first recorded call is checked, since the close hook can cause further calls.
    QCOMPARE(m_fixture->main.calls.first(), QString("closeMainWindow"));
    QCOMPARE(m_fixture->dialogs.existingOpenChooser(), nullptr);
    QCOMPARE(m_fixture->dialogs.existingPortWindow(), nullptr);
    deletePendingWindows();
    QVERIFY(open.isNull());
    QVERIFY(port.isNull());
}

// An adapter whose driver holds each byte back, as Linux's sysfs tells it.
void TestCommPortNum::latencyInTheTooltip()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the timer in the registry");
#else
    // A temporary tree stands in for sysfs, with a latency_timer file under
    // sys/bus/usb-serial/devices/ttyUSB9.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString device = dir.filePath("ttyUSB9");
    const QString timer = dir.filePath("sys/bus/usb-serial/devices/ttyUSB9/latency_timer");
    QVERIFY(QDir().mkpath(QFileInfo(timer).path()));
    QFile timerFile(timer);
    // Writes "16\n", three bytes, so the tooltip is expected to report 16 ms.
    QVERIFY(timerFile.open(QIODevice::WriteOnly) && timerFile.write("16\n") == 3);
    timerFile.close();
    // Points the sysfs lookup at the fake tree. The scope guard unsets the variable on every exit,
    // including a failed check that returns early.
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(dir.filePath("sys")));
    const auto restore = qScopeGuard([] { qunsetenv("QX40_SYSFS_ROOT"); });
    // Only entry 2, COM12, gets the fake device, so only its tooltip should gain the latency note.
    CommPortNum::setPortSource([device] {
        QList<PortEntry> ports = kFakePorts;
        ports[2].probe.device = device;
        return ports;
    });

    CommPortNum &window = createWindow();
    // Row 3 holds COM12, since row 0 is the prompt.
    const QString com12 = portList(&window)->itemData(3, Qt::ToolTipRole).toString();
    QVERIFY2(com12.endsWith("\nThe adapter holds each byte it receives for 16 ms, which makes an "
                            "upload about 6 times slower. Set its latency timer to 1 ms."),
             qPrintable(com12));
    // COM1's device has no timer file in the fake tree, so its tooltip must not mention latency.
    QVERIFY(!portList(&window)->itemData(1, Qt::ToolTipRole).toString().contains("latency"));
#endif
}

QTEST_MAIN(TestCommPortNum)
#include "test_commportnum.moc"

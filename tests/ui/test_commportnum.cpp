// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // The device of a free port; the reason, which names the device, of a held one.
    const QStringList tooltips = {"/dev/ttyS0", "/dev/ttyS2 is held by another program.",
                                  "/dev/ttyUSB0"};
    for (int i = 0; i < tooltips.size(); ++i)
        QCOMPARE(window.CommPortList->itemData(i + 1, Qt::ToolTipRole).toString(), tooltips[i]);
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
    QCOMPARE(window.PortStatus->text(), QString("/dev/ttyS2 is held by another program."));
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

QTEST_MAIN(TestCommPortNum)
#include "test_commportnum.moc"

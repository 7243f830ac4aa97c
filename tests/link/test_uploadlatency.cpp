// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What an upload waits per reply, as Linux's sysfs tells it: a tree of the test's own with the
// adapters' latency timers and drivers.
#include "link/latencytimer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qx40;

class TestUploadLatency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theDriversLowLatencyCounts_data();
    void theDriversLowLatencyCounts();

private:
    // A USB serial device in the tree, with its timer at rest (empty: none) and driver.
    bool addAdapter(const QString &name, const QByteArray &timer, const QString &driver)
    {
        const QString port = m_dir.filePath("sys/bus/usb-serial/devices/" + name);
        bool ok = QDir().mkpath(port) &&
                  QDir().mkpath(m_dir.filePath("sys/bus/usb-serial/drivers/" + driver));
        if (!timer.isEmpty()) {
            QFile file(port + "/latency_timer");
            ok = ok && file.open(QIODevice::WriteOnly) && file.write(timer + "\n") > 0;
        }
        return ok && QFile::link("../../drivers/" + driver, port + "/driver");
    }

    QTemporaryDir m_dir;
};

void TestUploadLatency::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(addAdapter("ttyUSB0", "16", "ftdi_sio"));
    QVERIFY(addAdapter("ttyUSB1", "0", "ftdi_sio"));
    QVERIFY(addAdapter("ttyUSB2", "", "ftdi_sio"));
    QVERIFY(addAdapter("ttyUSB3", "16", "another_serial"));
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(m_dir.filePath("sys")));
}

void TestUploadLatency::cleanupTestCase()
{
    qunsetenv("QX40_SYSFS_ROOT");
}

void TestUploadLatency::theDriversLowLatencyCounts_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("timer");  // -1: nothing known
    QTest::addColumn<int>("upload"); // -1: nothing known
    QTest::newRow("ftdi_sio at 16 ms") << "/dev/ttyUSB0" << 16 << 1;
    QTest::newRow("ftdi_sio at 0 ms") << "/dev/ttyUSB1" << 0 << 1;
    QTest::newRow("a chip without a timer") << "/dev/ttyUSB2" << -1 << -1;
    QTest::newRow("a driver that keeps its timer") << "/dev/ttyUSB3" << 16 << 16;
    QTest::newRow("no such adapter") << "/dev/ttyUSB4" << -1 << -1;
    QTest::newRow("a built-in port") << "/dev/ttyS0" << -1 << -1;
}

void TestUploadLatency::theDriversLowLatencyCounts()
{
    QFETCH(QString, device);
    QFETCH(int, timer);
    QFETCH(int, upload);
    QCOMPARE(latencyTimerMs(device).value_or(-1), timer);
    QCOMPARE(uploadLatencyMs(device).value_or(-1), upload);
}

QTEST_GUILESS_MAIN(TestUploadLatency)
#include "test_uploadlatency.moc"

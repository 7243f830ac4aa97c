// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/latencytimer.h"

#include <QSettings>
#include <QTest>

using namespace qx40;

namespace {

// Root key the test writes adapters under; with QSettings::NativeFormat on Windows this path
// addresses the registry, so initTestCase and cleanupTestCase write and remove real keys there.
const QString kEnum = QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum");

// An adapter's entry as its driver leaves it: the port's name beside the timer.
struct Adapter
{
    QString bus;
    QString device;
    QString port;
    // Left invalid, as for the third adapter, no LatencyTimer value is written, so that adapter
    // stands for a driver that keeps no timer.
    QVariant latencyTimer;
};

// Each adapter's values go under bus/device/0000/Device Parameters; the ports COM7, COM9 and COM11
// are the ones the data rows look up.
const QList<Adapter> kAdapters = {
    {"FTDIBUS", "VID_0403+PID_6001+QX40TEST0A", "COM7", 16},
    {"USB", "VID_067B&PID_2303", "COM9", 1},
    {"USB", "VID_1A86&PID_7523", "COM11", {}},
};

} // namespace

// The timer as the registry holds it, in keys the test writes as drivers do.
class TestLatencyTimer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSettings devices(kEnum, QSettings::NativeFormat);
        for (const Adapter &adapter : kAdapters) {
            const QString parameters =
                adapter.bus + '/' + adapter.device + QStringLiteral("/0000/Device Parameters");
            devices.setValue(parameters + QStringLiteral("/PortName"), adapter.port);
            if (adapter.latencyTimer.isValid())
                devices.setValue(parameters + QStringLiteral("/LatencyTimer"),
                                 adapter.latencyTimer.toInt());
        }
        // sync writes the keys out before any row runs, and the status check fails the whole test
        // case when they cannot be written, instead of failing the rows one by one.
        devices.sync();
        QCOMPARE(devices.status(), QSettings::NoError);
    }

    void cleanupTestCase()
    {
        QSettings devices(kEnum, QSettings::NativeFormat);
        // Removing bus/device drops its whole subtree, 0000 and Device Parameters included, but
        // leaves the FTDIBUS and USB keys themselves.
        for (const Adapter &adapter : kAdapters)
            devices.remove(adapter.bus + '/' + adapter.device);
    }

    void readsTheDriversTimer_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("expected"); // -1: nothing known
        QTest::newRow("FTDI's driver") << "COM7" << 16;
        QTest::newRow("a device path") << "\\\\.\\COM7" << 16;
        QTest::newRow("another case") << "com7" << 16;
        QTest::newRow("a USB driver at 1 ms") << "COM9" << 1;
        QTest::newRow("a driver without a timer") << "COM11" << -1;
        // COM12 has no entry at all, while COM11 has an entry without a timer; both give -1.
        QTest::newRow("no adapter") << "COM12" << -1;
    }

    void readsTheDriversTimer()
    {
        QFETCH(QString, device);
        QFETCH(int, expected);
        const std::optional<int> ms = latencyTimerMs(device);
        // An empty optional folds into -1, the rows' value for nothing known.
        QCOMPARE(ms.value_or(-1), expected);
    }
};

QTEST_GUILESS_MAIN(TestLatencyTimer)
#include "test_latencytimer.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the system knows of a port: its link in /dev/serial/by-id, found in a folder of the
// test's own, its USB identity in a sysfs tree of the test's own, and which ports no COM number
// reaches. Regular files stand in for devices.
#include "link/portinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qx40;

class TestPortInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void byIdLinkNamesTheLinkToTheDevice_data();
    void byIdLinkNamesTheLinkToTheDevice();
    void portsBeyondLeavesOutWhatANumberReaches();
    void detailsOfTakesTheSystemsEntry();
    void sysfsGivesWhatUdevDidNot_data();
    void sysfsGivesWhatUdevDidNot();
    void detailsOfAnUnlistedAdapterComeFromSysfs();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    bool touch(const QString &name, const QByteArray &content = {})
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    // A USB device at usb in the sysfs tree, with the descriptors' values that are not empty.
    bool addUsbDevice(const QString &usb, const QByteArray &vendor, const QByteArray &product,
                      const QByteArray &serial)
    {
        const QString dir = "sys/devices/pci0000:00/0000:00:04.0/usb1/" + usb;
        bool ok = QDir().mkpath(path(dir));
        const QList<std::pair<const char *, QByteArray>> files = {
            {"idVendor", vendor}, {"idProduct", product}, {"serial", serial}};
        for (const auto &[name, value] : files) {
            if (!value.isEmpty())
                ok = ok && touch(dir + "/" + name, value + "\n");
        }
        return ok;
    }
    // The tty's class link to its folder below device, as the kernel makes it.
    bool addTty(const QString &name, const QString &device)
    {
        const QString dir = "sys/devices/" + device + "/tty/" + name;
        return QDir().mkpath(path(dir)) && QDir().mkpath(path("sys/class/tty")) &&
               QFile::link("../../" + dir.mid(4), path("sys/class/tty/" + name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPortInfo::init()
{
#ifdef Q_OS_WIN
    QSKIP("the by-id links and the links standing in for devices are symbolic links");
#endif
    m_dir = std::make_unique<QTemporaryDir>();
    // Two adapters, a link pinning one of them as a COM number, and udev's folder with a
    // relative link, an absolute one, a second link to the same device and a dangling one.
    QVERIFY(touch("ttyUSB0") && touch("ttyUSB1") && touch("ttyUSB2"));
    QVERIFY(QFile::link(path("ttyUSB1"), path("com3")));
    QVERIFY(QDir().mkpath(path("by-id")));
    QVERIFY(QFile::link("../ttyUSB0", path("by-id/usb-Maker_Adapter_A1-if00-port0")));
    QVERIFY(QFile::link(path("ttyUSB1"), path("by-id/usb-Maker_Adapter_B2-if00-port0")));
    QVERIFY(QFile::link(path("ttyUSB1"), path("by-id/usb-Maker_Adapter_B2-if00-port1")));
    QVERIFY(QFile::link(path("gone"), path("by-id/usb-Maker_Adapter_C3-if00-port0")));

    // sysfs without udev: an FT232 whose tty is below the driver's port of its interface, a
    // modem-class device whose tty is below its interface, an adapter with no serial number,
    // and a built-in UART.
    const QString bus = "pci0000:00/0000:00:04.0/usb1/";
    QVERIFY(addUsbDevice("1-1", "0403", "6001", "QX40A"));
    QVERIFY(addTty("ttyUSB0", bus + "1-1/1-1:1.0/ttyUSB0"));
    QVERIFY(addUsbDevice("1-2", "2341", "0043", "7513"));
    QVERIFY(addTty("ttyACM0", bus + "1-2/1-2:1.0"));
    QVERIFY(addUsbDevice("1-3", "1a86", "7523", ""));
    QVERIFY(addTty("ttyUSB1", bus + "1-3/1-3:1.0/ttyUSB1"));
    QVERIFY(addTty("ttyS0", "pnp0/00:01"));
    QVERIFY(touch("ttyACM0") && touch("ttyS0"));
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(path("sys")));
}

void TestPortInfo::cleanup()
{
    qunsetenv("QX40_SYSFS_ROOT");
}

void TestPortInfo::byIdLinkNamesTheLinkToTheDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("folder"); // under the test's folder
    QTest::addColumn<QString>("link");   // empty: none
    QTest::newRow("a relative link") << "ttyUSB0"
                                     << "by-id"
                                     << "usb-Maker_Adapter_A1-if00-port0";
    QTest::newRow("the first of two links, by name") << "ttyUSB1"
                                                     << "by-id"
                                                     << "usb-Maker_Adapter_B2-if00-port0";
    QTest::newRow("a device named by a link of its own") << "com3"
                                                         << "by-id"
                                                         << "usb-Maker_Adapter_B2-if00-port0";
    QTest::newRow("a device no link names") << "ttyUSB2"
                                            << "by-id"
                                            << "";
    QTest::newRow("a device that is not there") << "gone"
                                                << "by-id"
                                                << "";
    QTest::newRow("no such folder") << "ttyUSB0"
                                    << "no-by-id"
                                    << "";
}

void TestPortInfo::byIdLinkNamesTheLinkToTheDevice()
{
    QFETCH(QString, device);
    QFETCH(QString, folder);
    QFETCH(QString, link);
    QCOMPARE(byIdLink(path(device), path(folder)),
             link.isEmpty() ? QString() : path(folder + "/" + link));
}

void TestPortInfo::portsBeyondLeavesOutWhatANumberReaches()
{
    QList<PortDetails> system;
    for (const char *name : {"ttyUSB0", "ttyUSB1", "ttyUSB2"}) {
        PortDetails port;
        port.device = path(name);
        system << port;
    }
    // COM3 reaches ttyUSB1 through its link; a number pinned to nothing reaches nothing.
    const QList<PortDetails> beyond = portsBeyond(system, {path("com3"), QString()});
    QCOMPARE(beyond.size(), 2);
    QCOMPARE(beyond.at(0).device, path("ttyUSB0"));
    QCOMPARE(beyond.at(1).device, path("ttyUSB2"));
    QCOMPARE(portsBeyond(system, {}).size(), 3);
}

void TestPortInfo::detailsOfTakesTheSystemsEntry()
{
    PortDetails listed;
    listed.device = path("ttyUSB1");
    listed.vendorId = 0x0403;
    listed.serialNumber = "B2";
    const PortDetails found = detailsOf(path("com3"), {listed}, path("by-id"));
    QCOMPARE(found.device, path("com3"));
    QCOMPARE(found.vendorId, std::optional<quint16>(0x0403));
    QCOMPARE(found.serialNumber, QString("B2"));

    // A device the system does not list (a pseudo-terminal, say) and sysfs does not know: its
    // by-id link alone.
    qputenv("QX40_SYSFS_ROOT", QFile::encodeName(path("no-sys")));
    const PortDetails unlisted = detailsOf(path("ttyUSB0"), {listed}, path("by-id"));
    QCOMPARE(unlisted.device, path("ttyUSB0"));
    QCOMPARE(unlisted.byIdLink, path("by-id/usb-Maker_Adapter_A1-if00-port0"));
    QVERIFY(!unlisted.vendorId && !unlisted.productId);
    QVERIFY(unlisted.serialNumber.isEmpty() && unlisted.manufacturer.isEmpty() &&
            unlisted.description.isEmpty());
}

void TestPortInfo::sysfsGivesWhatUdevDidNot_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("udevVendor"); // -1: udev gave nothing
    QTest::addColumn<QString>("udevSerial");
    QTest::addColumn<int>("vendor"); // -1: none
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("serial");
    QTest::newRow("an FT232 without udev") << "ttyUSB0" << -1 << "" << 0x0403 << 0x6001 << "QX40A";
    QTest::newRow("by a link's name") << "com3" << -1 << "" << 0x1a86 << 0x7523 << "";
    QTest::newRow("a modem-class device") << "ttyACM0" << -1 << "" << 0x2341 << 0x0043 << "7513";
    QTest::newRow("no serial number") << "ttyUSB1" << -1 << "" << 0x1a86 << 0x7523 << "";
    QTest::newRow("udev's values kept") << "ttyUSB0" << 0x0001 << "S1" << 0x0001 << 0x6001 << "S1";
    QTest::newRow("a built-in UART") << "ttyS0" << -1 << "" << -1 << -1 << "";
    QTest::newRow("unknown to sysfs") << "ttyUSB2" << -1 << "" << -1 << -1 << "";
}

void TestPortInfo::sysfsGivesWhatUdevDidNot()
{
    QFETCH(QString, device);
    QFETCH(int, udevVendor);
    QFETCH(QString, udevSerial);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QString, serial);
    PortDetails port;
    port.device = path(device);
    if (udevVendor >= 0)
        port.vendorId = quint16(udevVendor);
    port.serialNumber = udevSerial;
    const PortDetails filled = withSysfsIdentity(port);
    QCOMPARE(filled.device, path(device));
    QCOMPARE(filled.vendorId.value_or(0xFFFF), vendor < 0 ? 0xFFFF : vendor);
    QCOMPARE(filled.productId.value_or(0xFFFF), product < 0 ? 0xFFFF : product);
    QCOMPARE(filled.serialNumber, serial);
}

// The device the user names that Qt does not list, as the system's ports are on Linux when
// udev's database is missing: it has the ids that a usb: selector needs.
void TestPortInfo::detailsOfAnUnlistedAdapterComeFromSysfs()
{
    const PortDetails unlisted = detailsOf(path("ttyUSB0"), {}, path("by-id"));
    QCOMPARE(unlisted.vendorId, std::optional<quint16>(0x0403));
    QCOMPARE(unlisted.productId, std::optional<quint16>(0x6001));
    QCOMPARE(unlisted.serialNumber, QString("QX40A"));
    QCOMPARE(unlisted.byIdLink, path("by-id/usb-Maker_Adapter_A1-if00-port0"));
}

QTEST_GUILESS_MAIN(TestPortInfo)
#include "test_portinfo.moc"

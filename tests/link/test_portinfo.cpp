// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the system knows of a port: its link in /dev/serial/by-id, found in a folder of the
// test's own, and which ports no COM number reaches. Regular files stand in for devices.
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
    void byIdLinkNamesTheLinkToTheDevice_data();
    void byIdLinkNamesTheLinkToTheDevice();
    void portsBeyondLeavesOutWhatANumberReaches();
    void detailsOfTakesTheSystemsEntry();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    bool touch(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly);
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

    // A device the system does not list (a pseudo-terminal, say): its by-id link alone.
    const PortDetails unlisted = detailsOf(path("ttyUSB0"), {listed}, path("by-id"));
    QCOMPARE(unlisted.device, path("ttyUSB0"));
    QCOMPARE(unlisted.byIdLink, path("by-id/usb-Maker_Adapter_A1-if00-port0"));
    QVERIFY(!unlisted.vendorId && !unlisted.productId);
    QVERIFY(unlisted.serialNumber.isEmpty() && unlisted.manufacturer.isEmpty() &&
            unlisted.description.isEmpty());
}

QTEST_GUILESS_MAIN(TestPortInfo)
#include "test_portinfo.moc"

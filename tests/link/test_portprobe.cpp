// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The port list: free, held and absent ports, and no port left open by probing.
#include "link/portprobe.h"
#include "support/linkfixture.h"
#include "texts/porttexts.h"

#include <QTest>
#include <grp.h>
#include <unistd.h>

using namespace qx40;
using namespace qx40::test;

// Lets QVariant hold a ProbeResult.
Q_DECLARE_METATYPE(qx40::ProbeResult)

class TestPortProbe : public QObject
{
    Q_OBJECT

private slots:
    void probeResults();
    void listShowsFreeAndHeldPortsInOrder();
    void linkFolderPinsNumbers();
    void reasonNamesTheOwningGroup();
    void noPermissionAdvice_data();
    void noPermissionAdvice();
};

void TestPortProbe::probeResults()
{
    LinkFolder links;
    // LinkFolder pins each number passed to addBox to that box's device, so probePort(1) finds
    // freeBox's device.
    auto freeBox = links.addBox(1);
    auto heldBox = links.addBox(2);
    QVERIFY(freeBox && heldBox);
    // Holding the second box's device open here makes the probe of number 2 find it held.
    QSerialPort holder(heldBox->devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));

    const PortProbe free = probePort(1);
    // The casts compare the enum's underlying values: the test expects 1 for a free port, 2 for a
    // held one and 0 for a number with no box.
    QCOMPARE(std::uint8_t(free.result), std::uint8_t(1));
    QCOMPARE(free.device, freeBox->devicePath());
    const PortProbe held = probePort(2);
    QCOMPARE(std::uint8_t(held.result), std::uint8_t(2));
    // A held port's probe carries a refusal whose text names the device path.
    QVERIFY(refusalText(*held.refusal).contains(heldBox->devicePath()));
    // Neither 3 nor 17 was pinned, so both probe as absent.
    QCOMPARE(std::uint8_t(probePort(3).result), std::uint8_t(0));
    QCOMPARE(std::uint8_t(probePort(17).result), std::uint8_t(0));
}

void TestPortProbe::listShowsFreeAndHeldPortsInOrder()
{
    LinkFolder links;
    auto first = links.addBox(1);
    auto third = links.addBox(3);
    auto twelfth = links.addBox(12);
    QVERIFY(first && third && twelfth);
    QSerialPort holder(third->devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));

    // Only pinned numbers are listed, in numeric order: 1, 3, 12, where text order would put COM12
    // before COM3.
    const QList<PortEntry> entries = fillPortList();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(portEntryText(entries[0]), "COM1  available");
    // The held port is listed as not available; its details start with the device path and add the
    // reason.
    QCOMPARE(portEntryText(entries[1]), "COM3  (not available)");
    QCOMPARE(portEntryText(entries[2]), "COM12  available");
    QCOMPARE(portEntryDetails(entries[0]), first->devicePath());
    QVERIFY(portEntryDetails(entries[1]).startsWith(third->devicePath()));
    QVERIFY(portEntryDetails(entries[1]).contains("held by another program"));

    // Probing opened the free ports and closed them again.
    QVERIFY(isFree(first->devicePath()));
    // Probing closed each free port again, and once the holder closes COM3 it is free too, so the
    // probe kept no port open.
    QVERIFY(isFree(twelfth->devicePath()));
    holder.close();
    QVERIFY(isFree(third->devicePath()));
}

void TestPortProbe::linkFolderPinsNumbers()
{
    LinkFolder links;
    auto box = links.addBox(7);
    QVERIFY(box);
    QCOMPARE(portDevice(7), box->devicePath());
    // The LinkFolder is the folder ports are resolved through while it lives.
    QCOMPARE(portLinkFolder(), links.path());
    // A link whose device has gone leaves its number empty rather than falling back.
    QVERIFY(portDevice(8).isEmpty());
    // A device that has gone leaves its link dangling. (A hung-up pseudo-terminal would not
    // do: another process may get its number at once.)
    links.pinToNothing(7);
    // pinToNothing leaves link 7 dangling, and a dangling link resolves to an empty device.
    QVERIFY(portDevice(7).isEmpty());
    QVERIFY(portDevice(0).isEmpty());
    // An empty folder restores the default rather than leaving no folder at all.
    setPortLinkFolder(QString());
    QCOMPARE(portLinkFolder(), defaultPortLinkFolder());
}

void TestPortProbe::reasonNamesTheOwningGroup()
{
    // Permission bits do not stop root, so no refusal would come.
    if (::geteuid() == 0)
        QSKIP("root may open any device");
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyLocked");
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // With no permission bits at all the open is refused, and the reason names the file's group.
    QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    const QString reason = unavailableReason(device);
    QVERIFY(reason.startsWith("No permission"));
    QVERIFY(reason.contains(QFileInfo(device).group()));
}

void TestPortProbe::noPermissionAdvice_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("namesGroup");
    // The data column is an int; the test turns it back with
    // QFileDevice::Permissions(permissions).
    const auto readWrite = [](QFileDevice::Permissions p) { return int(p); };
    QTest::newRow("the group may read and write")
        << readWrite(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::WriteGroup)
        << "dialout" << true;
    QTest::newRow("its owner alone (0600)")
        << readWrite(QFileDevice::ReadOwner | QFileDevice::WriteOwner) << "dialout" << false;
    // Joining a group that may only read would not let the port open for writing, so no group is
    // named.
    QTest::newRow("the group may only read")
        << readWrite(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup)
        << "dialout" << false;
    // The rows expect no advice to join root's group, even when it may read and write.
    QTest::newRow("root's group") << readWrite(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup)
                                  << "root" << false;
}

// Joining a group is advised only where it would open the device.
void TestPortProbe::noPermissionAdvice()
{
    QFETCH(int, permissions);
    QFETCH(QString, group);
    QFETCH(bool, namesGroup);
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyLocked");
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // getgrnam returns null when the group does not exist on this system, and the row is skipped.
    const struct group *entry = ::getgrnam(qPrintable(group));
    if (!entry)
        QSKIP("no such group here");
    // A uid of -1 keeps the owner and changes only the group; without the right to give the file
    // that group the row is skipped.
    if (::chown(QFile::encodeName(device).constData(), uid_t(-1), entry->gr_gid) != 0)
        QSKIP("cannot give the file that group here");
    QVERIFY(file.setPermissions(QFileDevice::Permissions(permissions)));

    const QString reason = refusalText(noPermissionRefusal(device));
    QVERIFY2(reason.startsWith("No permission to open " + device), qPrintable(reason));
    QCOMPARE(reason.contains("the group \"" + group + "\""), namesGroup);
    // Where no group is named, the text names the owner as the only one who may open the device.
    if (!namesGroup)
        QVERIFY2(reason.contains("only its owner \"" + QFileInfo(device).owner() + "\""),
                 qPrintable(reason));
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPortProbe)
#include "test_portprobe.moc"

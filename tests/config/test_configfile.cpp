// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "support/configurations.h"
#include "texts/usertexts.h"

#include <QTest>

using namespace qx40;

namespace {
// The notice readMessages gives for a version below 1.0, as the versions rows show.
const QString kCompatibility = QStringLiteral(
    "This QX-40 Configuration file may not be compatible with this software version 1.2");
} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void everyByteAndWaitSurvives();
    void fullItemSurvives();
    void versions_data();
    void versions();
    void olderLayoutVersions_data();
    void olderLayoutVersions();
    void versionNotANumber_data();
    void versionNotANumber();
    void largestFileIsTheBound();
    void lenientLines_data();
    void lenientLines();
    void failureMessage();
};

// A lineCount of 0 skips the line count check, so the line-end-bytes row compares the bytes only.
void TestConfigFile::workedExamples_data()
{
    QTest::addColumn<Configuration>("configuration");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("lineCount");
    QTest::newRow("109 lines") << fixtures::workedExample() << fixtures::read("worked-example.qxc")
                               << 109;
    QTest::newRow("fresh, 103 lines") << Configuration() << fixtures::read("fresh.qxc") << 103;
    QTest::newRow("line-end bytes")
        << fixtures::lineEndBytes() << fixtures::read("line-end-bytes.qxc") << 0;
}

// Checks both directions: writing the configuration must give the fixture's exact bytes, and
// reading the fixture must give the configuration back with no message and in the current layout.
void TestConfigFile::workedExamples()
{
    QFETCH(Configuration, configuration);
    QFETCH(QByteArray, file);
    QFETCH(int, lineCount);
    QVERIFY(!file.isEmpty());
    const QByteArray written = writeConfiguration(configuration);
    QCOMPARE(written, file);
    if (lineCount)
        QCOMPARE(written.count("\r\n"), lineCount);

    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QCOMPARE(readMessages(read), QStringList());
    QVERIFY(!read.olderLayout);
    QVERIFY(read.configuration == configuration);
}

void TestConfigFile::everyByteAndWaitSurvives()
{
    Configuration configuration;
    // Each byte value appears once as a two-digit hex entry, values 0 to 127 in item 5 and 128 to
    // 255 in item 6, with every wait code added to item 33.
    for (int value = 0; value < 256; ++value) {
        // The entry is upper case and padded to two digits: 10 gives "a", then "A", then "0A"; 255
        // gives "FF".
        const QByteArray entry = QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
        appendElement(configuration.table.item(value < 128 ? 5 : 6), hexElement(entry));
    }
    for (int code = 0; code < kWaitCodeCount; ++code)
        appendElement(configuration.table.item(33), waitElement(code));
    configuration.startup = StartupCondition::CtsAssertion;
    configuration.baudRate = QStringLiteral("1200");

    const ReadOutcome read = readConfiguration(writeConfiguration(configuration));
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QVERIFY(read.configuration == configuration);
    // Item 5 holds 128 entries but 129 bytes, because 1B is written followed by one more byte (FF,
    // as the JSON refusals show).
    QCOMPARE(read.configuration.table.item(5).serialString().size(), 129); // 1B is escaped
}

void TestConfigFile::fullItemSurvives()
{
    Configuration configuration;
    ActionItem &item = configuration.table.item(7);
    // 249 carriage returns of one byte each, then a wait that adds two: 249 + 2 = 251 bytes, and
    // the element count reaches kMaxNextElement.
    fixtures::appendText(item, QByteArray(249, '\r'));
    appendElement(item, waitElement(8));
    QCOMPARE(int(item.nextElement), kMaxNextElement);
    QCOMPARE(int(item.stringLength), 251);

    const ReadOutcome read = readConfiguration(writeConfiguration(configuration));
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QVERIFY(read.configuration == configuration);
}

// Rows below 1.0 draw the compatibility notice, rows from 1.2 up do not; 1.0 up to 1.2 are the
// older layouts tested apart.
void TestConfigFile::versions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("0.9") << QByteArray("0.9") << QStringList{kCompatibility};
    QTest::newRow("0") << QByteArray("0") << QStringList{kCompatibility};
    QTest::newRow("1.2") << QByteArray("1.2") << QStringList();
    QTest::newRow("2.0") << QByteArray("2.0") << QStringList();
    QTest::newRow("10") << QByteArray("10") << QStringList();
    QTest::newRow("point last") << QByteArray("2.") << QStringList();
    QTest::newRow("point first") << QByteArray(".5") << QStringList{kCompatibility};
    QTest::newRow("signed") << QByteArray("+2") << QStringList();
    // 1,048,576 zeros and then 2 must still read as 2, so a run of leading zeros neither overflows
    // nor changes the value.
    QTest::newRow("a million zeros, then 2") << QByteArray(1 << 20, '0') + "2" << QStringList();
    // Too long for a double: still compared as the numbers they are.
    QTest::newRow("400 nines") << QByteArray(400, '9') << QStringList();
    // Stays below 1 however many nines follow, so the notice still appears.
    QTest::newRow("400 nines after the point")
        << "0." + QByteArray(400, '9') << QStringList{kCompatibility};
    QTest::newRow("400 nines, negative")
        << "-" + QByteArray(400, '9') << QStringList{kCompatibility};
}

// Versions that are not older layouts read the current one, with a notice below 1.0.
void TestConfigFile::versions()
{
    QFETCH(QByteArray, version);
    QFETCH(QStringList, messages);
    // Only the version line of the worked example changes, so the configuration read must still
    // equal fixtures::workedExample().
    const QByteArray file = fixtures::withLine(fixtures::read("worked-example.qxc"), 2, version);
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QCOMPARE(readMessages(read), messages);
    QVERIFY(!read.olderLayout);
    QVERIFY(read.configuration == fixtures::workedExample());
}

// Each of these reads as the older layout; the last is 1.1 followed by 400 nines, which is still
// below 1.2.
void TestConfigFile::olderLayoutVersions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("1.0") << QByteArray("1.0");
    QTest::newRow("1") << QByteArray("1");
    QTest::newRow("1.1") << QByteArray("1.1");
    // A double would round this to 1.2, the current layout.
    QTest::newRow("1.1 and 400 nines") << "1.1" + QByteArray(400, '9');
}

void TestConfigFile::olderLayoutVersions()
{
    QFETCH(QByteArray, version);
    // The rows use the version-1.1 fixture, so the body stays in the older layout whichever of
    // these versions the line names.
    const QByteArray file = fixtures::withLine(fixtures::read("version-1.1.qxc"), 2, version);
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QCOMPARE(readMessages(read), QStringList());
    QVERIFY(read.olderLayout);
    QVERIFY(read.configuration == fixtures::version11());
}

// Each row must fail as not a number: a lone point, a second point, an exponent, a leading blank
// or a bare sign is never taken.
void TestConfigFile::versionNotANumber_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("point alone") << QByteArray(".");
    QTest::newRow("two points") << QByteArray("1.2.3");
    QTest::newRow("exponent") << QByteArray("1e3");
    QTest::newRow("leading blank") << QByteArray(" 1.2");
    QTest::newRow("sign alone") << QByteArray("-");
    // A long run of digits must still be refused when a letter ends it.
    QTest::newRow("a million digits, then a letter") << QByteArray(1 << 20, '7') + "x";
}

void TestConfigFile::versionNotANumber()
{
    QFETCH(QByteArray, version);
    const QByteArray file = fixtures::withLine(fixtures::read("worked-example.qxc"), 2, version);
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Failed);
    // The failure text has the readFailureText form: error number 2, then the reason and the
    // reader's name.
    QCOMPARE(
        readMessages(read),
        QStringList{"Error Number: 2\r\nError Msg   : Version is not a number readConfiguration"});
}

// The readers refuse anything larger than this before reading it, so no configuration the
// reader accepts may write to more, and the largest one writes to exactly that.
void TestConfigFile::largestFileIsTheBound()
{
    const qx40::Configuration largest = fixtures::largestReadableConfiguration();
    const QByteArray file = writeConfiguration(largest);
    // largestConfigurationFile() is the size above which the readers refuse a file, so this
    // equality makes the bound exact.
    QCOMPARE(qint64(file.size()), largestConfigurationFile());
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QVERIFY(read.configuration == largest);

    // Whatever the editor can make stays inside that bound: its largest has item 1 at 251 bytes in
    // 250 elements and writes to fewer bytes.
    const qx40::Configuration edited = fixtures::largestConfiguration();
    QCOMPARE(int(edited.table.item(1).stringLength), 251);
    QCOMPARE(edited.table.item(1).elementCount(), 250);
    QVERIFY(writeConfiguration(edited).size() < file.size());
}

// Each row changes the worked example in a way the reader tolerates, and it must still read back
// the same configuration without a message.
void TestConfigFile::lenientLines_data()
{
    const QByteArray example = fixtures::read("worked-example.qxc");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("letters for an empty item's stringLength")
        << fixtures::withLine(example, 14, "abc");
    QTest::newRow("letters for an empty item's displayLength")
        << fixtures::withLine(example, 15, "");
    // A number followed by text must read the same as the plain number it replaces.
    QTest::newRow("number then text for nextElement") << fixtures::withLine(example, 4, " 3 items");
    QTest::newRow("signed stringLength") << fixtures::withLine(example, 5, "+2");
    QTest::newRow("text after the baud rate") << example + "anything\r\n\r\n";
    // chopped(2) drops the final CR LF.
    QTest::newRow("last line without CR LF") << example.chopped(2);
    // Every CR LF becomes LF, then the lines holding the O and N elements get CR LF back, so only
    // lines outside elements end in a bare LF.
    QTest::newRow("LF line ends outside elements") << QByteArray(example)
                                                          .replace("\r\n", "\n")
                                                          .replace("\nO\n", "\nO\r\n")
                                                          .replace("\nN\n", "\nN\r\n");
}

void TestConfigFile::lenientLines()
{
    QFETCH(QByteArray, file);
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(readMessages(read), QStringList());
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QVERIFY(read.configuration == fixtures::workedExample());
}

// The text is "Error Number: ", the number, CR LF and "Error Msg   : ", followed by the message
// and the source name joined by one blank.
void TestConfigFile::failureMessage()
{
    QCOMPARE(readFailureText(7, "Bad thing", "reader"),
             QStringLiteral("Error Number: 7\r\nError Msg   : Bad thing reader"));
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_configfile.moc"

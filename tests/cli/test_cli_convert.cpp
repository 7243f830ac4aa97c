// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-cli convert and diff: configurations as JSON text and back, and what differs.
#include "clifixture.h"
#include "config/configfile.h"
#include "config/configjson.h"
#include "support/configurations.h"
#include "support/filecontents.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <sys/stat.h>

using namespace qx40;
using namespace qx40::test;

namespace {

// Appends the name as given to the fixtures folder the build defines, so a misspelt fixture only
// shows up when a command fails to read it.
QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// Creates or truncates the file; true only if it opened and every byte was written, so a short
// write fails the QVERIFY wrapped round each call.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The second item's fourth token is a wait written as text that matches no listed wait; the error
// path items[1].tokens[3] shows that items and tokens count from zero.
const QByteArray kRefusedJson = R"({"startup_condition": "on CTS assertion", "baud_rate": "19200",
    "items": [{"number": 1, "tokens": ["O", "N"]},
              {"number": 13, "tokens": ["A", "B", "C", " 'WAIT 2 sec' "]}]})";

} // namespace

// Each private slot is one test, and each slot ending in _data fills the rows its namesake then
// runs once per row, reading the columns back with QFETCH.
class TestCliConvert : public QObject
{
    Q_OBJECT

private slots:
    void convertsBothWays_data();
    void convertsBothWays();
    void convertReplacesOutKeepingItsMode();
    void convertThroughStandardStreams();
    void neitherConvertNorUpgradeWritesThroughALink();
    void fileNamesShowTheirControlCharactersEscaped();
    void convertRefusesAndWritesNothing_data();
    void convertRefusesAndWritesNothing();
    void diff_data();
    void diff();
    void diffJsonLines();
};

// One row per .qxc file in the fixtures folder, so adding a fixture adds a round trip; QDir::Files
// leaves out folders even if their names end in .qxc.
void TestCliConvert::convertsBothWays_data()
{
    QTest::addColumn<QString>("name");
    const QDir folder(QStringLiteral(QX40_FIXTURES_DIR));
    for (const QString &name : folder.entryList({QStringLiteral("*.qxc")}, QDir::Files)) {
        // Its typed carriage return is no token the editor makes: its JSON does not come back.
        if (name != QLatin1String("carriage-return-token.qxc"))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// .qxc to .json is what show --json prints, but for the file's SHA-256; back again it is the file
// the window saves.
void TestCliConvert::convertsBothWays()
{
    QFETCH(QString, name);
    CliFixture f;
    const QString json = f.tempPath("hall.json");
    const QString back = f.tempPath("hall.qxc");
    // The input's form comes from its bytes and the output's from its suffix, which must name the
    // other form.
    const CliResult toJson = f.run({"convert", fixture(name), json});
    QCOMPARE(toJson.status, 0);
    QCOMPARE(toJson.err, QByteArray());
    // show --json adds the file's SHA-256, which a converted JSON has no file to take from.
    QJsonObject shown =
        QJsonDocument::fromJson(f.run({"show", "--json", fixture(name)}).out).object();
    // take removes the key and returns its value; a hex SHA-256 has 64 characters, and without it
    // the rest must equal the converted JSON byte for byte once written indented.
    QCOMPARE(shown.take("sha256").toString().size(), 64);
    QCOMPARE(contents(json), QJsonDocument(shown).toJson(QJsonDocument::Indented));
    const CliResult toFile = f.run({"convert", json, back});
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.err, QByteArray());
    // The .qxc made from JSON must equal what the library writes for the same configuration; only
    // a file already in the current layout must also equal the fixture itself.
    const ReadOutcome read = readConfiguration(contents(fixture(name)));
    QCOMPARE(contents(back), writeConfiguration(read.configuration));
    if (!read.olderLayout)
        QCOMPARE(contents(back), contents(fixture(name)));
}

void TestCliConvert::convertReplacesOutKeepingItsMode()
{
    CliFixture f;
    const QString out = f.tempPath("hall.qxc");
    // out exists beforehand with other bytes, so the test sees convert replace a file rather than
    // create one.
    QVERIFY(writeBytes(out, "old"));
    // 0604 gives the owner read and write, others read and the group nothing, a mode no usual
    // umask yields, so finding it afterwards shows the mode was kept.
    QVERIFY(::chmod(QFile::encodeName(out).constData(), 0604) == 0);
    const QString json = f.tempPath("hall.json");
    QVERIFY(writeBytes(json, writeConfigurationJson(fixtures::lineEndBytes())));
    QCOMPARE(f.run({"convert", json, out}).status, 0);
    QCOMPARE(contents(out), fixtures::read("line-end-bytes.qxc"));
    struct stat status = {};
    QVERIFY(::stat(QFile::encodeName(out).constData(), &status) == 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
    // Hidden is listed too, so a leftover dot or temporary file beside out would fail the test;
    // only the two named files may remain.
    QCOMPARE(QDir(f.tempPath(QString())).entryList({"hall.*"}, QDir::Files | QDir::Hidden),
             QStringList({"hall.json", "hall.qxc"}));
}

// - reads standard input, of either form; - writes standard output, the other form.
void TestCliConvert::convertThroughStandardStreams()
{
    CliFixture f;
    const QByteArray file = fixtures::read("worked-example.qxc");
    // With "-" on both sides there is no suffix, so the direction rests on the bytes read: a .qxc
    // in gives the JSON the library writes.
    const CliResult toJson = f.run({"convert", "-", "-"}, file);
    QCOMPARE(toJson.status, 0);
    QCOMPARE(toJson.out, writeConfigurationJson(fixtures::workedExample()));
    // The JSON fed back must give the fixture's exact bytes, which holds because this fixture is
    // in the current layout.
    const CliResult toFile = f.run({"convert", "-", "-"}, toJson.out);
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.out, file);

    const QString out = f.tempPath("from-input.qxc");
    // From standard input to a named file, the .qxc suffix of out is the other form from the JSON
    // read.
    QCOMPARE(f.run({"convert", "-", out}, toJson.out).status, 0);
    QCOMPARE(contents(out), file);
}

// The reason given is the command's own: the window's speaks of its library folder.
void TestCliConvert::neitherConvertNorUpgradeWritesThroughALink()
{
    CliFixture f;
    const QString target = f.tempPath("target.qxc");
    const QString out = f.tempPath("hall.qxc");
    // The target holds an older layout so that check --upgrade would rewrite it and so reaches the
    // same refusal over the link.
    QVERIFY(writeBytes(target, fixtures::read("version-1.1.qxc")));
    QVERIFY(QFile::link(target, out));
    const QString json = f.tempPath("hall.json");
    QVERIFY(writeBytes(json, writeConfigurationJson(fixtures::workedExample())));
    const QByteArray why = "Cannot create \"" + out.toLocal8Bit() +
                           "\": it is a link; qx40-cli never writes through a link nor replaces "
                           "one\n";
    const CliResult converted = f.run({"convert", json, out});
    QCOMPARE(converted.status, 6);
    QCOMPARE(converted.err, "qx40-cli: " + why);
    const CliResult upgraded = f.run({"check", "--upgrade", out});
    QCOMPARE(upgraded.status, 6);
    QCOMPARE(upgraded.err,
             "qx40-cli: " + out.toLocal8Bit() + ": older layout; not rewritten: " + why);
    // The target's bytes are unchanged and out is still a link, so neither command wrote through
    // the link or replaced it.
    QCOMPARE(contents(target), fixtures::read("version-1.1.qxc"));
    QVERIFY(QFileInfo(out).isSymLink());
}

// A name can neither split a message's line nor colour the terminal.
void TestCliConvert::fileNamesShowTheirControlCharactersEscaped()
{
    CliFixture f;
    // The name holds an escape byte, a colour sequence and a newline; no such file exists, so show
    // fails with status 3 and prints the name with \x1b and \n in place of those bytes.
    const QString missing = f.tempPath("red\x1b[31m\n.qxc");
    const CliResult shown = f.run({"show", missing});
    QCOMPARE(shown.status, 3);
    QCOMPARE(shown.err, "qx40-cli: " + f.tempPath("red\\x1b[31m\\n.qxc").toUtf8() +
                            ": file does not exists\n");
    const QString tabbed = f.tempPath("a\tb.qxc");
    QVERIFY(QFile::copy(fixture("worked-example.qxc"), tabbed));
    const CliResult checked = f.run({"check", tabbed});
    QCOMPARE(checked.status, 0);
    // QVERIFY2 prints check's whole output on failure; the name must lead it with its tab shown as
    // \t.
    QVERIFY2(checked.out.startsWith(f.tempPath("a\\tb.qxc: ").toUtf8()), checked.out.constData());
}

// The expected err is only the text after the prefix the test method builds, and IN in it is
// replaced by the input path.
void TestCliConvert::convertRefusesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("inName");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a wait the editor does not offer")
        << kRefusedJson << "hall.json"
        << "hall.qxc" << 5
        << QByteArray("items[1].tokens[3]: unknown wait \" 'WAIT 2 sec' \": the waits are \"10  "
                      "ms\", \"50  ms\", \"250 ms\", \"1   sec\", \"5   sec\", \"30  sec\", \"1   "
                      "min\", \"5   min\", \"10  min\"\n");
    // A repeated key gets status 5, the same as the unknown wait, while text that is not JSON at
    // all gets 4.
    QTest::newRow("a key given twice")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": "19200",
                          "baud_rate": "2400"})")
        << "hall.json"
        << "hall.qxc" << 5
        << QByteArray("baud_rate: given twice in one object; each key is given once\n");
    // Columns count from 1: the opening brace, the 17-character key in quotes, a colon, a space, a
    // quote and "on CTS" put the tab at column 30.
    QTest::newRow("a raw tab in a text")
        << QByteArray("{\"startup_condition\": \"on CTS\tassertion\"}") << "hall.json"
        << "hall.qxc" << 4
        << QByteArray("line 1, column 30: not JSON: a control character (U+0009) stands raw in "
                      "a text; JSON writes it escaped, \"\\t\"\n");
    // The closing brace at column 12 stands where an element must follow the open bracket.
    QTest::newRow("not JSON")
        << QByteArray("{\"items\": [}") << "hall.json"
        << "hall.qxc" << 4
        << QByteArray("line 1, column 12: not JSON: object is missing after a comma\n");
    // Bytes that are no configuration fail with status 4 even though the output suffix names a
    // valid form.
    QTest::newRow("not a configuration") << QByteArray("hello\r\n") << "hall.qxc"
                                         << "hall.json" << 4
                                         << QByteArray("This file is not a proper QX-40 "
                                                       "Configuration file\n");
    QTest::newRow("to the same form") << fixtures::read("fresh.qxc") << "hall.qxc"
                                      << "other.qxc" << 2
                                      << QByteArray("IN is already a .qxc file; OUT must end in "
                                                    ".json\nTry 'qx40-cli convert --help'.\n");
    QTest::newRow("to no known form") << fixtures::read("fresh.qxc") << "hall.qxc"
                                      << "hall.txt" << 2
                                      << QByteArray("OUT must end in .json or .qxc, or be -\n"
                                                    "Try 'qx40-cli convert --help'.\n");
}

void TestCliConvert::convertRefusesAndWritesNothing()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, inName);
    QFETCH(QString, outName);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    CliFixture f;
    const QString in = f.tempPath(inName);
    const QString out = f.tempPath(outName);
    QVERIFY(writeBytes(in, input));
    // out holds "kept" first; every row must leave it so, showing that convert refuses before it
    // writes anything.
    QVERIFY(writeBytes(out, "kept"));
    const CliResult result = f.run({"convert", in, out});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QByteArray());
    // A usage error names the subcommand, any other the file read.
    const QByteArray about = status == 2 ? QByteArray("convert: ") : in.toLocal8Bit() + ": ";
    // replace changes the fetched copy in place; only the row "to the same form" contains IN.
    QCOMPARE(result.err, "qx40-cli: " + about + err.replace("IN", in.toLocal8Bit()));
    QCOMPARE(contents(out), QByteArray("kept"));
}

void TestCliConvert::diff_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("the same file") << "worked-example.qxc"
                                   << "worked-example.qxc" << 0 << QByteArray();
    // An older layout and its rewrite differ in bytes yet give no output, so diff compares what
    // the files hold.
    QTest::newRow("an older layout and its rewrite")
        << "version-1.1.qxc"
        << "version-1.1-rewritten.qxc" << 0 << QByteArray();
    // Header fields come first under their own names, then items by number and name, with A and B
    // as quoted token lists and "(empty)" for none.
    QTest::newRow("header and items")
        << "worked-example.qxc"
        << "line-end-bytes.qxc" << 1
        << QByteArray("startup condition\n"
                      "  A: on CTS assertion\n"
                      "  B: on QX-40 power on\n"
                      "baud rate\n"
                      "  A: 19200\n"
                      "  B: 57600\n"
                      "item 1: Input 1 - falling edge\n"
                      "  A: \"O\" \"N\"\n"
                      "  B: \" '&h0D' \" \" '&h0A' \" \" '&h00' \" \" '&hFF' \" \" '&h1B' \" \" "
                      "'<CR>' \"\n"
                      "item 33: Startup String\n"
                      "  A: (empty)\n"
                      "  B: \"Z\"\n");
    QTest::newRow("a token that shows a control character")
        << "fresh.qxc"
        << "carriage-return-token.qxc" << 1
        << QByteArray("item 1: Input 1 - falling edge\n"
                      "  A: (empty)\n"
                      "  B: \"\\r\"\n");
    // A missing second file gives status 3 and nothing on standard output; its message goes to
    // standard error.
    QTest::newRow("not a configuration") << "worked-example.qxc"
                                         << "missing.qxc" << 3 << QByteArray();
}

// As diff(1): nothing and 0 when the same, 1 when they differ, 2 and up for errors.
void TestCliConvert::diff()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    CliFixture f;
    const CliResult result = f.run({"diff", fixture(a), fixture(b)});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    // Standard error is empty exactly when the status is 0 or 1, so only errors write there.
    QCOMPARE(result.err.isEmpty(), status < 2);
}

// One line a difference; a .json and a .qxc compare by what they hold.
void TestCliConvert::diffJsonLines()
{
    CliFixture f;
    Configuration changed = fixtures::workedExample();
    changed.baudRate = QStringLiteral("2400");
    // waitElement(4) is the fifth wait in the list the refused-wait error gives (10 ms, 50 ms, 250
    // ms, 1 sec, 5 sec), so it prints as " 'WAIT 5   sec' ".
    appendElement(changed.table.item(33), waitElement(4));
    const QString json = f.tempPath("changed.json");
    QVERIFY(writeBytes(json, writeConfigurationJson(changed)));
    const CliResult result = f.run({"diff", "--json", fixture("worked-example.qxc"), json});
    QCOMPARE(result.status, 1);
    // Each line is one object with its keys in sorted order; header fields carry null for name and
    // number, and item lines carry their number and name, with the token lists as a and b.
    QCOMPARE(result.out,
             QByteArray("{\"a\":\"19200\",\"b\":\"2400\",\"field\":\"baud_rate\",\"name\":null,"
                        "\"number\":null}\n"
                        "{\"a\":[],\"b\":[\" 'WAIT 5   sec' \"],\"field\":\"item\",\"name\":"
                        "\"Startup String\",\"number\":33}\n"));
    // The JSON compared with its own bytes read from standard input gives status 0, so "-" may be
    // either side and its form comes from its content.
    QCOMPARE(f.run({"diff", "--json", json, "-"}, contents(json)).status, 0);
}

// The main this builds runs a QCoreApplication without a GUI; the moc include supplies the slot
// metadata for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestCliConvert)
#include "test_cli_convert.moc"

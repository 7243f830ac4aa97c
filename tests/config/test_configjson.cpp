// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfile.h"
#include "config/configjson.h"
#include "support/configurations.h"

#include <QTest>

using namespace qx40;

namespace {

// A .qxc file with a typed carriage return, which the window reads and its editor never makes.
constexpr char kMadeByAnotherProgram[] = "carriage-return-token.qxc";

// A configuration in JSON with the header of the worked example and the items given.
QByteArray withItems(const QByteArray &items)
{
    // The startup condition and baud rate are those of the worked example; the caller's text
    // becomes the items array unchanged, so it may hold several objects separated by commas.
    return R"({"startup_condition": "on CTS assertion", "baud_rate": "19200", "items": [)" + items +
           "]}";
}

// Every kind of element the editor makes, each hex entry form and every wait.
Configuration everyElementKind()
{
    Configuration configuration;
    ActionItem &mixed = configuration.table.item(2);
    fixtures::appendText(mixed, "Az '\"\\");
    // Hex entries of one to eight digits, with and without leading zeros, which must each come
    // back exactly as written.
    for (const char *entry : {"D", "0D", "0A", "00", "1B", "001B", "FF", "000000FF", "7F"})
        appendElement(mixed, hexElement(entry));
    // A carriage return element, the form the editor makes for Enter.
    appendElement(mixed, carriageReturnElement());
    for (int code = 0; code < kWaitCodeCount; ++code)
        appendElement(configuration.table.item(3), waitElement(code));
    // Typed characters of every byte value but the line feed and carriage return (Enter makes
    // a carriage return of its own), control characters and Latin-1 letters included.
    for (int value = 0; value < 256; ++value) {
        if (value != '\n' && value != '\r')
            appendElement(configuration.table.item(4 + value / 240), characterElement(char(value)));
    }
    configuration.startup = StartupCondition::CtsAssertion;
    configuration.baudRate = QStringLiteral("1200");
    return configuration;
}

} // namespace

class TestConfigJson : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void whatFollowsMayBeLeftOut_data();
    void whatFollowsMayBeLeftOut();
    void refusals_data();
    void refusals();
    void aHugeValueRefusedIsCutInItsMessage();
    void itemsFillToTheEditorsBounds();
    void elementsNoEditorMakesDoNotConvertBack();
};

void TestConfigJson::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    // Every fixture: the current layout gives its own bytes, the older the window's rewrite.
    // One holds a token no editor makes, below.
    const QDir folder(QStringLiteral(QX40_FIXTURES_DIR));
    // Every .qxc file in the fixture folder becomes a row, so a new fixture joins this test
    // without being listed here.
    for (const QString &name : folder.entryList({QStringLiteral("*.qxc")}, QDir::Files)) {
        if (name == QLatin1String(kMadeByAnotherProgram))
            continue;
        const QByteArray file = fixtures::read(name.toLatin1().constData());
        const ReadOutcome read = readConfiguration(file);
        // Each fixture must itself read without failure before it becomes a row.
        QVERIFY2(read.status == ReadOutcome::Status::Ok, qPrintable(name));
        QTest::newRow(qPrintable(name))
            << file << (read.olderLayout ? fixtures::read("version-1.1-rewritten.qxc") : file);
    }
    // For a configuration built in code, the written file is both the input and the expected
    // result.
    const auto built = [](const char *name, const Configuration &configuration) {
        const QByteArray file = writeConfiguration(configuration);
        QTest::newRow(name) << file << file;
    };
    built("every element kind", everyElementKind());
    built("largest the editor makes", fixtures::largestConfiguration());
    built("filled", fixtures::filledConfiguration(kItemCount, 251));
    built("worked example", fixtures::workedExample());
}

// .qxc -> .json -> .qxc gives the same bytes.
void TestConfigJson::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    const ReadOutcome read = readConfiguration(file);
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    // Goes through JSON text and back, so the JSON form must hold everything the file does.
    const ReadOutcome json = readConfigurationJson(writeConfigurationJson(read.configuration));
    QVERIFY2(json.status == ReadOutcome::Status::Ok,
             qPrintable(json.failure ? json.failure->description : QString()));
    // Equal configurations are checked before equal bytes, so a difference shows up as a field
    // before it shows up as bytes.
    QCOMPARE(json.configuration, read.configuration);
    QCOMPARE(writeConfiguration(json.configuration), saved);
}

void TestConfigJson::whatFollowsMayBeLeftOut_data()
{
    QTest::addColumn<QByteArray>("json");
    // Only item 1 and its tokens are given; its name, length and bytes are derived, and items left
    // out are empty.
    QTest::newRow("tokens alone") << withItems(R"({"number": 1, "tokens": ["O", "N"]})");
    // Gives every field, including an empty item 33, so stated values that agree with the derived
    // ones are accepted.
    QTest::newRow("everything given")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "startup_byte": 0,
                          "baud_rate": "19200", "items": [{"number": 1,
                          "name": "Input 1 - falling edge", "length": 2, "bytes": "4F 4E",
                          "tokens": ["O", "N"]}, {"number": 33, "tokens": []}]})");
    // Case and extra blanks in the bytes field do not matter, though the pairs must stay apart;
    // hex tokens, by contrast, must be upper case.
    QTest::newRow("bytes in lower case, blanks free")
        << withItems(R"({"number": 1, "bytes": " 4f  4e ", "tokens": ["O", "N"]})");
    // A baud rate given as the number 19200 is taken like the text "19200".
    QTest::newRow("baud rate as a number")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": 19200,
                          "items": [{"number": 1, "tokens": ["O", "N"]}]})");
}

// Whatever is left out follows from the rest; empty items need not be listed.
void TestConfigJson::whatFollowsMayBeLeftOut()
{
    QFETCH(QByteArray, json);
    const ReadOutcome read = readConfigurationJson(json);
    QVERIFY2(read.status == ReadOutcome::Status::Ok,
             qPrintable(read.failure ? read.failure->description : QString()));
    QCOMPARE(read.configuration, fixtures::workedExample());
    QCOMPARE(writeConfiguration(read.configuration), fixtures::read("worked-example.qxc"));
}

void TestConfigJson::refusals_data()
{
    // NotProper is for text that is not JSON or holds no configuration object; Failed is for a
    // configuration with a field in error.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<ReadOutcome::Status>("status");
    QTest::addColumn<QString>("description");
    const auto notProper = ReadOutcome::Status::NotProper;
    const auto failed = ReadOutcome::Status::Failed;
    // Item 1 comes first and empty, so the tokens under test sit at items[1], in item 5.
    const auto item = [](const QByteArray &tokens) {
        return withItems(R"({"number": 1}, {"number": 5, "tokens": [)" + tokens + "]}");
    };

    QTest::newRow("not JSON") << QByteArray("{\n  \"items\": [,]\n}") << notProper
                              << "line 2, column 13: not JSON: illegal value";
    // A .qxc file is refused at its very first character.
    QTest::newRow("a configuration file")
        << fixtures::read("fresh.qxc") << notProper << "line 1, column 1: not JSON: illegal value";
    // Valid JSON that lacks the three keys together is NotProper, not Failed.
    QTest::newRow("a list") << QByteArray("[1, 2]") << notProper
                            << "not a configuration: no object with startup_condition, baud_rate "
                               "and items";
    QTest::newRow("another object") << QByteArray(R"({"port": "COM3"})") << notProper
                                    << "not a configuration: no object with startup_condition, "
                                       "baud_rate and items";
    // Keys are matched exactly, so camelCase is an unknown key, and the message lists the accepted
    // ones.
    QTest::newRow("camelCase key")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baudRate": "19200"})") << failed
        << "baudRate: unknown key; the keys here are startup_condition, startup_byte, "
           "baud_rate, items, sha256";
    QTest::newRow("no startup condition")
        << QByteArray(R"({"baud_rate": "9600"})") << failed
        << "startup_condition: missing; it is one of \"on QX-40 power on\", \"on CTS assertion\"";
    QTest::newRow("startup condition not offered")
        << QByteArray(R"({"startup_condition": "on power on", "baud_rate": "9600"})") << failed
        << "startup_condition: \"on power on\" is not offered; it is one of \"on QX-40 power "
           "on\", \"on CTS assertion\"";
    // startup_byte may be given only if it matches what the condition sends, which is 0 for a CTS
    // assertion.
    QTest::newRow("startup byte disagrees")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "startup_byte": 1,
                          "baud_rate": "9600"})")
        << failed << "startup_byte: 1 disagrees with the startup condition, which sends 0";
    QTest::newRow("baud rate not offered")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": "38400"})")
        << failed
        << "baud_rate: \"38400\" is not offered; it is one of \"1200\", \"2400\", \"4800\", "
           "\"9600\", \"19200\", \"57600\"";
    // A fractional rate is compared against the offered list and refused there.
    QTest::newRow("baud rate a fraction")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": 9600.5})") << failed
        << "baud_rate: 9600.5 is not offered; it is one of \"1200\", \"2400\", \"4800\", "
           "\"9600\", \"19200\", \"57600\"";
    // Item numbers run from 1 to 33; the message names both the array index and the number given.
    QTest::newRow("item number 0")
        << withItems(R"({"number": 0})") << failed << "items[0].number: 0 is outside 1 to 33";
    QTest::newRow("item number 34") << withItems(R"({"number": 1}, {"number": 34})") << failed
                                    << "items[1].number: 34 is outside 1 to 33";
    // The number must be a JSON number; the text "1" is refused with a hint.
    QTest::newRow("item number as text")
        << withItems(R"({"number": "1"})") << failed
        << "items[0].number: \"1\" is a text; the number is written without quotes, 1 to 33";
    QTest::newRow("item number a fraction")
        << withItems(R"({"number": 1.5})") << failed
        << "items[0].number: 1.5 is not a whole number; items are numbered 1 to 33";
    QTest::newRow("item number null")
        << withItems(R"({"number": null})") << failed
        << "items[0].number: null is not a number; items are numbered 1 to 33";
    QTest::newRow("item without a number") << withItems(R"({"tokens": []})") << failed
                                           << "items[0].number: missing; every item gives its "
                                              "number";
    // The third object repeats 7, and the message points back to the first one at items[0].
    QTest::newRow("item given twice")
        << withItems(R"({"number": 7}, {"number": 2}, {"number": 7})") << failed
        << "items[2].number: item 7 is given twice, first at items[0]";
    QTest::newRow("unknown key in an item") << withItems(R"({"number": 1, "text": "ON"})") << failed
                                            << "items[0].text: unknown key; the keys here are "
                                               "number, name, length, bytes, tokens";
    // A wait must match one of the listed forms exactly, inner blanks included, so "WAIT 2 sec" is
    // refused and so is "WAIT 1 sec" with a single blank.
    QTest::newRow("unknown wait") << item(R"("A", " 'WAIT 2 sec' ")") << failed
                                  << "items[1].tokens[1]: unknown wait \" 'WAIT 2 sec' \": the "
                                     "waits are \"10  ms\", \"50  ms\", \"250 ms\", \"1   sec\", "
                                     "\"5   sec\", \"30  sec\", \"1   min\", \"5   min\", \"10  "
                                     "min\"";
    QTest::newRow("wait with its blanks lost") << item(R"(" 'WAIT 1 sec' ")") << failed
                                               << "items[1].tokens[0]: unknown wait \" 'WAIT 1 "
                                                  "sec' \": the waits are \"10  ms\", \"50  ms\", "
                                                  "\"250 ms\", \"1   sec\", \"5   sec\", \"30  "
                                                  "sec\", \"1   min\", \"5   min\", \"10  min\"";
    // &h100 is 256, one past FF.
    QTest::newRow("hex byte out of range") << item(R"(" '&h100' ")") << failed
                                           << "items[1].tokens[0]: hex byte \" '&h100' \" is out "
                                              "of range: hex numbers must be between 00 and FF";
    // Nine digits are refused even though the value, 255, is in range.
    QTest::newRow("hex byte of nine digits") << item(R"(" '&h0000000FF' ")") << failed
                                             << "items[1].tokens[0]: hex byte \" '&h0000000FF' \" "
                                                "needs 1 to 8 hexadecimal digits";
    QTest::newRow("hex byte not hexadecimal") << item(R"(" '&hXX' ")") << failed
                                              << "items[1].tokens[0]: hex byte \" '&hXX' \" is "
                                                 "not a hexadecimal number";
    // Hex tokens must stay upper case, as the editor writes them, unlike the bytes field.
    QTest::newRow("hex byte in lower case") << item(R"(" '&h0d' ")") << failed
                                            << "items[1].tokens[0]: hex byte \" '&h0d' \" is not "
                                               "in upper case, as the editor writes it";
    // Tokens are matched with their surrounding blanks, so "'<CR>'" without them is no editor
    // token.
    QTest::newRow("token without its blanks") << item(R"("'<CR>'")") << failed
                                              << "items[1].tokens[0]: \"'<CR>'\" is no token the "
                                                 "editor makes: a typed character, \" '&hXX' \", "
                                                 "\" '<CR>' \" or \" 'WAIT ...' \"";
    QTest::newRow("empty token") << item(R"("")") << failed
                                 << "items[1].tokens[0]: \"\" is no token the editor makes: a "
                                    "typed character, \" '&hXX' \", \" '<CR>' \" or \" 'WAIT "
                                    "...' \"";
    // Tokens are Latin-1, so U+20AC, which does not fit in one byte, is refused.
    QTest::newRow("character beyond one byte") << item(R"("A", "\u20ac")") << failed
                                               << "items[1].tokens[1]: U+20AC is not a character "
                                                  "of one byte (tokens are Latin-1)";
    // A line feed cannot be a typed character; it has its own hex form.
    QTest::newRow("typed line feed") << item(R"("A", "\n")") << failed
                                     << "items[1].tokens[1]: a typed character is never a line "
                                        "feed; a line feed is \" '&h0A' \"";
    QTest::newRow("typed carriage return")
        << item(R"("A", "\r")") << failed
        << "items[1].tokens[1]: a typed character is never a carriage return; a carriage return "
           "is \" '<CR>' \"";
    // Qt's parser keeps the last of two keys and takes raw control characters.
    QTest::newRow("key given twice")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": "19200",
                          "baud_rate": "2400"})")
        << failed << "baud_rate: given twice in one object; each key is given once";
    QTest::newRow("key given twice, once escaped")
        << QByteArray(R"({"startup_condition": "on CTS assertion", "baud_rate": "19200",
                          "baud\u005frate": "2400"})")
        << failed << "baud_rate: given twice in one object; each key is given once";
    QTest::newRow("key given twice in an item")
        << withItems(R"({"number": 1}, {"number": 2, "tokens": ["A"], "number": 3})") << failed
        << "items[1].number: given twice in one object; each key is given once";
    // Repeats are checked within one object, so number in two different items is fine: Ok, with an
    // empty description.
    QTest::newRow("the same key in two items")
        << withItems(R"({"number": 1}, {"number": 2})") << ReadOutcome::Status::Ok << QString();
    QTest::newRow("raw carriage return in a token")
        << QByteArray("{\"baud_rate\": \"19200\",\n \"items\": [{\"number\": 1, \"tokens\": "
                      "[\"\r\"]}]}")
        << notProper
        << "line 2, column 38: not JSON: a control character (U+000D) stands raw in a text; "
           "JSON writes it escaped, \"\\r\"";
    // The literal is split after \0 so the following "00" is not taken into the octal escape, and
    // the length 22 keeps the bytes after the NUL; the NUL is the 18th character, hence column 18.
    QTest::newRow("raw NUL in a text")
        << QByteArray("{\"baud_rate\": \"96\0"
                      "00\"}",
                      22)
        << notProper
        << "line 1, column 18: not JSON: a control character (U+0000) stands raw in a text; "
           "JSON writes it escaped, \"\\u0000\"";
    // A JSON number is not a token, even when its value fits in a byte.
    QTest::newRow("token not a text")
        << item("65") << failed << "items[1].tokens[0]: 65 is not a token";
    QTest::newRow("bytes disagree")
        << withItems(R"({"number": 1, "bytes": "4F 4F", "tokens": ["O", "N"]})") << failed
        << "items[0].bytes: \"4F 4F\" disagrees with the tokens, which give \"4F 4E\"";
    // The token " '&h1B' " gives two bytes, 1B then FF, so "1B" alone disagrees.
    QTest::newRow("bytes of an escaped 1B as one")
        << withItems(R"({"number": 1, "bytes": "1B", "tokens": [" '&h1B' "]})") << failed
        << "items[0].bytes: \"1B\" disagrees with the tokens, which give \"1B FF\"";
    // Bytes are pairs separated by blanks, so "4F4E" does not match "4F 4E".
    QTest::newRow("bytes not in pairs")
        << withItems(R"({"number": 1, "bytes": "4F4E", "tokens": ["O", "N"]})") << failed
        << "items[0].bytes: \"4F4E\" disagrees with the tokens, which give \"4F 4E\"";
    // length counts bytes, and O and N give 2.
    QTest::newRow("length disagrees")
        << withItems(R"({"number": 1, "length": 3, "tokens": ["O", "N"]})") << failed
        << "items[0].length: 3 disagrees with the tokens, which give 2 bytes";
    // The name must be the item's own; item 2 is "Input 1 - rising  edge".
    QTest::newRow("name of another item")
        << withItems(R"({"number": 2, "name": "Input 1 - falling edge"})") << failed
        << "items[0].name: \"Input 1 - falling edge\" is not the name of item 2, \"Input 1 - "
           "rising  edge\"";
}

// Refused with the place and the reason, as the window refuses it.
void TestConfigJson::refusals()
{
    QFETCH(QByteArray, json);
    QFETCH(ReadOutcome::Status, status);
    QFETCH(QString, description);
    const ReadOutcome read = readConfigurationJson(json);
    QCOMPARE(read.status, status);
    // Rows that expect no failure compare against an empty description.
    QCOMPARE(read.failure ? read.failure->description : QString(), description);
}

// A value of megabytes is named by its two ends; the reason stays whole.
void TestConfigJson::aHugeValueRefusedIsCutInItsMessage()
{
    // 15 MiB of nines, 15,728,640 characters, given as the baud rate text.
    const QByteArray rate(15 * 1024 * 1024, '9');
    const ReadOutcome read = readConfigurationJson(
        R"({"startup_condition": "on CTS assertion", "baud_rate": ")" + rate + "\"}");
    QCOMPARE(read.status, ReadOutcome::Status::Failed);
    QVERIFY(read.failure);
    const QString lead = "baud_rate: \"";
    const QString reason = "\" is not offered; it is one of \"1200\", \"2400\", \"4800\", "
                           "\"9600\", \"19200\", \"57600\"";
    // The description keeps its first 100 and last 300 characters and counts what lies between;
    // lead is 12 characters, so the head holds 88 nines, and the tail holds 300 minus the reason's
    // length in nines before the reason.
    const qsizetype leftOut = lead.size() + rate.size() + reason.size() - 400;
    QCOMPARE(read.failure->description,
             lead + QString(100 - lead.size(), '9') +
                 QString("[... %1 characters left out ...]").arg(leftOut) +
                 QString(300 - reason.size(), '9') + reason);
}

// Each command's threshold, as the editor applies it: a wait may take an item to 251 bytes, a
// typed character never past 250.
void TestConfigJson::itemsFillToTheEditorsBounds()
{
    // Builds item 9 from the given number of typed "a" tokens, then the last one, so the item
    // holds exactly that many bytes when the last token arrives.
    const auto tokens = [](int characters, const QByteArray &last) {
        QByteArray list = "\"a\"";
        for (int i = 1; i < characters; ++i)
            list += ", \"a\"";
        return withItems(R"({"number": 9, "tokens": [)" + list + ", " + last + "]}");
    };
    // A wait adds two bytes and is still taken at 249: 249 + 2 = 251.
    const ReadOutcome waitAt249 = readConfigurationJson(tokens(249, R"(" 'WAIT 10  min' ")"));
    QCOMPARE(waitAt249.status, ReadOutcome::Status::Ok);
    QCOMPARE(int(waitAt249.configuration.table.item(9).stringLength), 251);

    // At 250 bytes the same wait is refused.
    const ReadOutcome waitAt250 = readConfigurationJson(tokens(250, R"(" 'WAIT 10  min' ")"));
    QCOMPARE(waitAt250.status, ReadOutcome::Status::Failed);
    QCOMPARE(waitAt250.failure->description,
             "items[0].tokens[250]: the item already holds 250 bytes, and the editor takes a "
             "wait only at 249 bytes or fewer");
    // A typed character is refused once the item holds 250 bytes.
    const ReadOutcome character = readConfigurationJson(tokens(250, "\"a\""));
    QCOMPARE(character.failure->description,
             "items[0].tokens[250]: the item already holds 250 bytes, and the editor takes a "
             "typed character only below 250 bytes");
    // A hex byte is refused at 249 bytes, since its limit is 248.
    const ReadOutcome hexAt249 = readConfigurationJson(tokens(249, R"(" '&h41' ")"));
    QCOMPARE(hexAt249.failure->description,
             "items[0].tokens[249]: the item already holds 249 bytes, and the editor takes a "
             "hex byte only at 248 bytes or fewer");
    // A carriage return is taken at 249 and adds one byte: 249 + 1 = 250.
    const ReadOutcome carriageReturn = readConfigurationJson(tokens(249, R"(" '<CR>' ")"));
    QCOMPARE(carriageReturn.status, ReadOutcome::Status::Ok);
    QCOMPARE(int(carriageReturn.configuration.table.item(9).stringLength), 250);
}

// A file from another writer may show a byte by any token; the reader takes it, the JSON form
// holds it, but no editor makes it, so it does not convert back.
void TestConfigJson::elementsNoEditorMakesDoNotConvertBack()
{
    // longTokenConfiguration(5) holds the five-letter token "AAAAA", which has the form of no
    // editor token, so the JSON reader refuses it.
    const Configuration configuration = fixtures::longTokenConfiguration(5);
    const ReadOutcome json = readConfigurationJson(writeConfigurationJson(configuration));
    QCOMPARE(json.status, ReadOutcome::Status::Failed);
    QCOMPARE(json.failure->description,
             "items[0].tokens[0]: \"AAAAA\" is no token the editor makes: a typed character, "
             "\" '&hXX' \", \" '<CR>' \" or \" 'WAIT ...' \"");

    // A carriage return typed as a character, where the editor makes " '<CR>' ".
    const ReadOutcome file = readConfiguration(fixtures::read(kMadeByAnotherProgram));
    QCOMPARE(file.status, ReadOutcome::Status::Ok);
    const ReadOutcome typed = readConfigurationJson(writeConfigurationJson(file.configuration));
    QCOMPARE(typed.status, ReadOutcome::Status::Failed);
    QCOMPARE(typed.failure->description,
             "items[0].tokens[0]: a typed character is never a carriage return; a carriage return "
             "is \" '<CR>' \"");
}

QTEST_GUILESS_MAIN(TestConfigJson)
#include "test_configjson.moc"

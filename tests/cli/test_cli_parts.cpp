// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pieces of qx40-cli that need no process: the send plan, the formats, the arguments.
#include "boxreport.h"
#include "commandline.h"
#include "config/localbytes.h"
#include "link/portnames.h"
#include "messages.h"
#include "model/escapes.h"
#include "portchoice.h"
#include "portlisting.h"
#include "progressdisplay.h"
#include "screencolumns.h"
#include "sendplan.h"
#include "stationrecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace qx40::cli;

// Registers the step list as a metatype, so that sendPlan_data can declare it as a QTest column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(QList<SendStep>)

class TestCliParts : public QObject
{
    Q_OBJECT

private slots:
    void sendPlan_data();
    void sendPlan();
    void waitCodes();
    void durationTexts();
    void hexAndTextShowsBytesAndPrintables();
    void comPorts_data();
    void comPorts();
    void progressBar_data();
    void progressBar();
    void progressInPlaceFitsTheTerminal_data();
    void progressInPlaceFitsTheTerminal();
    void progressInPlaceNeverWraps();
    void portChoices_data();
    void portChoices();
    void whereAnUploadStopped_data();
    void whereAnUploadStopped();
    void readerMessagesIndentFollowingLines();
    void fileMessagesNameTheFileOnEveryLine();
    void portLines_data();
    void portLines();
    void portJsonGivesUsbIdsAsFourHexDigits();
    void boxJsonNamesAreValidText_data();
    void boxJsonNamesAreValidText();
    void recordsKeepTheAdapterKnownAtTheStart();
};

void TestCliParts::sendPlan_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QList<SendStep>>("steps");

    // An empty serial string yields no steps at all, not one empty step.
    QTest::newRow("empty") << QByteArray() << QList<SendStep>{};
    // Without any escape, the whole string is one step with no pause after it.
    QTest::newRow("plain") << QByteArray("PWR\r") << QList<SendStep>{{"PWR\r", 0}};
    // ESC followed by a wait code ends the current step and sets its pause. Code 3 is 1000 ms in
    // the table that waitCodes checks. The bytes after it start a new step, and the last step's
    // pause is 0.
    QTest::newRow("wait between") << QByteArray("A\x1b\x03"
                                                "B")
                                  << QList<SendStep>{{"A", 1000}, {"B", 0}};
    // The explicit length 5 keeps the embedded zero byte. A leading wait gives a first step with
    // no bytes and a 10 ms pause (code 0). A trailing code 8 gives 600000 ms, and no empty step
    // follows it.
    QTest::newRow("wait first and last") << QByteArray("\x1b\x00"
                                                       "A\x1b\x08",
                                                       5)
                                         << QList<SendStep>{{"", 10}, {"A", 600000}};
    // Consecutive waits are not merged: the second becomes a step of its own with empty bytes, so
    // 50 ms and 250 ms are both kept.
    QTest::newRow("two waits in a row") << QByteArray("A\x1b\x01\x1b\x02"
                                                      "B")
                                        << QList<SendStep>{{"A", 50}, {"", 250}, {"B", 0}};
    // ESC followed by 0xFF stands for one literal ESC byte. Both pairs collapse that way, and the
    // whole string stays one step with no pause.
    QTest::newRow("escaped 1B is one byte") << QByteArray("\x1b\xff"
                                                          "A\x1b\xff")
                                            << QList<SendStep>{{"\x1b"
                                                                "A\x1b",
                                                                0}};
    // Code 9 is past the nine wait codes, so the pair is passed through unchanged rather than
    // dropped.
    QTest::newRow("escape before another byte goes out as it is") << QByteArray("\x1b\x09"
                                                                                "A")
                                                                  << QList<SendStep>{{"\x1b\x09"
                                                                                      "A",
                                                                                      0}};
    // A trailing ESC with nothing after it is sent as a plain byte.
    QTest::newRow("lone escape at the end") << QByteArray("A\x1b") << QList<SendStep>{{"A\x1b", 0}};
    // The first ESC is followed by ESC, which is no wait code, so it goes out as it is. The second
    // ESC is not taken as the start of a wait either, so the 3 stays a byte.
    QTest::newRow("escape byte as wait code payload")
        << QByteArray("\x1b\x1b\x03") << QList<SendStep>{{"\x1b\x1b\x03", 0}};
}

void TestCliParts::sendPlan()
{
    QFETCH(QByteArray, serial);
    QFETCH(QList<SendStep>, steps);
    const QList<SendStep> plan = qx40::cli::sendPlan(serial);
    // Sizes are compared first, so at() below never runs past the shorter list.
    QCOMPARE(plan.size(), steps.size());
    for (qsizetype i = 0; i < plan.size(); ++i) {
        QCOMPARE(plan.at(i).bytes, steps.at(i).bytes);
        QCOMPARE(plan.at(i).pauseMs, steps.at(i).pauseMs);
    }
}

void TestCliParts::waitCodes()
{
    // The index is the wait code: codes 0 through 8 map to these milliseconds, and the pauses in
    // sendPlan_data come from the same table.
    const QList<int> expected{10, 50, 250, 1000, 5000, 30000, 60000, 300000, 600000};
    for (int code = 0; code < expected.size(); ++code)
        QCOMPARE(qx40::waitMilliseconds(code), expected.at(code));
}

void TestCliParts::durationTexts()
{
    // Values up to at least 1500 stay in milliseconds. 30000 and 90000 are shown in seconds. Only
    // 600000 is shown in minutes, so 90 s is not turned into minutes.
    QCOMPARE(durationText(10), QString("10 ms"));
    QCOMPARE(durationText(1500), QString("1500 ms"));
    QCOMPARE(durationText(30000), QString("30 s"));
    QCOMPARE(durationText(90000), QString("90 s"));
    QCOMPARE(durationText(600000), QString("10 min"));
}

void TestCliParts::hexAndTextShowsBytesAndPrintables()
{
    // The length 9 keeps the zero byte. Each byte appears as two upper-case hex digits separated
    // by spaces, then come two spaces and the same bytes as text. Printable ASCII shows as itself;
    // CR, zero and 0xFF each show as a dot.
    QCOMPARE(hexAndText(QByteArray("PWR=1\r\x00\xff~", 9)),
             QString("50 57 52 3D 31 0D 00 FF 7E  PWR=1...~"));
}

void TestCliParts::comPorts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("number") << "5" << 5;
    QTest::newRow("COM") << "COM16" << 16;
    QTest::newRow("lower case") << "com1" << 1;
    QTest::newRow("zero") << "0" << 0;
    // COM16 is accepted and COM17 refused, so 16 is the highest number taken.
    QTest::newRow("seventeen") << "COM17" << 0;
    QTest::newRow("device name") << "/dev/ttyS0" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCliParts::comPorts()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    // value_or(0) folds a refusal into 0, so the "zero" row holds whether "0" is refused or read
    // as port 0.
    QCOMPARE(qx40::parseComPort(text).value_or(0), port);
}

void TestCliParts::progressBar_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("bar");
    QTest::newRow("start") << 0 << 39 << "[..........]  0 %";
    // 3 of 39 is 0.0769, which is shown with two decimals as 7.69 % and is too little for one of
    // ten marks. Whole figures such as 0, 50 and 100 are shown without decimals.
    QTest::newRow("after the header") << 3 << 39 << "[..........]  7.69 %";
    // 18 of 36 fills 5 of the 10 cells given as the third argument of bar.
    QTest::newRow("half") << 18 << 36 << "[#####.....]  50 %";
    QTest::newRow("done") << 36 << 36 << "[##########]  100 %";
}

void TestCliParts::progressBar()
{
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(QString, bar);
    QCOMPARE(ProgressDisplay::bar(count, total, 10), bar);
}

void TestCliParts::progressInPlaceFitsTheTerminal_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");
    // A single empty label: one port shown without a name.
    const QStringList one{QString()};
    // With 200 columns the bar grows to 40 cells, the widest these rows show.
    QTest::newRow("wide: a bar of 40")
        << one << 200 << "[####################....................]  50 %";
    // At 22 columns a 10-cell bar still fits in an 18-column line. At 21 columns the bar is
    // dropped and only the figure is shown.
    QTest::newRow("narrow: the bar shrinks") << one << 22 << "[#####.....]  50 %";
    QTest::newRow("too narrow for a bar: the figure") << one << 21 << "50 %";
    // Two columns allow only one to be used, so the figure itself is cut to its first character.
    QTest::newRow("no room at all") << one << 2 << "5";
    // Each label is followed by its figure, and ports are separated by two spaces. Even at 80
    // columns, no bar is drawn for several ports.
    QTest::newRow("several ports") << QStringList{"COM3", "COM4"} << 80 << "COM3 50 %  COM4 50 %";
    // 13 columns allow 12 to be used, so the second label is cut after its first character.
    QTest::newRow("several ports, cut") << QStringList{"COM3", "COM4"} << 13 << "COM3 50 %  C";
    // Cutting counts terminal columns, not characters. The two-character label takes four columns,
    // so at 8 columns only the label, a space and "50" fit in the 7 allowed.
    QTest::newRow("wide characters, cut by columns")
        << QStringList{QString::fromUtf8("\xe5\x8f\xb0\xe5\x8c\x97"), "COM4"} << 8
        << QString::fromUtf8("\xe5\x8f\xb0\xe5\x8c\x97 50");
    // With 4 columns, 3 may be used. The label's second character would need the third and fourth
    // columns, so it is left out whole rather than split.
    QTest::newRow("a wide character is never halved")
        << QStringList{QString::fromUtf8("\xe5\x8f\xb0\xe5\x8c\x97")} << 4
        << QString::fromUtf8("\xe5\x8f\xb0");
}

void TestCliParts::progressInPlaceFitsTheTerminal()
{
    QFETCH(QStringList, labels);
    QFETCH(int, columns);
    QFETCH(QString, line);
    // Every port gets 18 of 36, so each one shows 50 %.
    const QList<int> counts(labels.size(), 18);
    const QList<int> totals(labels.size(), 36);
    const QString shown = ProgressDisplay::inPlaceLine(labels, counts, totals, columns);
    QCOMPARE(shown, line);
    // Strictly less than columns: the last column is always left free, and
    // progressInPlaceNeverWraps checks this over every width.
    QVERIFY(screenColumns(shown) < columns);
}

// Every figure a bar can show, at every width a terminal can have: the line never reaches the
// last column, where the terminal would wrap it.
void TestCliParts::progressInPlaceNeverWraps()
{
    // Label sets: an empty label, two short names, and a long path plus a character beyond the
    // first plane, whose widths differ from their character counts.
    const QList<QStringList> labelSets{
        {QString()},
        {"COM3", "COM4"},
        {QString::fromUtf8("/dev/serial/by-id/usb-\xe5\x8f\xb0\xe5\x8c\x97-port0"),
         QString::fromUtf8("\xf0\x9f\x94\x8c"), "COM16"}};
    const int total = 8400;
    // Both ends of 8400, the counts just inside them, and one in the middle, so figures of
    // different lengths are all tried.
    const QList<int> counts{0, 1, 4173, 8399, 8400};
    for (const QStringList &labels : labelSets) {
        // 3 label sets times 300 widths times 5 counts give 4500 lines checked.
        for (int columns = 1; columns <= 300; ++columns) {
            for (const int count : counts) {
                const QString shown =
                    ProgressDisplay::inPlaceLine(labels, QList<int>(labels.size(), count),
                                                 QList<int>(labels.size(), total), columns);
                // qMax keeps the limit at 0 for a one-column terminal, where the line must be
                // empty.
                QVERIFY2(screenColumns(shown) <= qMax(0, columns - 1),
                         qPrintable(QStringLiteral("%1 columns: %2").arg(columns).arg(shown)));
            }
        }
    }
}

void TestCliParts::portChoices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("comPort");
    // A bare number or a COM name becomes the upper-case name COMn, with the number as comPort. A
    // device path is kept as typed, with comPort 0.
    QTest::newRow("number") << "5" << true << "COM5" << 5;
    QTest::newRow("COM name") << "com12" << true << "COM12" << 12;
    QTest::newRow("device") << "/dev/ttyUSB0" << true << "/dev/ttyUSB0" << 0;
    QTest::newRow("by-id") << "/dev/serial/by-id/usb-X_Y-if00-port0" << true
                           << "/dev/serial/by-id/usb-X_Y-if00-port0" << 0;
    // Accepted numbers run from 1 to 16: 17 and COM0 are refused, and so are empty and blank text.
    QTest::newRow("number out of range") << "17" << false << "" << 0;
    QTest::newRow("COM out of range") << "COM0" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("blank") << "  " << false << "" << 0;
}

void TestCliParts::portChoices()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    QFETCH(int, comPort);
    // parsePortChoice returns an optional; name and comPort are checked only for rows that must be
    // valid.
    const auto choice = parsePortChoice(text);
    QCOMPARE(choice.has_value(), valid);
    if (!choice)
        return;
    QCOMPARE(choice->name, name);
    QCOMPARE(choice->comPort, comPort);
}

void TestCliParts::whereAnUploadStopped_data()
{
    using Kind = qx40::UploadOutcome::Kind;
    using Stage = qx40::UploadOutcome::Stage;
    // The enums travel as int columns and are cast back in whereAnUploadStopped, so no metatype
    // registration is needed for them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<QString>("text");
    QTest::newRow("sync") << int(Kind::NoSync) << int(Stage::Sync) << 0 << 1 << 1
                          << "at the sync byte";
    // Only the baud-rate and string stages show "byte N of M". The sync and startup stages name
    // their single byte, and the length stage names its item.
    QTest::newRow("second baud-rate byte") << int(Kind::Unacknowledged) << int(Stage::BaudRate) << 0
                                           << 2 << 2 << "at baud-rate byte 2 of 2";
    QTest::newRow("startup") << int(Kind::Error) << int(Stage::Startup) << 0 << 1 << 1
                             << "at the startup-condition byte";
    QTest::newRow("length") << int(Kind::Unacknowledged) << int(Stage::Length) << 12 << 1 << 1
                            << "at item 12, its length byte";
    QTest::newRow("string") << int(Kind::Unacknowledged) << int(Stage::String) << 12 << 40 << 87
                            << "at item 12, byte 40 of 87";
    // A port that never opened and a success both give empty text, whatever stage, item and byte
    // they carry.
    QTest::newRow("the port never opened")
        << int(Kind::PortBusy) << int(Stage::Sync) << 0 << 0 << 0 << "";
    QTest::newRow("success") << int(Kind::Success) << int(Stage::String) << 33 << 1 << 1 << "";
}

void TestCliParts::whereAnUploadStopped()
{
    QFETCH(int, kind);
    QFETCH(int, stage);
    QFETCH(int, item);
    QFETCH(int, byte);
    QFETCH(int, byteCount);
    QFETCH(QString, text);
    // Only these five fields are set; the rest of the outcome keeps its default values.
    qx40::UploadOutcome outcome;
    outcome.kind = qx40::UploadOutcome::Kind(kind);
    outcome.stage = qx40::UploadOutcome::Stage(stage);
    outcome.item = item;
    outcome.byte = byte;
    outcome.byteCount = byteCount;
    QCOMPARE(stoppedAtText(outcome), text);
}

void TestCliParts::readerMessagesIndentFollowingLines()
{
    // CR LF inside one reader message becomes a newline. Each line after the first gets the indent
    // given as the second argument, and the result ends with a newline.
    QCOMPARE(readerMessages({"Error Number: 3\r\nError Msg   : x y"}, "  "),
             QString("Error Number: 3\n  Error Msg   : x y\n"));
    // No messages give an empty string, not a lone newline; the indent argument has a default
    // here.
    QCOMPARE(readerMessages({}), QString());
}

void TestCliParts::fileMessagesNameTheFileOnEveryLine()
{
    // Each message is prefixed with the program name and then the file name.
    QCOMPARE(fileMessages("hall.qxc", {"file does not exists"}),
             QStringList{"qx40-cli: hall.qxc: file does not exists"});
    // The reader's two lines, CR LF between them, each after the name.
    QCOMPARE(fileMessages("a b.qxc", {"notice", "Error Number: 3\r\nError Msg   : x y"}),
             QStringList({"qx40-cli: a b.qxc: notice", "qx40-cli: a b.qxc: Error Number: 3\n"
                                                       "qx40-cli: a b.qxc: Error Msg   : x y"}));
    // No messages produce no lines.
    QVERIFY(fileMessages("hall.qxc", {}).isEmpty());
}

namespace {
// Builds a listed port whose probe and details name the same device. Only an InUse result gets a
// Held refusal naming that device, which portLine turns into the "is held by another program"
// sentence.
ListedPort listedPort(std::optional<int> comPort, qx40::ProbeResult result, const QString &device)
{
    ListedPort port;
    port.comPort = comPort;
    port.probe.result = result;
    port.probe.device = device;
    // Free ports carry no refusal, so their lines end without a reason.
    if (result == qx40::ProbeResult::InUse)
        port.probe.refusal = qx40::PortRefusal{qx40::PortRefusal::Kind::Held, device, {}, {}};
    port.details.device = device;
    return port;
}
} // namespace

void TestCliParts::portLines_data()
{
    QTest::addColumn<int>("comPort"); // 0: none reaches it
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("line");
    // With a COM number, the name comes first, then the state padded to a fixed width, then the
    // device.
    QTest::newRow("COM3, available") << 3 << true << "COM3  available        /dev/ttyUSB0";
    QTest::newRow("COM12, held")
        << 12 << false
        << "COM12  (not available) /dev/ttyUSB0  /dev/ttyUSB0 is held by another program.";
    // Without a COM number, the device leads the line and is not repeated.
    QTest::newRow("beyond the numbers, available") << 0 << true << "/dev/ttyUSB0  available";
    QTest::newRow("beyond the numbers, held")
        << 0 << false << "/dev/ttyUSB0  (not available)  /dev/ttyUSB0 is held by another program.";
}

void TestCliParts::portLines()
{
    QFETCH(int, comPort);
    QFETCH(bool, free);
    QFETCH(QString, line);
    // comPort 0 becomes nullopt, so the last two rows carry no number.
    const ListedPort port =
        listedPort(comPort == 0 ? std::nullopt : std::optional<int>(comPort),
                   free ? qx40::ProbeResult::Free : qx40::ProbeResult::InUse, "/dev/ttyUSB0");
    QCOMPARE(portLine(port), line);
}

// A USB adapter's fields, which no pseudo-terminal has.
void TestCliParts::boxJsonNamesAreValidText_data()
{
    QTest::addColumn<QByteArray>("name"); // as the system gave it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("bytes"); // empty: no such field
    // Valid UTF-8, including a four-byte sequence, round-trips unchanged and needs no file_bytes
    // field.
    QTest::newRow("UTF-8, with a character beyond the first plane")
        << QByteArray("caf\xc3\xa9 \xf0\x9f\x94\x8c.qxc")
        << QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x94\x8c.qxc") << "";
#ifdef Q_OS_UNIX
    // Windows hands over names as UTF-16: none is outside Unicode.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.qxc")
                             << QString::fromUtf8("caf\xef\xbf\xbd.qxc") << "636166e92e717863";
#endif
}

// A line a strict parser takes, whatever bytes the file's name holds, and the bytes to find it by.
void TestCliParts::boxJsonNamesAreValidText()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, bytes);
    BoxResult result;
    // Windows hands over names as text; only POSIX hands over bytes.
    const QString given = bytes.isEmpty() ? QString::fromUtf8(name) : qx40::fromLocalBytes(name);
    result.file = given;
    result.port = given;
    // The file and the port are both given the same name, so both fields are checked against the
    // same expectation.
    const QByteArray line = boxJsonLine(result);
    // Escaped lone surrogates are what strict parsers refuse.
    QVERIFY2(!line.contains("\\ud"), line.constData());
    QJsonParseError error;
    // A strict parse: any parse error fails the row.
    const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("file").toString(), shown);
    QCOMPARE(object.value("port").toString(), shown);
    // file_bytes is present exactly when the name arrived as bytes that are not valid UTF-8.
    QCOMPARE(object.contains("file_bytes"), !bytes.isEmpty());
    if (!bytes.isEmpty())
        QCOMPARE(object.value("file_bytes").toString(), bytes);
}

void TestCliParts::portJsonGivesUsbIdsAsFourHexDigits()
{
    // No COM number, so "port" must come out as null.
    ListedPort port = listedPort(std::nullopt, qx40::ProbeResult::Free, "/dev/ttyUSB3");
    port.details.byIdLink = "/dev/serial/by-id/usb-Maker_Adapter_A1B2-if00-port0";
    port.details.vendorId = 0x403;
    port.details.productId = 0x6001;
    port.details.serialNumber = "A1B2";
    port.details.manufacturer = "Maker";
    port.details.description = "USB Serial";
    // Compact output, with QJsonObject's sorted keys, lets the whole line be compared byte for
    // byte. Fields with no value, such as latency_ms and reason, are written as null rather than
    // left out.
    const QByteArray line = QJsonDocument(portJson(port)).toJson(QJsonDocument::Compact);
    QCOMPARE(
        line,
        QByteArray("{\"available\":true,"
                   "\"by_id\":\"/dev/serial/by-id/usb-Maker_Adapter_A1B2-if00-port0\","
                   "\"description\":\"USB Serial\",\"device\":\"/dev/ttyUSB3\",\"latency_ms\":null,"
                   "\"manufacturer\":\"Maker\",\"port\":null,\"product_id\":\"6001\","
                   "\"reason\":null,\"serial_number\":\"A1B2\",\"vendor_id\":\"0403\"}"));

    // USB ids are four lower-case hex digits with leading zeros: 0x403 gives "0403", 0xabcd gives
    // "abcd" and 0 gives "0000".
    port.details.vendorId = 0xabcd;
    port.details.productId = 0;
    const QJsonObject object = portJson(port);
    QCOMPARE(object.value("vendor_id").toString(), QString("abcd"));
    QCOMPARE(object.value("product_id").toString(), QString("0000"));
}

// A box's final record names the adapter as it was when the box started: one pulled mid-upload
// is no longer known to the system by the end.
void TestCliParts::recordsKeepTheAdapterKnownAtTheStart()
{
    // The lookup lambda reads plugged when it is called, so clearing it later models the adapter
    // being pulled.
    bool plugged = true;
    // Counts calls to the lookup, showing whether the end record reused what the start record
    // found.
    int lookups = 0;
    // Records are built from three station strings and a lookup that turns a device name into
    // adapter details.
    StationRecords records(
        {QStringLiteral("bench-1"), QStringLiteral("op"), QStringLiteral("ab12")},
        [&](const QString &device) {
            ++lookups;
            qx40::PortDetails adapter;
            adapter.device = device;
            if (plugged) {
                adapter.vendorId = 0x0403;
                adapter.productId = 0x6001;
                adapter.serialNumber = QStringLiteral("A1B2");
            }
            return adapter;
        });
    // Anything but exactly one newline-terminated line yields an empty object, so the value checks
    // below fail.
    const auto parsed = [](const QByteArray &line) {
        // One line, ended.
        if (!line.endsWith('\n') || line.count('\n') != 1)
            return QJsonObject();
        return QJsonDocument::fromJson(line).object();
    };
    BoxResult box;
    box.file = QStringLiteral("hall.qxc");
    box.port = QStringLiteral("COM5");
    box.device = QStringLiteral("/dev/ttyUSB0");
    box.number = 1;
    box.bytesSent = 1;
    const QDateTime time =
        QDateTime::fromString(QStringLiteral("2026-03-02T09:14:03.512+01:00"), Qt::ISODateWithMs);
    // Lanes are told apart by address, not by value: lane and otherLane both hold 0 but are two
    // lanes.
    const int lane = 0;
    const int otherLane = 0;
    // The start record looks the adapter up while it is still plugged.
    const QJsonObject started = parsed(records.started(&lane, box, time));
    // From here on, the lookup would return no USB ids.
    plugged = false;
    box.outcome.kind = qx40::UploadOutcome::Kind::Error;
    box.status = 10;
    box.bytesSent = 200;
    // The end record on the same lane: outcome Error is written as "port-error", and the adapter
    // ids come from the start.
    const QJsonObject ended = parsed(records.ended(&lane, box, time));
    QCOMPARE(started.value("outcome").toString(), QString("started"));
    QCOMPARE(started.value("status").toInt(), 0);
    QCOMPARE(started.value("vendor_id").toString(), QString("0403"));
    QCOMPARE(ended.value("outcome").toString(), QString("port-error"));
    QCOMPARE(ended.value("vendor_id").toString(), QString("0403"));
    QCOMPARE(ended.value("product_id").toString(), QString("6001"));
    QCOMPARE(ended.value("serial_number").toString(), QString("A1B2"));
    // 36 characters, the length of a UUID in text form.
    QCOMPARE(ended.value("upload_id").toString().size(), 36);
    QCOMPARE(ended.value("upload_id"), started.value("upload_id"));
    // One lookup in total: the end record took the adapter from the lane's start rather than
    // asking again.
    QCOMPARE(lookups, 1);

    // A box that never answered has no start record: its adapter is what is known at its end,
    // and its id is its own.
    const QJsonObject unanswered = parsed(records.ended(&otherLane, box, time));
    // The adapter is unplugged at this end, so its vendor id is null.
    QVERIFY(unanswered.value("vendor_id").isNull());
    QVERIFY(unanswered.value("upload_id").toString() != started.value("upload_id").toString());
    QCOMPARE(unanswered.value("upload_id").toString().size(), 36);
    // The lane's next box is another upload.
    plugged = true;
    // After an end, the lane's id is not reused, so a fresh start gets a new id.
    const QJsonObject next = parsed(records.started(&lane, box, time));
    QVERIFY(next.value("upload_id").toString() != started.value("upload_id").toString());
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestCliParts)
#include "test_cli_parts.moc"

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-cli run as a child process against simulated boxes and devices on real
// pseudo-terminals.
#include "clifixture.h"
#include "config/configfile.h"
#include "link/portprobe.h"
#include "model/constants.h"
#include "model/elements.h"
#include "ptypeer.h"
#include "support/bytenames.h"
#include "support/configurations.h"
#include "texts/porttexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qx40;
using namespace qx40::test;

// Registers SimulatorOptions with Qt's meta-type system, which QTest::addColumn and QFETCH need
// before upload_data can carry it as a column.
Q_DECLARE_METATYPE(qx40::SimulatorOptions)

namespace {

// The COM number every single-box test links its simulated box under; the expected messages spell
// it out as COM5, so changing this number means changing those texts too.
constexpr int kBoxPort = 5;

// The failure texts as the command prints them, each with its line end; where a test joins them
// into one line it drops that end with chopped(1).
const QByteArray kMessageA = "Cannot communicate with the QX-40. Cycle power, then check "
                             "connection cable and programming switch.\n";
// Printed before kMessageA when a byte after the sync byte goes unanswered, which is the order the
// upload rows expect.
const QByteArray kMessageB =
    "Problem sending data to the QX-40. Cycle power on the QX-40 and re-try operation\n";
// The first of the two lines for a port that cannot be opened; the line after it gives the reason,
// such as a holder or a missing permission.
const QByteArray kPortNotAvailable = "Port not available, please free up the selected port\n";

// QX40_FIXTURES_DIR is a string literal, so it joins the slash into one literal at compile time
// before the name is appended.
QString fixture(const QString &name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file; the _data
// functions treat an empty content as no file at all, so fixtures they read must not be empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as a failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// For root, who may open and read anything: the command runs as nobody, who may reach folder.
// Why nobody could not run the program, if so.
QString runAsNobody(QProcess &process, const QString &folder)
{
    // Opens each folder from the given one upward to group and others for reading and entering,
    // stopping before the system's temporary folder or a one-character path, so neither is
    // changed; for /tmp/x/qx40/ports it changes ports, qx40 and x. In Qt's flags, 0x7755 keeps all
    // rights for the owner and user and gives read and execute to group and others.
    for (QString dir = folder; dir.size() > 1 && dir != QDir::tempPath();
         dir = QFileInfo(dir).path())
        QFile::setPermissions(dir, QFileDevice::Permissions(0x7755));
    // The program itself must be executable by others, or the child would fail to start and never
    // produce the message under test.
    const QFileInfo program(process.program());
    if (!program.permission(QFileDevice::ExeOther))
        return program.filePath() + QStringLiteral(" may not be run by others");
    // Walks from the program's folder up to the root, and each folder must let others enter it;
    // the first one that does not is returned as the reason and is left as it is.
    for (QDir dir = program.absoluteDir();; dir.cdUp()) {
        if (!QFileInfo(dir.path()).permission(QFileDevice::ExeOther))
            return QStringLiteral("nobody cannot reach %1: %2 is closed to others")
                .arg(program.filePath(), dir.path());
        // isRoot ends the walk after the root has been checked itself, since cdUp at the root
        // would not move.
        if (dir.isRoot())
            break;
    }
    // Runs in the child between fork and exec. The group is set first, because once the user id is
    // no longer root a later setgid would be refused.
    process.setChildProcessModifier([] {
        // If either call fails, the child ends with 99 before the command runs, so it cannot go on
        // as root; the test's status check then fails.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
    });
    return {};
}

// The worked example (item 1 "ON", CTS assertion, 19200) as the box must receive it.
QByteArray workedExampleOnTheWire()
{
    // Seven bytes given one by one, then 32 zero bytes: 39 bytes in all, which is the count the
    // success row of upload_data expects at the box and the number of sent lines the verbose run
    // counts.
    QByteArray bytes("\xaa\x00\x4b\x00\x02ON", 7);
    bytes += QByteArray(32, '\0');
    return bytes;
}

// Long enough at a slowed box that an upload is still running when it is interrupted.
Configuration longConfiguration()
{
    Configuration configuration;
    // Every item gets 20 character elements, A to T, so the whole configuration carries kItemCount
    // times 20 string bytes; endingSignalsStopTheUploadCleanly measures the box's bytes against
    // this.
    for (int n = 1; n <= kItemCount; ++n) {
        for (int k = 0; k < 20; ++k)
            appendElement(configuration.table.item(n), characterElement(char('A' + k)));
    }
    return configuration;
}

// A box on COM5, free, and one on COM7 that the test holds.
struct TwoPorts
{
    // Declared first because the two boxes below are made from it in their initializers; members
    // are built in declaration order, so moving f below them would use it before it exists.
    CliFixture f;
    std::unique_ptr<SimulatedBox> freeBox = f.addBox(5);
    std::unique_ptr<SimulatedBox> heldBox = f.addBox(7);
    // Kept open for the object's lifetime once ready() succeeds, so the second box's device is
    // held by another program when the command probes it.
    QSerialPort holder;

    // False if either box could not be linked or the held box's device would not open; each test
    // stops on false before it runs the command.
    bool ready()
    {
        if (!freeBox || !heldBox)
            return false;
        holder.setPortName(heldBox->devicePath());
        return holder.open(QIODevice::ReadWrite);
    }
};

} // namespace

// Each slot builds its own CliFixture, so every test has a fresh data home and link folder, and
// its boxes end when the slot's locals go out of scope.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void helpNamesEveryStatus_data();
    void helpNamesEveryStatus();
    void overviewSetsEachSummaryApart();
    void helpSubcommandIsItsHelp_data();
    void helpSubcommandIsItsHelp();
    void versionEverywhere_data();
    void versionEverywhere();
    void upload_data();
    void upload();
    void uploadToABusyPort();
    void aPortWithoutPermissionSaysWhy_data();
    void aPortWithoutPermissionSaysWhy();
    void aChildThatCannotStartSaysWhy();
    void uploadToAPortWithoutDevice();
    void uploadOnALostLine();
    void uploadOnATerminalDrawsABar_data();
    void uploadOnATerminalDrawsABar();
    void uploadNamesThePortAnyWay_data();
    void uploadNamesThePortAnyWay();
    void aPortPathThatIsNotUtf8();
    void uploadQuietAndVerbose();
    void uploadToSeveralPortsAtOnce_data();
    void uploadToSeveralPortsAtOnce();
    void waitProgramsOneBoxAfterAnother();
    void waitFollowsAnAdapterThatIsPulled();
    void waitEndsWithATallyOnASignal_data();
    void waitEndsWithATallyOnASignal();
    void waitWaitsForAPortHeldBetweenBoxes();
    void uploadFileErrors_data();
    void uploadFileErrors();
    void unreadableFilesAreNamed_data();
    void unreadableFilesAreNamed();
    void endingSignalsStopTheUploadCleanly_data();
    void endingSignalsStopTheUploadCleanly();
    void hugeFileIsRefusedAtOnce_data();
    void hugeFileIsRefusedAtOnce();
    void repeat_data();
    void repeat();
    void interruptAtThePromptGivesTheTally();
    void portsListsWhatThePortWindowLists();
    void portsJson();
    void showJson();
    void lostOutputIsReported_data();
    void lostOutputIsReported();
    void checkIntoAClosedPipeIsAFailedWrite();
    void check_data();
    void check();
    void checkReportsEveryFile();
    void fileNamesAreTheirBytes_data();
    void fileNamesAreTheirBytes();
    void checkUpgradeRewritesTheOlderLayout();
    void checkUpgradeThatCannotWriteKeepsTheFile();
    void checkUpgradeKeepsModeAndOwners_data();
    void checkUpgradeKeepsModeAndOwners();
    void sendCarriesOutWaitsAndPrintsTheAnswer();
    void sendFailures();
    void sendCountsTheBytesThatGoOut_data();
    void sendCountsTheBytesThatGoOut();
    void sendOnALostLine();
};

// Every row expects status 2, an error line and a pointer to the help that applies; the lambda
// further down builds both from the subcommand, so each of its rows gives only the message.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("error"); // the first line
    QTest::addColumn<QByteArray>("pointer");
    const QString file = fixture("worked-example.qxc");
    // The pointer for errors found before any subcommand is known is the general help.
    const QByteArray overview = "Try 'qx40-cli --help'.";
    QTest::newRow("no subcommand")
        << QStringList{} << QByteArray("qx40-cli: no subcommand given") << overview;
    QTest::newRow("unknown subcommand")
        << QStringList{"burn"} << QByteArray("qx40-cli: unknown subcommand \"burn\"") << overview;
    QTest::newRow("help on an unknown subcommand")
        << QStringList{"help", "burn"} << QByteArray("qx40-cli: help: unknown subcommand \"burn\"")
        << overview;
    // help accepts one subcommand, so a second one is an unexpected argument of help itself, and
    // the pointer names help's own help.
    QTest::newRow("help on two subcommands")
        << QStringList{"help", "show", "check"}
        << QByteArray("qx40-cli: help: unexpected argument \"check\"")
        << QByteArray("Try 'qx40-cli help --help'.");
    // Takes the subcommand from the first argument; for example {"show"} with "missing argument"
    // yields "qx40-cli: show: missing argument" and "Try 'qx40-cli show --help'.".
    const auto subcommandRow = [&](const char *name, const QStringList &arguments,
                                   const QByteArray &message) {
        const QByteArray subcommand = arguments.first().toLatin1();
        QTest::newRow(name) << arguments << "qx40-cli: " + subcommand + ": " + message
                            << "Try 'qx40-cli " + subcommand + " --help'.";
    };
    subcommandRow("unknown option", {"show", "--colour", file}, "Unknown option 'colour'.");
    subcommandRow("show without a file", {"show"}, "missing argument");
    // The path is quoted in the message as its UTF-8 bytes, the way the command prints it.
    subcommandRow("show with two files", {"show", file, file},
                  "unexpected argument \"" + file.toUtf8() + '"');
    subcommandRow("show unix and json", {"show", "--unix", "--json", file},
                  "--unix and --json exclude each other");
    subcommandRow("check without a file", {"check"}, "missing argument");
    subcommandRow("upload without a port", {"upload", file},
                  "--port is required (or set QX40_PORT)");
    // COM17, 0 and the empty string all fail the same check, with one message: a port is 1 to 16,
    // COM1 to COM16 or a device path.
    subcommandRow("upload to COM17", {"upload", file, "--port", "COM17"},
                  "--port \"COM17\" is not a port: give 1 to 16, COM1 to COM16 or a device path");
    subcommandRow("upload to port 0", {"upload", file, "--port", "0"},
                  "--port \"0\" is not a port: give 1 to 16, COM1 to COM16 or a device path");
    subcommandRow("upload to an empty port", {"upload", file, "--port", ""},
                  "--port \"\" is not a port: give 1 to 16, COM1 to COM16 or a device path");
    // 5 and COM5 name the same port, so the duplicate is only found after both spellings are
    // turned into one name.
    subcommandRow("upload to one port twice", {"upload", file, "-p", "5", "-p", "COM5"},
                  "COM5 is given twice");
    subcommandRow("repeat to two ports", {"upload", file, "-p", "5", "-p", "6", "--repeat"},
                  "--repeat takes one port and excludes --wait and --all");
    subcommandRow("repeat and wait", {"upload", file, "-p", "5", "--repeat", "--wait"},
                  "--repeat takes one port and excludes --wait and --all");
    // A selector with --all is one argument but may match several adapters, so --repeat refuses it
    // just as it refuses two ports.
    subcommandRow("repeat to every adapter a selector matches",
                  {"upload", file, "-p", "/dev/serial/by-id/*", "--all", "--repeat"},
                  "--repeat takes one port and excludes --wait and --all");
    subcommandRow("count without wait", {"upload", file, "-p", "5", "--count", "2"},
                  "--count goes with --wait");
    // The lower bound of --count: zero is outside 1 to 1000000.
    subcommandRow("count 0", {"upload", file, "-p", "5", "--wait", "--count", "0"},
                  "--count must be 1 to 1000000");
    subcommandRow("quiet and verbose", {"upload", file, "-p", "5", "-q", "-v"},
                  "--quiet and --verbose exclude each other");
    subcommandRow("send to two ports", {"send", file, "--item", "1", "-p", "3", "-p", "4"},
                  "--port takes one port here");
    subcommandRow("send without an item", {"send", file, "--port", "3"}, "--item is required");
    subcommandRow("send item 34", {"send", file, "--item", "34", "--port", "3"},
                  "--item must be 1 to 33");
    subcommandRow("send item 0", {"send", file, "--item", "0", "--port", "3"},
                  "--item must be 1 to 33");
    // -1 after --listen is taken as its value, not as an option, and fails the range check.
    subcommandRow("send negative listen",
                  {"send", file, "--item", "1", "--port", "3", "--listen", "-1"},
                  "--listen must be 0 to 3600000");
    subcommandRow("ports with an argument", {"ports", "COM1"}, "unexpected argument \"COM1\"");
}

// The error names the program and the subcommand, and points to the help that applies.
void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, error);
    QFETCH(QByteArray, pointer);
    CliFixture f;
    // No box is linked, so no row could reach a device even if parsing accepted it.
    const CliResult result = f.run(arguments);
    QCOMPARE(result.status, 2);
    // The whole of standard error must be exactly these two lines; a usage error prints nothing
    // else.
    QCOMPARE(result.err, error + '\n' + pointer + '\n');
    QVERIFY(result.out.isEmpty());
}

void TestCli::helpNamesEveryStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("overview") << QStringList{"--help"};
    // The overview's help and each subcommand's help must all list the statuses.
    for (const char *subcommand : {"ports", "show", "check", "upload", "send"})
        QTest::newRow(subcommand) << QStringList{subcommand, "--help"};
}

void TestCli::helpNamesEveryStatus()
{
    QFETCH(QStringList, arguments);
    CliFixture f;
    const CliResult result = f.run(arguments);
    QCOMPARE(result.status, 0);
    // Each status must open a line: the newline in front rules out a match inside other text, and
    // the space after ends the number so that a longer one does not count.
    for (const QByteArray status : {"  0 ", "  2 ", "  3 ", "  4 ", "  5 ", "  6 ", "  7 ", "  8 ",
                                    "  9 ", "  10 ", "  130 "})
        QVERIFY2(result.out.contains("\n" + status), status.constData());
    // For a subcommand, the help opens with that subcommand's own usage line.
    if (arguments.size() > 1)
        QVERIFY(result.out.startsWith("Usage: qx40-cli " + arguments.first().toLatin1()));
}

// Each subcommand's summary stands two blanks or more after its synopsis, or under the others
// on a line of its own, never run into it; no line is wider than a terminal.
void TestCli::overviewSetsEachSummaryApart()
{
    CliFixture f;
    const CliResult result = f.run({"--help"});
    QCOMPARE(result.status, 0);
    const QByteArray text = result.out;
    // The block runs from the heading to the first blank line after it; mid(1) drops the heading
    // line.
    const qsizetype start = text.indexOf("Subcommands:\n");
    QVERIFY(start >= 0);
    const QList<QByteArray> lines =
        text.mid(start, text.indexOf("\n\n", start) - start).split('\n').mid(1);
    // A synopsis line starts with exactly two blanks and a non-blank; one that also carries its
    // summary has two blanks or more between two non-blank characters after that.
    const QRegularExpression synopsisAndSummary("^  \\S.*\\S {2,}\\S");
    const QRegularExpression synopsisAlone("^  \\S");
    int subcommands = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines.at(i));
        // 80 columns is the terminal width assumed here; every line of the block is checked,
        // summary lines included.
        QVERIFY2(line.size() <= 80, qPrintable(line));
        if (!synopsisAlone.match(line).hasMatch())
            continue;
        ++subcommands;
        // A synopsis without its summary on the same line must be followed by a line indented by
        // 32 blanks; value() gives an empty array past the end, so a last synopsis that stands
        // alone fails.
        QVERIFY2(synopsisAndSummary.match(line).hasMatch() ||
                     lines.value(i + 1).startsWith(QByteArray(32, ' ')),
                 qPrintable(line));
    }
    // Counts the lines that match synopsisAlone, so this number must follow any synopsis line that
    // is added to or removed from the help.
    QCOMPARE(subcommands, 8);
}

void TestCli::helpSubcommandIsItsHelp_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("same"); // what gives the same text
    QTest::newRow("help") << QStringList{"help"} << QStringList{"--help"};
    // help help gives the overview, as help alone does.
    QTest::newRow("help help") << QStringList{"help", "help"} << QStringList{"--help"};
    QTest::newRow("help --help") << QStringList{"help", "--help"} << QStringList{"-h"};
    for (const char *subcommand : {"ports", "show", "check", "upload", "send"})
        QTest::newRow(subcommand) << QStringList{"help", subcommand}
                                  << QStringList{subcommand, "--help"};
}

void TestCli::helpSubcommandIsItsHelp()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, same);
    CliFixture f;
    const CliResult result = f.run(asked);
    // Run in the same fixture as the asked form; neither run reaches a box, so their order does
    // not matter.
    const CliResult expected = f.run(same);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected.out);
    QCOMPARE(expected.status, 0);
    // The overview's usage line reads SUBCOMMAND where a subcommand's help names the subcommand;
    // same starts with '-' only in the overview rows.
    QVERIFY(result.out.startsWith(
        "Usage: qx40-cli " +
        (same.first().startsWith('-') ? "SUBCOMMAND" : same.first().toLatin1()) + ' '));
}

void TestCli::versionEverywhere_data()
{
    QTest::addColumn<QStringList>("arguments");
    for (const char *option : {"-V", "--version"}) {
        // Both spellings are tested alone and after each subcommand, help included, in rows that
        // give no file or port.
        QTest::addRow("%s", option) << QStringList{option};
        // Before the subcommand's own arguments are looked at: none of them is needed.
        for (const char *subcommand : {"ports", "show", "check", "upload", "send", "help"})
            QTest::addRow("%s %s", subcommand, option) << QStringList{subcommand, option};
    }
    // -V stands between a valid file and --port, so the command could run the upload; the row
    // shows that the version still comes first.
    QTest::newRow("upload -V among its arguments")
        << QStringList{"upload", fixture("worked-example.qxc"), "-V", "--port", "5"};
}

void TestCli::versionEverywhere()
{
    QFETCH(QStringList, arguments);
    CliFixture f;
    // A box is linked so that an upload that went ahead would leave bytes at it, which the last
    // check would catch.
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    const CliResult result = f.run(arguments);
    QCOMPARE(result.status, 0);
    // SoftwareVersion comes from the shared constants, so this check follows the version without a
    // change here.
    QVERIFY2(result.out.startsWith(QByteArray("qx40-cli ") + SoftwareVersion + '\n'),
             result.out.constData());
    QVERIFY(result.out.contains("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later"));
    QCOMPARE(result.err, QByteArray());
    QVERIFY(box->received().isEmpty());
}

void TestCli::upload_data()
{
    QTest::addColumn<SimulatorOptions>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("bytesAtTheBox");

    // bytesAtTheBox is how much of the worked example's wire form reached the box: all 39 bytes on
    // success.
    QTest::newRow("success") << SimulatorOptions{} << 0 << QByteArray() << 39;
    SimulatorOptions silent;
    silent.answerSync = false;
    // Status 8 for a silent box: only the first byte went out, and the detail line says the upload
    // stopped at the sync byte.
    QTest::newRow("no answer to the sync byte")
        << silent << 8 << kMessageA + "qx40-cli: COM5: the upload stopped at the sync byte\n"
        << 1;
    // stopAnsweringAt counts the bytes the box receives: with 3, the third byte arrives but gets
    // no answer, which the command reports as baud-rate byte 2 of 2.
    SimulatorOptions stops;
    stops.stopAnsweringAt = 3;
    QTest::newRow("the second baud-rate byte unacknowledged")
        << stops << 9
        << kMessageB + kMessageA + "qx40-cli: COM5: the upload stopped at baud-rate byte 2 of 2\n"
        << 3;
    // At 7 the stop falls inside item 1's two-byte string, and at 8 on item 2's length byte, so
    // the box's count decides where the command says it stopped.
    SimulatorOptions stopsInString;
    stopsInString.stopAnsweringAt = 7;
    QTest::newRow("a string byte unacknowledged")
        << stopsInString << 9
        << kMessageB + kMessageA + "qx40-cli: COM5: the upload stopped at item 1, byte 2 of 2\n"
        << 7;
    SimulatorOptions stopsAtALength;
    stopsAtALength.stopAnsweringAt = 8;
    QTest::newRow("a length byte unacknowledged")
        << stopsAtALength << 9
        << kMessageB + kMessageA + "qx40-cli: COM5: the upload stopped at item 2, its length byte\n"
        << 8;
}

void TestCli::upload()
{
    QFETCH(SimulatorOptions, options);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(int, bytesAtTheBox);
    CliFixture f;
    auto box = f.addBox(kBoxPort, options);
    QVERIFY(box);

    // The port is named as COM5 here; uploadNamesThePortAnyWay covers the other spellings.
    const CliResult result = f.run(
        {"upload", fixture("worked-example.qxc"), "--port", "COM" + QString::number(kBoxPort)});
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, status);
    // The first bytesAtTheBox bytes of the full wire form; for the silent box that is its first
    // byte only.
    QCOMPARE(box->lastUpload(), workedExampleOnTheWire().left(bytesAtTheBox));
    // The command must have closed the device after a success and after a failure alike.
    QVERIFY(isFree(box->devicePath()));
    // Results on standard output; remarks and progress on standard error.
    QVERIFY(result.err.startsWith("Uploading to COM5 ("));
    // Standard error is a pipe here, not a terminal, so the progress must use neither carriage
    // returns nor escape sequences.
    QVERIFY(!result.err.contains('\r') && !result.err.contains('\x1b'));
    if (status == 0) {
        QCOMPARE(result.out, QByteArray("Upload completed successfully!\n"));
        // Not a terminal: plain progress lines, the last one at 100 %.
        QVERIFY(result.err.endsWith("Progress: 100 %\n"));
    } else {
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(result.err.endsWith(err), result.err.constData());
    }
}

void TestCli::uploadToABusyPort()
{
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // Opening the device in this process makes it busy for the child, which must report that and
    // send nothing.
    QSerialPort holder(box->devicePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));

    const CliResult result = f.run({"upload", fixture("worked-example.qxc"), "--port", "5"});
    QCOMPARE(result.status, 7);
    QVERIFY(result.err.endsWith(kPortNotAvailable + "qx40-cli: COM5: " +
                                box->devicePath().toUtf8() + " is held by another program.\n"));
    QVERIFY(box->received().isEmpty());
}

void TestCli::aPortWithoutPermissionSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString file = fixture("worked-example.qxc");
    QTest::newRow("upload") << QStringList{"upload", file, "--port", "5"};
    QTest::newRow("send") << QStringList{"send", file, "--item", "1", "--port", "5"};
}

// A device its owner alone may open, opened by someone else: the reason, not just "busy".
void TestCli::aPortWithoutPermissionSaysWhy()
{
    QFETCH(QStringList, arguments);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    const QByteArray device = QFile::encodeName(box->devicePath());
    // 0600 keeps the device to its owner, the user running the test.
    QCOMPARE(::chmod(device.constData(), 0600), 0);
    auto process = f.prepare(arguments);
    // Root ignores the mode, so under root the child runs as another user; otherwise removing
    // every permission keeps even the owner out.
    if (::geteuid() == 0) {
        // Root opens anything: the command runs as nobody, who may read the link folder.
        const QString why = runAsNobody(*process, f.linkFolder());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    } else {
        QCOMPARE(::chmod(device.constData(), 0000), 0);
    }
    process->start();
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 7);
    // The owner named is the device's, read with QFileInfo from the same path the message prints.
    QVERIFY2(result.err.endsWith(kPortNotAvailable + "qx40-cli: COM5: No permission to open " +
                                 device + ": only its owner \"" +
                                 QFileInfo(device).owner().toUtf8() +
                                 "\" may open it; ask the administrator to give a group of "
                                 "yours access to it (a udev rule).\n"),
             result.err.constData());
    QVERIFY(box->received().isEmpty());
}

// A child that cannot start (as a program nobody may run) ends the wait at once and says why,
// rather than at the limit as if it had ended well.
void TestCli::aChildThatCannotStartSaysWhy()
{
    CliFixture f;
    // A script with only owner read and write permission cannot be executed, so QProcess reports
    // FailedToStart instead of an exit code.
    const QString program = f.tempPath(QStringLiteral("not-executable"));
    QVERIFY(writeBytes(program, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // prepare gives the fixture's environment; only the program is replaced afterwards.
    auto process = f.prepare({QStringLiteral("--version")});
    process->setProgram(program);
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // finish keeps the -1 it starts with and gives a reason, without waiting out kChildLimitMs.
    QCOMPARE(result.status, -1);
    QVERIFY2(result.err.startsWith("did not start: "), result.err.constData());
}

void TestCli::uploadToAPortWithoutDevice()
{
    CliFixture f;
    // No box is linked under 9, so the port cannot be opened, which is status 10.
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "--port", "9", "--quiet"});
    QCOMPARE(result.status, 10);
    // Quiet: the failure alone; nothing reached a box, so no place where it stopped.
    const QList<QByteArray> lines = result.err.split('\n');
    // Two lines plus the empty piece after the last line end.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("Error Number: 8"));
    QVERIFY(lines.at(1).startsWith("error msg: "));
    QVERIFY(lines.at(1).contains("COM9"));
    QVERIFY(result.out.isEmpty());
}

void TestCli::uploadOnALostLine()
{
    CliFixture f;
    SimulatorOptions hangsUp;
    // With hangUpAt 4 the command reports the stop at the startup-condition byte; split gives
    // three lines plus the empty piece after the last line end.
    hangsUp.hangUpAt = 4;
    auto box = f.addBox(kBoxPort, hangsUp);
    QVERIFY(box);

    const CliResult result = f.run({"upload", fixture("worked-example.qxc"), "--port", "5", "-q"});
    QCOMPARE(result.status, 10);
    const QList<QByteArray> lines = result.err.split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith("Error Number: "));
    QVERIFY(lines.at(1).startsWith("error msg: "));
    QCOMPARE(lines.at(2), "qx40-cli: COM5: the upload stopped at the startup-condition byte");
    QVERIFY(result.out.isEmpty());
}

void TestCli::uploadOnATerminalDrawsABar_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QByteArray>("firstBar");
    QTest::addColumn<QByteArray>("lastBar");
    // The wide bar is 40 characters long; with its brackets and "  100 %" the last drawing takes
    // 49 columns, well under 120.
    QTest::newRow("wide") << 120 << "xterm"
                          << QByteArray("\r[........................................]  0 %\x1b[K")
                          << QByteArray(
                                 "\r[########################################]  100 %\x1b[K");
    // Each drawing fits in 29 columns, so the terminal never wraps it into a new line.
    QTest::newRow("narrow") << 30 << "xterm" << QByteArray("\r[..................]  0 %\x1b[K")
                            << QByteArray("\r[##################]  100 %\x1b[K");
    // At 12 columns no bar fits, so only the percentage is drawn, still with the carriage return
    // and the erase to the end of the line.
    QTest::newRow("too narrow for a bar")
        << 12 << "xterm" << QByteArray("\r0 %\x1b[K") << QByteArray("\r100 %\x1b[K");
    // A terminal that knows no control sequences gets none.
    QTest::newRow("dumb") << 120 << "dumb" << QByteArray("Progress: 0 %\n")
                          << QByteArray("Progress: 100 %\n");
}

void TestCli::uploadOnATerminalDrawsABar()
{
    QFETCH(int, columns);
    QFETCH(QString, term);
    QFETCH(QByteArray, firstBar);
    QFETCH(QByteArray, lastBar);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // The command's progress goes to a terminal of the test's own.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(master >= 0);
    char name[128] = {};
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
            ::ptsname_r(master, name, sizeof name) == 0);
    // Kept open by the test, so that the output stays readable after the child ends.
    const int terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal >= 0);
    // The window size the child learns from its terminal; COLUMNS is removed below so that the
    // environment cannot give another width.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = ushort(columns);
    QCOMPARE(::ioctl(terminal, TIOCSWINSZ, &size), 0);

    auto process = f.prepare({"upload", fixture("worked-example.qxc"), "--port", "5"});
    QProcessEnvironment environment = process->processEnvironment();
    environment.insert(QStringLiteral("TERM"), term);
    environment.remove(QStringLiteral("COLUMNS"));
    process->setProcessEnvironment(environment);
    // Runs in the child: the terminal replaces standard error only, while standard output stays a
    // pipe, so the result line is still found in result.out.
    process->setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
    process->start();
    const CliResult result = CliFixture::finish(*process);
    QByteArray shown;
    char buffer[4096];
    // Reads until read returns 0 or -1; with the non-blocking master, -1 comes once nothing is
    // left or the line is gone.
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    ::close(terminal);
    ::close(master);
    // The terminal's line discipline turns each line end into CR LF.
    shown.replace("\r\n", "\n");

    QCOMPARE(result.status, 0);
    QVERIFY2(shown.contains(firstBar), shown.constData());
    QVERIFY2(shown.contains(lastBar), shown.constData());
    if (term == QLatin1String("dumb"))
        QVERIFY(!shown.contains('\x1b') && !shown.contains('\r'));
    else
        QVERIFY(!shown.contains("Progress:"));
    // Every drawing starts with a carriage return; the first piece is whatever came before the
    // first drawing, so it is skipped. The visible part before the erase sequence must be narrower
    // than the terminal: at 30 columns the 100 % drawing is 27 characters.
    const QList<QByteArray> drawings = shown.split('\r');
    for (qsizetype i = 1; i < drawings.size(); ++i) {
        const QByteArray &drawing = drawings.at(i);
        QVERIFY2(drawing.left(drawing.indexOf("\x1b[K")).size() < columns, drawing.constData());
    }
    QCOMPARE(result.out, QByteArray("Upload completed successfully!\n"));
}

void TestCli::uploadNamesThePortAnyWay_data()
{
    QTest::addColumn<QString>("port");         // "device" and "link" stand for the box's paths
    QTest::addColumn<bool>("fromEnvironment"); // QX40_PORT instead of --port
    QTest::addColumn<QString>("named");        // as the command names it; empty: the path
    QTest::newRow("COM name") << "COM5" << false << "COM5";
    QTest::newRow("lower case") << "com5" << false << "COM5";
    QTest::newRow("number") << "5" << false << "COM5";
    QTest::newRow("device path") << "device" << false << "";
    QTest::newRow("a link to the device, as in /dev/serial/by-id") << "link" << false << "";
    QTest::newRow("QX40_PORT") << "5" << true << "COM5";
    QTest::newRow("QX40_PORT with a path") << "link" << true << "";
}

void TestCli::uploadNamesThePortAnyWay()
{
    QFETCH(QString, port);
    QFETCH(bool, fromEnvironment);
    QFETCH(QString, named);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // The placeholders become the box's device path, or a new link to it named the way by-id links
    // are.
    if (port == QLatin1String("device")) {
        port = box->devicePath();
    } else if (port == QLatin1String("link")) {
        port = f.tempPath("usb-Maker_Adapter_A1-if00-port0");
        QVERIFY(QFile::link(box->devicePath(), port));
    }
    // For a path, the command names the port by that path itself.
    if (named.isEmpty())
        named = port;
    QStringList arguments{"upload", fixture("worked-example.qxc")};
    if (!fromEnvironment)
        arguments << "--port" << port;
    auto process = f.prepare(arguments);
    QProcessEnvironment environment = process->processEnvironment();
    // The fixture removes QX40_PORT from the child's environment; only these rows put it back.
    if (fromEnvironment)
        environment.insert(QStringLiteral("QX40_PORT"), port);
    process->setProcessEnvironment(environment);
    process->start();
    const CliResult result = CliFixture::finish(*process);

    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("Upload completed successfully!\n"));
    QCOMPARE(box->lastUpload(), workedExampleOnTheWire());
    // The port as given or normalized, followed by the device it resolved to in brackets.
    QVERIFY2(result.err.startsWith("Uploading to " + named.toUtf8() + " (" +
                                   box->devicePath().toUtf8() + ")"),
             result.err.constData());
}

// A link's name is any bytes, as a file's is: the port is the link's device all the same.
void TestCli::aPortPathThatIsNotUtf8()
{
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // The link's name ends in the single byte 0xE9, which on its own is not valid UTF-8.
    const QByteArray link = QFile::encodeName(f.tempPath("caf")) + "\xe9";
    QCOMPARE(::symlink(QFile::encodeName(box->devicePath()).constData(), link.constData()), 0);
    auto process = f.prepare({});
    // The byte goes through the shell, as QProcess would encode it as UTF-8.
    process->setArguments({"-c", R"sh(exec "$0" upload "$1" --port "$2$(printf '\351')")sh",
                           process->program(), fixture("worked-example.qxc"), f.tempPath("caf")});
    process->setProgram("bash");
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // Qt could not remove it with the folder.
    ::unlink(link.constData());
    // The checks come after the unlink, because a failing check returns from the test at once.
    QCOMPARE(result.status, 0);
    QCOMPARE(box->lastUpload(), workedExampleOnTheWire());
    // The message shows the link's bytes as they were given, not a re-encoded form of them.
    QVERIFY2(
        result.err.startsWith("Uploading to " + link + " (" + box->devicePath().toUtf8() + ")"),
        result.err.constData());
}

void TestCli::uploadQuietAndVerbose()
{
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // Quiet on success means nothing at all on either stream.
    CliResult result = f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "-q"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err, QByteArray());

    result = f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "-v"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("Upload completed successfully!\n"));
    // Every byte that went out, each with the box's reply and its time.
    const QByteArray wire = workedExampleOnTheWire();
    // One sent line and one reply line for each byte of the wire form, 39 of each.
    QCOMPARE(result.err.count("COM5: sent "), wire.size());
    QCOMPARE(result.err.count("COM5: reply "), wire.size());
    // The first byte and its reply, and a later one; together they fix the layout of a verbose
    // line.
    QVERIFY(result.err.contains("COM5: sent AA\nCOM5: reply 0A after "));
    QVERIFY(result.err.contains("COM5: sent 4E\nCOM5: reply 06 after "));
    QVERIFY(!result.err.contains("no reply"));
}

void TestCli::uploadToSeveralPortsAtOnce_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("lines") << false;
    QTest::newRow("json") << true;
}

// Each port its own outcome, the worst status for the whole.
void TestCli::uploadToSeveralPortsAtOnce()
{
    QFETCH(bool, json);
    CliFixture f;
    // The box on port 6 stops answering at its seventh byte, so the two ports end differently in
    // one run.
    auto good = f.addBox(5);
    SimulatorOptions stops;
    stops.stopAnsweringAt = 7;
    auto failing = f.addBox(6, stops);
    QVERIFY(good && failing);
    QStringList arguments{"upload", fixture("worked-example.qxc"), "-p", "5", "-p", "COM6"};
    if (json)
        arguments << "--json";
    const CliResult result = f.run(arguments);

    // The failing port's status 9 is the worst of the two, so it becomes the command's status.
    QCOMPARE(result.status, 9);
    QCOMPARE(good->lastUpload(), workedExampleOnTheWire());
    QCOMPARE(failing->lastUpload(), workedExampleOnTheWire().left(7));
    if (!json) {
        // In lines mode only the port that succeeded reports on standard output; the failure goes
        // to standard error as one line with both messages and where the upload stopped.
        QCOMPARE(result.out, QByteArray("COM5: Upload completed successfully!\n"));
        QVERIFY2(result.err.contains("\nCOM6: " + kMessageB.chopped(1) + ' ' +
                                     kMessageA.chopped(1) + " (stopped at item 1, byte 2 of 2)\n"),
                 result.err.constData());
        return;
    }
    // One JSON object per line: two objects and the empty piece after the final line end.
    const QList<QByteArray> lines = result.out.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.last().isEmpty());
    // Keyed by port, so the check does not depend on which upload finished first.
    QMap<QString, QJsonObject> byPort;
    for (qsizetype i = 0; i < 2; ++i) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(lines.at(i), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        byPort.insert(document.object().value("port").toString(), document.object());
    }
    const QJsonObject ok = byPort.value("COM5");
    QCOMPARE(ok.value("file").toString(), fixture("worked-example.qxc"));
    QCOMPARE(ok.value("device").toString(), good->devicePath());
    QCOMPARE(ok.value("outcome").toString(), "success");
    QCOMPARE(ok.value("status").toInt(), 0);
    QCOMPARE(ok.value("bytes_sent").toInt(), workedExampleOnTheWire().size());
    QVERIFY(ok.value("seconds").toDouble() > 0);
    // A successful port still carries stopped_at, as null.
    QVERIFY(ok.value("stopped_at").isNull());
    const QJsonObject bad = byPort.value("COM6");
    QCOMPARE(bad.value("outcome").toString(), "unacknowledged");
    QCOMPARE(bad.value("status").toInt(), 9);
    QCOMPARE(bad.value("bytes_sent").toInt(), 7);
    const QJsonObject stoppedAt = bad.value("stopped_at").toObject();
    QCOMPARE(stoppedAt.value("stage").toString(), "string");
    QCOMPARE(stoppedAt.value("item").toInt(), 1);
    QCOMPARE(stoppedAt.value("byte").toInt(), 2);
    QCOMPARE(stoppedAt.value("of").toInt(), 2);
    QCOMPARE(stoppedAt.value("text").toString(), "at item 1, byte 2 of 2");
    // The message field joins both texts, keeping the newline between them and dropping the last
    // one.
    QCOMPARE(bad.value("message").toString().toUtf8(), kMessageB + kMessageA.chopped(1));
}

// Hands-free: each box once, however long it stays on the line after its upload.
void TestCli::waitProgramsOneBoxAfterAnother()
{
    CliFixture f;
    SimulatorOptions boxes;
    // Each box keeps answering for 1.5 s after its upload, so the command must tell a box it has
    // already programmed from a new one.
    boxes.staysFor = std::chrono::milliseconds(1500);
    // Away for all three unanswered checks that tell the box has gone, however late a loaded
    // machine sends them: each comes a reply time-out after the one before, at the earliest.
    boxes.awayFor = std::chrono::milliseconds(3500);
    auto box = f.addBox(kBoxPort, boxes);
    QVERIFY(box);
    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait", "--count", "3"});
    QCOMPARE(result.status, 0);
    // One upload to each of three boxes, and two "gone" messages, one between each pair.
    QCOMPARE(box->uploadsPerBox(), (QList<int>{1, 1, 1}));
    QCOMPARE(result.out, QByteArray("COM5: Upload completed successfully!\n"
                                    "COM5: Upload completed successfully!\n"
                                    "COM5: Upload completed successfully!\n"
                                    "COM5: Boxes programmed: 3, failed: 0\n"));
    QCOMPARE(result.err.count("COM5: the box has gone; waiting for the next box"), 2);
}

// A USB adapter goes with its box; the next one comes back under the same COM number.
void TestCli::waitFollowsAnAdapterThatIsPulled()
{
    CliFixture f;
    auto first = f.addBox(kBoxPort);
    QVERIFY(first);
    auto process =
        f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait", "--count", "2"});
    // Pulled once the command checks whether the box is still there, as an installer pulls a
    // finished box.
    QSignalSpy completed(first.get(), &SimulatedBox::uploadCompleted);
    QVERIFY(completed.wait(kChildLimitMs));
    // The first byte after the upload completes is the command's check that the box is still
    // there; the box is pulled only then.
    QSignalSpy received(first.get(), &SimulatedBox::byteReceived);
    QVERIFY(received.wait(kChildLimitMs));
    first->hangUp();
    // A new box under the same COM number stands for a fresh adapter.
    auto second = f.addBox(kBoxPort);
    QVERIFY(second);
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 0);
    QCOMPARE(first->uploadsPerBox(), QList<int>{1});
    QCOMPARE(second->uploadsPerBox(), QList<int>{1});
    QCOMPARE(second->lastUpload(), workedExampleOnTheWire());
    QCOMPARE(result.out, QByteArray("COM5: Upload completed successfully!\n"
                                    "COM5: Upload completed successfully!\n"
                                    "COM5: Boxes programmed: 2, failed: 0\n"));
}

void TestCli::waitEndsWithATallyOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("said");
    // Ending the wait with Ctrl+C is the normal end of a batch: the status is the boxes'.
    QTest::newRow("Ctrl+C") << int(SIGINT) << 0
                            << QByteArray("Ctrl+C: the batch ends between boxes.\n");
    // Any other signal ended it from outside, and a script must be able to tell.
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143
                             << QByteArray("qx40-cli: SIGTERM ended the batch between boxes.\n");
    QTest::newRow("SIGHUP") << int(SIGHUP) << 129
                            << QByteArray("qx40-cli: SIGHUP ended the batch between boxes.\n");
}

void TestCli::waitEndsWithATallyOnASignal()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QByteArray, said);
    CliFixture f;
    SimulatorOptions silent;
    silent.answerSync = false;
    auto box = f.addBox(kBoxPort, silent);
    QVERIFY(box);
    auto process = f.start({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait"});
    QSignalSpy received(box.get(), &SimulatedBox::byteReceived);
    // Two sync bytes unanswered: the command is waiting for a box.
    while (box->received().size() < 2)
        QVERIFY(received.wait(kChildLimitMs));
    ::kill(pid_t(process->processId()), signal);
    // finish runs the event loop, so the box can still take bytes until the command exits.
    const CliResult result = CliFixture::finish(*process);
    // Ctrl+C gives the boxes' status, 0 with none failed; the other signals give 128 plus the
    // signal's number.
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QByteArray("COM5: Boxes programmed: 0, failed: 0\n"));
    QVERIFY(result.err.startsWith("COM5: waiting for a box; its switch must stand at PRG\n"));
    QVERIFY2(result.err.endsWith(said), result.err.constData());
    // The port is closed after a signal just as after a normal end.
    QVERIFY(isFree(box->devicePath()));
}

// Another program holding the port for a while before the box comes (a look at the ports) is
// no box: the batch waits for the port and programs the box once it is free.
void TestCli::waitWaitsForAPortHeldBetweenBoxes()
{
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // Held through a pointer so that reset can close the port in the middle of the test.
    auto holder = std::make_unique<QSerialPort>(box->devicePath());
    QVERIFY(holder->open(QIODevice::ReadWrite));
    auto process =
        f.prepare({"upload", fixture("worked-example.qxc"), "-p", "5", "--wait", "--count", "1"});
    // Standard error is read while the child runs, to see the waiting message before the port is
    // freed.
    process->setReadChannel(QProcess::StandardError);
    QSignalSpy said(process.get(), &QProcess::readyReadStandardError);
    process->start();
    QByteArray err;
    // Pieces are appended as they arrive, because the message may come split across several reads.
    while (!err.contains("held by another program")) {
        QVERIFY2(said.wait(kChildLimitMs), err.constData());
        err += process->readAllStandardError();
    }
    // Closes the port; the waiting batch then gets it and programs the box.
    holder.reset();
    CliResult result = CliFixture::finish(*process);
    // finish reads only what is left, so the part read earlier is put in front before the whole is
    // checked.
    result.err.prepend(err);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray("COM5: Upload completed successfully!\n"
                                    "COM5: Boxes programmed: 1, failed: 0\n"));
    // Printed once, however long the port stays held.
    QCOMPARE(result.err.count("is held by another program. Waiting for it to be free."), 1);
    QCOMPARE(box->uploadsPerBox(), QList<int>{1});
}

void TestCli::uploadFileErrors_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err"); // after "qx40-cli: FILE: "
    const QByteArray worked = fileBytes(fixture("worked-example.qxc"));
    // Status 3 for a file that cannot be read, 4 for one that is not a configuration, and 5 for
    // one that fails partway through reading.
    QTest::newRow("missing") << QByteArray() << 3 << QByteArray("file does not exists\n");
    QTest::newRow("not a configuration")
        << QByteArray("qx-40\r\n1.2\r\n") << 4
        << QByteArray("This file is not a proper QX-40 Configuration file\n");
    // The first 50 lines of the worked example make a valid start that is cut off; the reader's
    // error number follows the file name.
    QTest::newRow("ends after line 50")
        << fixtures::firstLines(worked, 50) << 5 << QByteArray("Error Number: ");
}

void TestCli::uploadFileErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    const QString path = f.tempPath("file.qxc");
    // An empty content leaves no file at all.
    if (!content.isEmpty())
        QVERIFY(writeBytes(path, content));

    const CliResult result = f.run({"upload", path, "--port", "5"});
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.startsWith("qx40-cli: " + path.toLocal8Bit() + ": " + err),
             result.err.constData());
    // Nothing reaches the box from a file that did not read.
    QVERIFY(box->received().isEmpty());
}

void TestCli::unreadableFilesAreNamed_data()
{
    QTest::addColumn<QStringList>("arguments"); // the file follows the subcommand
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reason");
    // Each subcommand that reads a file, with the arguments it needs besides the file; upload and
    // send use the linked box.
    const QList<QStringList> subcommands{
        {"show"},
        {"check"},
        {"upload", "--port", "5"},
        {"send", "--item", "1", "--port", "5"},
    };
    for (const QStringList &arguments : subcommands) {
        const QByteArray name = arguments.first().toLatin1();
        // The window's own words for a missing file; the system's reason otherwise.
        QTest::addRow("%s, missing", name.constData())
            << arguments << "missing" << QByteArray("file does not exists");
        QTest::addRow("%s, a folder", name.constData())
            << arguments << "folder" << QByteArray("not a readable file");
        QTest::addRow("%s, no permission", name.constData())
            << arguments << "no permission" << qt_error_string(EACCES).toLocal8Bit();
    }
}

// One line on standard error, "qx40-cli: FILE: reason", whichever subcommand read the file.
void TestCli::unreadableFilesAreNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    QFETCH(QByteArray, reason);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    const QString path = f.tempPath("hall.qxc");
    if (kind == "folder") {
        // A folder under the file's name: the path exists but is not a readable file.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "no permission") {
        QVERIFY(writeBytes(path, fileBytes(fixture("worked-example.qxc"))));
        // No permission bits at all; root still reads such a file, so under root the child runs as
        // nobody below.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    // The file goes right after the subcommand, as the column's comment says.
    arguments.insert(1, path);

    auto process = f.prepare(arguments);
    if (kind == "no permission" && ::geteuid() == 0) {
        // The file lies in the data home, a parent of the link folder, so opening the folders from
        // the link folder upward also lets nobody reach it.
        const QString why = runAsNobody(*process, f.linkFolder());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    process->start();
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, 3);
    // The whole of standard error must be this one line.
    QCOMPARE(result.err, "qx40-cli: " + path.toLocal8Bit() + ": " + reason + '\n');
    QVERIFY(result.out.isEmpty());
    QVERIFY(box->received().isEmpty());
}

void TestCli::hugeFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments"); // the file follows the subcommand
    QTest::newRow("check") << QStringList{"check"};
    QTest::newRow("show") << QStringList{"show", "--json"};
    QTest::newRow("upload") << QStringList{"upload", "--port", "5"};
    QTest::newRow("send") << QStringList{"send", "--item", "1", "--port", "5"};
}

void TestCli::hugeFileIsRefusedAtOnce()
{
    QFETCH(QStringList, arguments);
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    const QString path = f.tempPath("huge.qxc");
    {
        // A valid configuration at its start: only its size is wrong.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(fileBytes(fixture("worked-example.qxc"))) > 0);
        // Grows the file to 64 GiB without writing to it; the blocks past the written start stay
        // sparse where the file system allows that.
        if (!file.resize(qint64(64) << 30))
            QSKIP("this file system cannot hold a sparse file of that size");
    }
    arguments.insert(1, path);

    // The command must not crash; since the start of the file is valid, status 3 can only come
    // from its size.
    const CliResult result = f.run(arguments);
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, 3);
    QVERIFY2(result.err.startsWith("qx40-cli: " + path.toLocal8Bit() +
                                   ": it is larger than any configuration file ("),
             result.err.constData());
    QVERIFY(box->received().isEmpty());
}

void TestCli::endingSignalsStopTheUploadCleanly_data()
{
    QTest::addColumn<int>("signal"); // 0: the reader of its output goes away
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("cause");
    // Statuses are 128 plus the signal's number, as a shell reports a death by signal: 130 for
    // SIGINT and 143 for SIGTERM.
    QTest::newRow("Ctrl+C") << int(SIGINT) << 130 << QByteArray("Ctrl+C");
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << QByteArray("SIGTERM");
    QTest::newRow("SIGHUP, a closed terminal") << int(SIGHUP) << 129 << QByteArray("SIGHUP");
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << 131 << QByteArray("SIGQUIT");
    // No signal is sent here: closing the pipe's reader makes the next write raise SIGPIPE, whose
    // status is 141.
    QTest::newRow("output closed, as by 2>&1 | head") << 0 << 141 << QByteArray("SIGPIPE");
}

void TestCli::endingSignalsStopTheUploadCleanly()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(QByteArray, cause);
    CliFixture f;
    SimulatorOptions slow;
    // 20 ms per reply keeps the long upload running well past the tenth exchange.
    slow.replyDelay = std::chrono::milliseconds(20);
    auto box = f.addBox(kBoxPort, slow);
    QVERIFY(box);
    const QString path = f.tempPath("long.qxc");
    QVERIFY(writeBytes(path, writeConfiguration(longConfiguration())));

    auto process = f.prepare({"upload", path, "--port", "5"});
    // The command's output and progress go into a pipe of the test's own, whose reader can go
    // away.
    int output[2] = {-1, -1};
    if (signal == 0) {
        // Close-on-exec: the command must not hold the reader itself.
        QCOMPARE(::pipe2(output, O_CLOEXEC), 0);
        // dup2 leaves the new descriptors 1 and 2 without close-on-exec, so they survive the exec
        // while the originals are closed.
        const int writer = output[1];
        process->setChildProcessModifier([writer] {
            ::dup2(writer, STDOUT_FILENO);
            ::dup2(writer, STDERR_FILENO);
        });
    }
    process->start();
    // The test keeps only the read end; the child now holds the only write end.
    if (signal == 0)
        ::close(output[1]);
    QSignalSpy received(box.get(), &SimulatedBox::byteReceived);
    // Waits until ten exchanges have taken place, so the upload is under way when it is
    // interrupted.
    while (box->exchangeCount() < 10)
        QVERIFY(received.wait(kChildLimitMs));
    if (signal != 0)
        ::kill(pid_t(process->processId()), signal);
    else
        ::close(output[0]); // the next progress line fails
    const CliResult result = CliFixture::finish(*process);

    QVERIFY(!result.crashed);
    QCOMPARE(result.status, status);
    // Where the output is gone, so is the line that says why.
    if (signal != 0)
        QVERIFY2(result.err.contains("\nqx40-cli: COM5: interrupted by " + cause +
                                     ": the upload was stopped"),
                 result.err.constData());
    // The bound is 37 plus the 20 string bytes of each item; fewer bytes at the box show that the
    // upload stopped before its end.
    QVERIFY(box->lastUpload().size() < 37 + kItemCount * 20);
    // The device is closed after a signal as well.
    QVERIFY(isFree(box->devicePath()));
}

void TestCli::repeat_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("uploads");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("tally");
    // The input is what the user types at the prompt: an Enter asks for the next box, while q or
    // the end of input ends the batch.
    QTest::newRow("two boxes, then q")
        << true << QByteArray("\nq\n") << 2 << 0 << QByteArray("Boxes programmed: 2, failed: 0\n");
    QTest::newRow("three boxes, then end of input")
        << true << QByteArray("\n\n") << 3 << 0 << QByteArray("Boxes programmed: 3, failed: 0\n");
    // A silent box fails every time; the tally counts both failures, and status 8 comes from them.
    QTest::newRow("two silent boxes")
        << false << QByteArray("\n") << 2 << 8 << QByteArray("Boxes programmed: 0, failed: 2\n");
}

void TestCli::repeat()
{
    QFETCH(bool, answers);
    QFETCH(QByteArray, input);
    QFETCH(int, uploads);
    QFETCH(int, status);
    QFETCH(QByteArray, tally);
    CliFixture f;
    SimulatorOptions options;
    options.answerSync = answers;
    auto box = f.addBox(kBoxPort, options);
    QVERIFY(box);

    const CliResult result =
        f.run({"upload", fixture("worked-example.qxc"), "--port", "5", "--repeat"}, input);
    QCOMPARE(result.status, status);
    QVERIFY2(result.out.endsWith(tally), result.out.constData());
    // The prompt is a remark, on standard error.
    QCOMPARE(result.err.count("Connect the next box and press Enter"), qsizetype(uploads));
    // The worked example holds no byte 170, so each one is an upload's sync byte.
    QCOMPARE(box->received().count('\xaa'), qsizetype(uploads));
    // Only an answering box gets a success line for each upload.
    if (answers)
        QCOMPARE(result.out.count("Upload completed successfully!\n"), qsizetype(uploads));
}

void TestCli::interruptAtThePromptGivesTheTally()
{
    CliFixture f;
    auto box = f.addBox(kBoxPort);
    QVERIFY(box);
    // Started without input, so standard input stays open and the prompt waits.
    auto process = f.start({"upload", fixture("worked-example.qxc"), "--port", "5", "--repeat"});
    // Input stays open: the command waits at its prompt.
    QSignalSpy remarks(process.get(), &QProcess::readyReadStandardError);
    QByteArray err;
    while (!err.contains("press Enter")) {
        // In the event loop, so that the box keeps answering.
        QVERIFY(remarks.wait(kChildLimitMs));
        err += process->readAllStandardError();
    }
    ::kill(pid_t(process->processId()), SIGINT);
    const CliResult result = CliFixture::finish(*process);
    // SIGINT at the prompt ends with 130, after the one upload's result and the tally are printed.
    QCOMPARE(result.status, 130);
    QCOMPARE(result.out,
             QByteArray("Upload completed successfully!\nBoxes programmed: 1, failed: 0\n"));
}

void TestCli::portsListsWhatThePortWindowLists()
{
    TwoPorts p;
    QVERIFY(p.ready());

    const CliResult result = p.f.run({"ports"});
    QCOMPARE(result.status, 0);
    QList<QByteArray> lines = result.out.trimmed().split('\n');
    // The machine's own serial ports, which no COM number of the test's reaches, come after.
    while (!lines.isEmpty() && lines.last().startsWith('/'))
        lines.removeLast();
    // The listing fillPortList gives in this process; the command's lines must begin with the same
    // entry texts, in the same order.
    const QList<PortEntry> entries = fillPortList();
    QCOMPARE(lines.size(), entries.size());
    // Only the test's two COM numbers remain once the machine's own ports are dropped.
    QCOMPARE(lines.size(), 2);
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(portEntryText(entries.at(i)).toLatin1() + ' '),
                 lines.at(i).constData());
    QVERIFY(lines.at(0).startsWith("COM5  available "));
    QVERIFY(lines.at(0).contains(p.freeBox->devicePath().toLatin1()));
    // The held box is listed with the reason it cannot be used.
    QVERIFY(lines.at(1).startsWith("COM7  (not available) "));
    QVERIFY(lines.at(1).contains("held by another program"));
    // Probing left nothing open.
    QVERIFY(isFree(p.freeBox->devicePath()));
}

void TestCli::portsJson()
{
    TwoPorts p;
    QVERIFY(p.ready());

    const CliResult result = p.f.run({"ports", "--json"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.out.endsWith('\n'));
    // chopped(1) drops the final line end, so split gives no empty last piece.
    const QList<QByteArray> lines = result.out.chopped(1).split('\n');
    // The same ports as the plain listing, in its order.
    QCOMPARE(lines.size(), p.f.run({"ports"}).out.count('\n'));
    QList<QJsonObject> ports;
    for (const QByteArray &line : lines) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(), line.constData());
        ports << document.object();
    }
    // Every field on every line.
    for (const QJsonObject &port : ports) {
        // QJsonObject keeps its keys sorted, so keys() comes in alphabetical order and the
        // expected list must be in that order too.
        QCOMPARE(port.keys(), QStringList({"available", "by_id", "description", "device",
                                           "latency_ms", "manufacturer", "port", "product_id",
                                           "reason", "serial_number", "vendor_id"}));
    }
    QVERIFY(ports.size() >= 2);
    const QJsonObject free = ports.at(0);
    QCOMPARE(free.value("port").toString(), QString("COM5"));
    QCOMPARE(free.value("available").toBool(), true);
    // reason is null when the port is available and a text when it is not.
    QVERIFY(free.value("reason").isNull());
    QCOMPARE(free.value("device").toString(), p.freeBox->devicePath());
    // What the system does not know of a pseudo-terminal is null.
    for (const char *unknown :
         {"by_id", "vendor_id", "product_id", "serial_number", "manufacturer", "description"})
        QVERIFY2(free.value(unknown).isNull(), unknown);
    const QJsonObject held = ports.at(1);
    QCOMPARE(held.value("port").toString(), QString("COM7"));
    QCOMPARE(held.value("available").toBool(), false);
    QCOMPARE(held.value("device").toString(), p.heldBox->devicePath());
    QCOMPARE(held.value("reason").toString(),
             p.heldBox->devicePath() + " is held by another program.");
    // The machine's own ports beyond the COM numbers follow, with no number.
    for (qsizetype i = 2; i < ports.size(); ++i)
        QVERIFY(ports.at(i).value("port").isNull());
    QVERIFY(isFree(p.freeBox->devicePath()));
}

void TestCli::showJson()
{
    CliFixture f;
    // A fixture whose items hold both carriage returns and line feeds, as the loop below confirms.
    const QString path = fixture("line-end-bytes.qxc");
    const CliResult result = f.run({"show", "--json", path});
    QCOMPARE(result.status, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    // The same file, read in this process, gives the expected values to compare with.
    const ReadOutcome read = readConfiguration(fileBytes(path));
    QCOMPARE(read.status, ReadOutcome::Status::Ok);
    QCOMPARE(root.value("baud_rate").toString(), read.configuration.baudRate);
    QCOMPARE(root.value("startup_condition").toString(),
             startupConditionText(read.configuration.startup));
    const QJsonArray items = root.value("items").toArray();
    QCOMPARE(items.size(), kItemCount);
    bool lineEndsSeen = false;
    for (int n = 1; n <= kItemCount; ++n) {
        const ActionItem &item = read.configuration.table.item(n);
        const QJsonObject shown = items.at(n - 1).toObject();
        // bytes is shown as hex pairs with spaces between them; removing the spaces gives the raw
        // bytes to compare with the item's serial string.
        const QByteArray bytes =
            QByteArray::fromHex(shown.value("bytes").toString().remove(' ').toLatin1());
        QCOMPARE(bytes, item.serialString());
        lineEndsSeen = lineEndsSeen || (bytes.contains('\r') && bytes.contains('\n'));
        QCOMPARE(shown.value("name").toString(), item.name);
        QJsonArray tokens;
        // Tokens are numbered from 1 to elementCount.
        for (int k = 1; k <= item.elementCount(); ++k)
            tokens.append(QString::fromLatin1(item.token(k)));
        QCOMPARE(shown.value("tokens").toArray(), tokens);
    }
    // Fails if the fixture ever loses its line-end bytes, so the test keeps covering them.
    QVERIFY(lineEndsSeen);
}

void TestCli::lostOutputIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    const QString file = fixture("worked-example.qxc");
    // Output that fails on write gives status 6, whatever subcommand wrote it.
    QTest::newRow("show --json") << QStringList{"show", "--json", file} << 6;
    QTest::newRow("show") << QStringList{"show", file} << 6;
    QTest::newRow("check") << QStringList{"check", file} << 6;
    QTest::newRow("help") << QStringList{"--help"} << 6;
    // A failure of the command's own keeps its status.
    QTest::newRow("check, then a missing file")
        << QStringList{"check", file, fixture("missing.qxc")} << 3;
}

void TestCli::lostOutputIsReported()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    // /dev/full can be opened, but every write to it fails with no space left.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full here");
    CliFixture f;
    auto process = f.prepare(arguments);
    // Only standard output goes to /dev/full; standard error stays a pipe, so the error can be
    // read.
    process->setStandardOutputFile("/dev/full");
    process->start();
    const CliResult result = CliFixture::finish(*process);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.endsWith("qx40-cli: cannot write to standard output: No space left on "
                                 "device\n"),
             result.err.constData());
}

// Reading files changes none, so a reader that went away (`check ... | head -1`) is a failed
// write, not an interruption that left files "as they are".
void TestCli::checkIntoAClosedPipeIsAFailedWrite()
{
    CliFixture f;
    auto process = f.prepare({});
    // More reports than a pipe holds, into a reader that takes none and leaves.
    QStringList arguments{"-c", R"("$0" "$@" | head -c 0; exit "${PIPESTATUS[0]}")",
                          process->program(), "check"};
    // 2000 reports on the same file are more than a pipe's buffer holds, so the command cannot
    // finish its writes before head leaves.
    for (int i = 0; i < 2000; ++i)
        arguments << fixture("worked-example.qxc");
    process->setProgram("bash");
    // $0 is the command and $@ the rest; head -c 0 leaves without reading, and PIPESTATUS[0] gives
    // the command's own status rather than head's.
    process->setArguments(arguments);
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // 6 is a failed write, not a status for an interruption.
    QCOMPARE(result.status, 6);
    QVERIFY2(result.err.endsWith("qx40-cli: cannot write to standard output: Broken pipe\n"),
             result.err.constData());
    QVERIFY(!result.err.contains("interrupted"));
}

void TestCli::check_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("report");
    const QByteArray worked = fileBytes(fixture("worked-example.qxc"));
    QByteArray lettersForSize = worked;
    // Line 7 is item 1's first element size: letters there are a read failure.
    lettersForSize.replace("\r\n1\r\nO\r\n", "\r\nx\r\nO\r\n");
    // Only the version line changes, to an older number that the reader still accepts with a
    // warning.
    QByteArray oldVersion = worked;
    oldVersion.replace("\r\n1.2\r\n", "\r\n0.9\r\n");

    QTest::newRow("current layout") << worked << 0 << QByteArray("OK\n");
    // An older version still reads: status 0, with the compatibility warning as its report.
    QTest::newRow("version 0.9") << oldVersion << 0
                                 << QByteArray("This QX-40 Configuration file may not be "
                                               "compatible with this software version 1.2\n");
    QTest::newRow("ends after line 50")
        << fixtures::firstLines(worked, 50) << 5 << QByteArray("Error Number: ");
    QTest::newRow("letters for an element size")
        << lettersForSize << 5 << QByteArray("Error Number: ");
    // The model name must match case for case.
    QTest::newRow("model name in lower case") << QByteArray(worked).replace("QX-40", "qx-40") << 4
                                              << QByteArray("This file is not a proper QX-40 "
                                                            "Configuration file\n");
    QTest::newRow("missing") << QByteArray() << 3 << QByteArray("file does not exists\n");
}

void TestCli::check()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QByteArray, report);
    CliFixture f;
    const QString path = f.tempPath("checked.qxc");
    if (!content.isEmpty())
        QVERIFY(writeBytes(path, content));

    const CliResult result = f.run({"check", path});
    QCOMPARE(result.status, status);
    // A failure is an error line of the program's, naming the file.
    const QByteArray lead =
        (status == 0 ? QByteArray() : QByteArray("qx40-cli: ")) + path.toLocal8Bit() + ": ";
    const QByteArray shown = (status == 0 ? result.out : result.err);
    QVERIFY2(shown.startsWith(lead + report), shown.constData());
    if (report.startsWith("Error Number: ")) {
        // The reader's two lines, each naming the file.
        const QList<QByteArray> lines = shown.split('\n');
        // The reader's second line, Error Msg, carries the same lead.
        QVERIFY(lines.value(1).startsWith(lead + "Error Msg   : "));
    }
    // Checking never changes a file.
    QCOMPARE(fileBytes(path), content);
}

void TestCli::checkReportsEveryFile()
{
    CliFixture f;
    const QString broken = f.tempPath("broken.qxc");
    // A file cut after 50 lines fails with status 5.
    QVERIFY(writeBytes(broken, fixtures::firstLines(fileBytes(fixture("worked-example.qxc")), 50)));
    const QString good = fixture("fresh.qxc");
    const QString missing = f.tempPath("missing.qxc");

    // The files come in the order good, broken, missing: the status is the broken file's 5,
    // although the missing one alone would give 3.
    const CliResult result = f.run({"check", good, broken, missing});
    // The first failure gives the status; every file is still reported.
    QCOMPARE(result.status, 5);
    QCOMPARE(result.out, good.toLocal8Bit() + ": OK\n");
    QVERIFY(result.err.startsWith("qx40-cli: " + broken.toLocal8Bit() + ": Error Number: "));
    QVERIFY(
        result.err.endsWith("\nqx40-cli: " + missing.toLocal8Bit() + ": file does not exists\n"));
}

void TestCli::fileNamesAreTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QStringList>("arguments"); // the name follows them
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("report"); // after "name: ", on stdout or else on stderr
    // The same name as Latin-1 bytes and as UTF-8 bytes; the Latin-1 form is not valid UTF-8.
    const QByteArray latin1 = "caf\xe9.qxc";
    const QByteArray utf8 = "caf\xc3\xa9.qxc";
    QTest::newRow("check, Latin-1")
        << latin1 << "worked-example.qxc" << QStringList{"check"} << 0 << QByteArray("OK\n");
    QTest::newRow("show, Latin-1")
        << latin1 << "worked-example.qxc" << QStringList{"show"} << 0 << QByteArray();
    QTest::newRow("check --upgrade, UTF-8")
        << utf8 << "version-1.1.qxc" << QStringList{"check", "--upgrade"} << 0
        << QByteArray("OK, rewritten in the current layout\n");
    // Qt's save file could only write under another name.
    QTest::newRow("check --upgrade, Latin-1")
        << latin1 << "version-1.1.qxc" << QStringList{"check", "--upgrade"} << 6
        << QByteArray("older layout; not rewritten: ");
}

// A name from the command line reaches the file it names, whatever its bytes, and is shown as
// it was given.
void TestCli::fileNamesAreTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, fixtureName);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, report);
    CliFixture f;
    const QString folder = f.tempPath("named");
    QVERIFY(QDir().mkpath(folder));
    // The temporary folder's own removal cannot name the file.
    const auto cleanUp = qScopeGuard([&folder] { removeNamesThatAreNotUtf8(folder); });
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const QByteArray content = fileBytes(fixture(fixtureName));
    {
        // Created with the system call from the raw bytes; O_EXCL makes a file already there an
        // error.
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(file >= 0);
        QCOMPARE(::write(file, content.constData(), size_t(content.size())),
                 ssize_t(content.size()));
        ::close(file);
    }
    // The test's own arguments are text; the shell's printf gives the name its bytes.
    QByteArray format;
    // Bytes from 0x80 upward become octal escapes for printf, and the others stay as they are: the
    // UTF-8 name's two bytes C3 A9 become \303\251.
    for (const char c : name)
        format += uchar(c) < 0x80 ? QByteArray(1, c) : "\\" + QByteArray::number(uchar(c), 8);
    auto process = f.prepare({});
    process->setWorkingDirectory(folder);
    process->setProgram("/bin/sh");
    // The format is ASCII, so it passes through QProcess as text; sh's printf rebuilds the bytes,
    // shift drops the format, and exec runs the command with its arguments and the name last.
    process->setArguments(QStringList{"-c", "name=$(printf \"$1\"); shift; exec \"$@\" \"$name\"",
                                      "sh", QString::fromLatin1(format), QX40_CLI_PATH} +
                          arguments);
    process->start();
    const CliResult result = CliFixture::finish(*process);

    QCOMPARE(result.status, status);
    if (arguments.first() == "show") {
        // show prints the same for the odd name as for the fixture under its own name.
        QCOMPARE(result.out, f.run({"show", fixture(fixtureName)}).out);
    } else {
        const QByteArray shown = status == 0 ? result.out : result.err;
        const QByteArray lead = status == 0 ? QByteArray() : QByteArray("qx40-cli: ");
        QVERIFY2(shown.startsWith(lead + name + ": " + report), shown.constData());
    }
    // The file must equal the rewritten fixture only after a successful upgrade; in every other
    // case it is unchanged.
    const QByteArray expected = status == 0 && arguments.contains("--upgrade")
                                    ? fileBytes(fixture("version-1.1-rewritten.qxc"))
                                    : content;
    QFile kept;
    // Opened by the raw name, which a QString path could not hold; the handle passes to QFile,
    // which closes it.
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(file >= 0 && kept.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(kept.readAll(), expected);
    // Nothing was written under another name. Qt's listing would leave the name out.
    QList<QByteArray> names;
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    QVERIFY(listing);
    while (const dirent *entry = ::readdir(listing)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    }
    ::closedir(listing);
    // Exactly one entry, the file itself: no save file or copy is left under another name.
    QCOMPARE(names, QList<QByteArray>{name});
}

void TestCli::checkUpgradeRewritesTheOlderLayout()
{
    CliFixture f;
    const QString path = f.tempPath("old.qxc");
    const QByteArray old = fileBytes(fixture("version-1.1.qxc"));
    QVERIFY(writeBytes(path, old));

    // Without --upgrade, an older layout is reported and the file stays as it was.
    CliResult result = f.run({"check", path});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("older layout"));
    QCOMPARE(fileBytes(path), old);

    result = f.run({"check", "--upgrade", path});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, path.toLocal8Bit() + ": OK, rewritten in the current layout\n");
    QCOMPARE(fileBytes(path), fileBytes(fixture("version-1.1-rewritten.qxc")));

    // A second upgrade finds the current layout, so it reports plain OK and rewrites nothing.
    result = f.run({"check", "--upgrade", path});
    QCOMPARE(result.out, path.toLocal8Bit() + ": OK\n");
}

void TestCli::checkUpgradeThatCannotWriteKeepsTheFile()
{
    CliFixture f;
    const QString folder = f.tempPath("library");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/old.qxc";
    const QByteArray old = fileBytes(fixture("version-1.1.qxc"));
    QVERIFY(writeBytes(path, old));

    // No file of the child may grow past 64 bytes, as on a full disk; root included.
    auto process = f.prepare({"check", "--upgrade", path});
    // Set in the child only, so the test's own writes are not limited.
    process->setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        // If SIGXFSZ were not ignored, going over the limit would kill the child; with it ignored,
        // the write fails instead and the command must report that.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // 6 is the status for a file the command could not write.
    QCOMPARE(result.status, 6);
    QVERIFY2(result.err.startsWith("qx40-cli: " + path.toLocal8Bit() +
                                   ": older layout; not rewritten: "),
             result.err.constData());
    QCOMPARE(fileBytes(path), old);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"old.qxc"});
}

void TestCli::checkUpgradeKeepsModeAndOwners_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("runAs");
    QTest::addColumn<bool>("rewritten");
    // Root rewrites files that belong to other owners and groups; each row's mode and owners must
    // survive the rewrite.
    QTest::newRow("0444, another user's, by root") << 0444u << 65534u << 65534u << 0u << true;
    QTest::newRow("0640, another group, by root") << 0640u << 0u << 65534u << 0u << true;
    // The new file would be the rewriter's: the owner's file stays as it is.
    QTest::newRow("root's, by a user who cannot give it back")
        << 0666u << 0u << 0u << 65534u << false;
}

void TestCli::checkUpgradeKeepsModeAndOwners()
{
    QFETCH(uint, mode);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, runAs);
    QFETCH(bool, rewritten);
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    CliFixture f;
    // Open to the other user, who must be able to write a new file beside the old one.
    const QString folder = f.tempPath("shared");
    QVERIFY(QDir().mkpath(folder));
    // The data home must let the other user pass through; 0711 allows entering without listing.
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0711) == 0);
    // The shared folder itself is writable by anyone, so a new file can be made beside the old
    // one.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const QString path = folder + "/old.qxc";
    const QByteArray old = fileBytes(fixture("version-1.1.qxc"));
    QVERIFY(writeBytes(path, old));
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);

    auto process = f.prepare({"check", "--upgrade", path});
    if (runAs != 0) {
        // The supplementary groups are dropped first, then the group, then the user, while the
        // child is still root and allowed to change all three.
        process->setChildProcessModifier([runAs] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(runAs) != 0 || ::setuid(runAs) != 0)
                ::_exit(127);
        });
    }
    process->start();
    const CliResult result = CliFixture::finish(*process);
    // 127 is the modifier's own exit, and a start failure means the same thing: the other user
    // could not run the command from here, which is not a failure of the upgrade.
    if (runAs != 0 && (process->error() == QProcess::FailedToStart || result.status == 127))
        QSKIP("the other user cannot run the command from this build folder");

    if (rewritten) {
        QCOMPARE(result.status, 0);
        QCOMPARE(fileBytes(path), fileBytes(fixture("version-1.1-rewritten.qxc")));
    } else {
        QCOMPARE(result.status, 6);
        QVERIFY2(result.err.startsWith("qx40-cli: " + path.toLocal8Bit() +
                                       ": older layout; not rewritten: "),
                 result.err.constData());
        QVERIFY(result.err.contains("its owner and group cannot be kept"));
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"old.qxc"});
    }
    // Standard output holds the report only when the file was rewritten.
    QVERIFY(result.out.isEmpty() != rewritten);
    struct stat status = {};
    QCOMPARE(::stat(name.constData(), &status), 0);
    // The mode is masked to its permission and special bits, leaving out the file-type bits.
    QCOMPARE(uint(status.st_mode & 07777), mode);
    QCOMPARE(uint(status.st_uid), owner);
    QCOMPARE(uint(status.st_gid), group);
}

void TestCli::sendCarriesOutWaitsAndPrintsTheAnswer()
{
    CliFixture f;
    PtyPeer peer;
    // Answers each carriage return with OK and a carriage return, which the command prints within
    // its --listen time of 300 ms.
    peer.answerCarriageReturnWith("OK\r");
    QVERIFY(peer.start(f.linkFolder(), 3));
    Configuration configuration;
    // 1200 baud, which the peer reads back as the speed set on the line.
    configuration.baudRate = "1200";
    ActionItem &item = configuration.table.item(4);
    for (const char c : QByteArray("PWR"))
        appendElement(item, characterElement(c));
    // A wait between the letters and the rest; it sends no byte.
    appendElement(item, waitElement(3));
    appendElement(item, characterElement('B'));
    appendElement(item, hexElement("1B"));
    appendElement(item, carriageReturnElement());
    const QString path = f.tempPath("projector.qxc");
    QVERIFY(writeBytes(path, writeConfiguration(configuration)));

    const CliResult result =
        f.run({"send", path, "--item", "4", "--port", "COM3", "--listen", "300"});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QByteArray());
    // The wait is a pause, not bytes; the escaped 1B is the single byte 1B.
    QCOMPARE(peer.bytes(), QByteArray("PWRB\x1b\r"));
    const QList<PtyPeer::Arrival> arrivals = peer.arrivals();
    // Arrivals 2 and 3 are R and B, on either side of the wait; the gap between them must be at
    // least one second, 1000 × 1000 × 1000 ns.
    const qint64 gapNs = arrivals.at(3).atNs - arrivals.at(2).atNs;
    QVERIFY2(gapNs >= 1000 * 1000 * 1000, QByteArray::number(gapNs).constData());
    QCOMPARE(peer.outputSpeed(), speed_t(B1200));
    QVERIFY(result.out.contains("1200 baud"));
    // Each line shows the bytes in hex and then as text, with unprintable bytes shown as dots.
    QVERIFY(result.out.contains("-> 50 57 52  PWR\n"));
    QVERIFY(result.out.contains("wait 1 s\n"));
    QVERIFY(result.out.contains("-> 42 1B 0D  B..\n"));
    QVERIFY2(result.out.contains("<- 4F 4B 0D  OK.\n"), result.out.constData());
}

void TestCli::sendFailures()
{
    CliFixture f;
    PtyPeer peer;
    QVERIFY(peer.start(f.linkFolder(), 3));
    // Opens the pty slave that the link points to, so the port is busy when the command tries it.
    QSerialPort holder(QFile::symLinkTarget(f.linkFolder() + "/com3"));
    QVERIFY(holder.open(QIODevice::ReadWrite));
    const QString file = fixture("worked-example.qxc");

    CliResult result = f.run({"send", file, "--item", "1", "--port", "3", "--listen", "0"});
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, 7);
    QCOMPARE(result.err, kPortNotAvailable + "qx40-cli: COM3: " +
                             QFile::symLinkTarget(f.linkFolder() + "/com3").toUtf8() +
                             " is held by another program.\n");
    QVERIFY(peer.bytes().isEmpty());

    // Port 4 has no link, so opening it fails with status 10 and the reader's error lines.
    result = f.run({"send", file, "--item", "1", "--port", "4", "--listen", "0"});
    QCOMPARE(result.status, 10);
    QVERIFY(result.err.startsWith("Error Number: "));

    // A missing file gives status 3.
    result = f.run({"send", f.tempPath("missing.qxc"), "--item", "1", "--port", "3"});
    QCOMPARE(result.status, 3);
}

void TestCli::sendCountsTheBytesThatGoOut_data()
{
    QTest::addColumn<QList<Element>>("elements");
    QTest::addColumn<QByteArray>("wire");
    const Element cr = carriageReturnElement();
    QTest::newRow("typed") << QList<Element>{characterElement('O'), characterElement('N'), cr}
                           << QByteArray("ON\r");
    // waitElement(0) and waitElement(1) add nothing to the wire: five elements make three bytes.
    QTest::newRow("waits between") << QList<Element>{characterElement('A'), waitElement(0),
                                                     characterElement('B'), waitElement(1), cr}
                                   << QByteArray("AB\r");
    QTest::newRow("an escaped 1B") << QList<Element>{hexElement("1B"), cr} << QByteArray("\x1b\r");
}

void TestCli::sendCountsTheBytesThatGoOut()
{
    QFETCH(QList<Element>, elements);
    QFETCH(QByteArray, wire);
    CliFixture f;
    PtyPeer peer;
    // The answer to the last byte shows that every byte has arrived.
    peer.answerCarriageReturnWith("OK\r");
    QVERIFY(peer.start(f.linkFolder(), 3));
    Configuration configuration;
    for (const Element &element : elements)
        appendElement(configuration.table.item(2), element);
    const QString path = f.tempPath("item.qxc");
    QVERIFY(writeBytes(path, writeConfiguration(configuration)));

    // --listen 500 gives the OK time to come back before the command ends.
    const CliResult result = f.run({"send", path, "--item", "2", "--port", "3", "--listen", "500"});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains("<- 4F 4B 0D  OK.\n"), result.out.constData());
    QCOMPARE(peer.bytes(), wire);
    const QByteArray header = result.out.left(result.out.indexOf('\n'));
    // The header counts bytes on the wire, not elements: 3 for "AB\r".
    QVERIFY2(header.startsWith("Item 2, ") &&
                 header.endsWith(": " + QByteArray::number(wire.size()) + " bytes"),
             header.constData());
}

// As an upload reports it: whichever way the line went, the user reads that it was lost.
void TestCli::sendOnALostLine()
{
    CliFixture f;
    PtyPeer peer;
    // The peer hangs up after two bytes, P and W, so the wait before R leaves the command writing
    // on a line that is already lost.
    peer.hangUpAfter(2);
    QVERIFY(peer.start(f.linkFolder(), 3));
    Configuration configuration;
    ActionItem &item = configuration.table.item(2);
    for (const Element &element :
         {characterElement('P'), characterElement('W'), waitElement(2), characterElement('R')})
        appendElement(item, element);
    const QString path = f.tempPath("item.qxc");
    QVERIFY(writeBytes(path, writeConfiguration(configuration)));

    const CliResult result = f.run({"send", path, "--item", "2", "--port", "3", "--listen", "0"});
    QVERIFY(!result.crashed);
    QCOMPARE(result.status, 10);
    QVERIFY2(result.err.startsWith("Error Number: 8300\nerror msg: The connection to "),
             result.err.constData());
    QVERIFY(result.err.endsWith(" was lost\n"));
    // Exactly two lines, the error number and its message; nothing else follows.
    QCOMPARE(result.err.count('\n'), qsizetype(2));
}

// A core application without a GUI; its event loop is what QSignalSpy::wait and CliFixture::finish
// run.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"

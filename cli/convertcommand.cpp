// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// convert: a configuration file to its JSON, or a JSON to the file the window would save.
#include "commandline.h"
#include "commands.h"
#include "config/configfile.h"
#include "config/configjson.h"
#include "config/filesave.h"
#include "configinput.h"
#include "exitstatus.h"
#include "interruption.h"
#include "messages.h"
#include "output.h"

#include <QDir>

namespace qx40::cli {

namespace {
// An OUT of exactly "-" sends the converted bytes to standard output; it has no ending, so both
// ending checks below let it through.
constexpr char kStandardOutput[] = "-";

bool hasEnding(const QString &path, const char *ending)
{
    // The ending is matched without regard to case, so "OUT.JSON" and "Setup.QXC" both pass.
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}
} // namespace

// Reads IN, turns it into the other form and writes it to OUT; returns the exit status, with usage
// errors and read failures returned before anything is written.
int runConvert(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a configuration in its other form, chosen by the names' endings: a .qxc file as "
        "JSON (what show --json prints), a .json as the .qxc file the program would save. A JSON "
        "may leave out startup_byte and each item's name, length and bytes, which follow from the "
        "rest, and the items that are empty; what it gives must agree. Whatever the program's "
        "editor would not make is refused with its place and the reason, and nothing is written. "
        "An existing OUT is replaced whole, keeping its permissions, owner and group."));
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("A .qxc or .json file; - reads standard input."));
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("A .json or .qxc file; - writes standard output."));
    // A returned status means parsing ended the command; without one, exactly the two positional
    // arguments read below are present.
    if (const auto status = parseArguments(parser, arguments, 2, 2))
        return *status;
    const QString in = parser.positionalArguments().at(0);
    const QString out = parser.positionalArguments().at(1);
    const bool toStandardOutput = out == QLatin1String(kStandardOutput);
    // Only the ending is checked here, before IN is read, so a bad OUT fails as a usage error
    // without touching the input.
    if (!toStandardOutput && !hasEnding(out, ".json") && !hasEnding(out, ".qxc"))
        return usageError(QStringLiteral("OUT must end in .json or .qxc, or be -"),
                          QStringLiteral("convert"));

    const FormInput read = readConfigInput(in);
    printErr(readerMessages(read.input.messages));
    // The reader's messages are printed even when the read succeeds; a failed read returns its own
    // status and nothing is written.
    if (read.input.status != kSuccess)
        return read.input.status;
    // The target is always the form IN is not: a .qxc file read gives JSON, a JSON read gives a
    // .qxc file.
    const ConfigForm target = read.form == ConfigForm::File ? ConfigForm::Json : ConfigForm::File;
    // Example: "convert a.json b.json" reads JSON, so the target is File; "b.json" names JSON, so
    // the error reads "a.json is already JSON; OUT must end in .qxc".
    if (!toStandardOutput && formOfName(out) != target)
        return usageError(
            QStringLiteral("%1 is already %2; OUT must end in %3")
                .arg(QDir::toNativeSeparators(shownName(in)),
                     target == ConfigForm::Json ? QStringLiteral("a .qxc file")
                                                : QStringLiteral("JSON"),
                     target == ConfigForm::Json ? QStringLiteral(".json") : QStringLiteral(".qxc")),
            QStringLiteral("convert"));
    const QByteArray data = target == ConfigForm::Json
                                ? writeConfigurationJson(read.input.configuration)
                                : writeConfiguration(read.input.configuration);
    // Standard output is written directly, with no Interruption watching it.
    if (toStandardOutput) {
        writeOut(data);
        return kSuccess;
    }

    // The file is replaced whole or not at all; a signal waits until it is.
    Interruption interruption;
    // A returned failure means the file was not written; its line has control characters escaped
    // before printing, and the status is 6.
    if (const std::optional<SaveFailure> failed = saveFileData(out, data)) {
        printErr(QStringLiteral("qx40-cli: ") + escapedControls(saveFailureLine(*failed)) +
                 QLatin1Char('\n'));
        return kWriteFailure;
    }
    // A signal that came during the save is reported only now that the file is whole, and the
    // status becomes 128 + its number, e.g. 143 for SIGTERM, instead of success.
    if (interruption.takePending()) {
        printErr(QStringLiteral("qx40-cli: interrupted by %1 after %2 was written whole.\n")
                     .arg(interruption.cause(), QDir::toNativeSeparators(out)));
        return interruption.exitStatus();
    }
    return kSuccess;
}

} // namespace qx40::cli

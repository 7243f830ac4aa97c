// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// check: reads each file with the program's reader; --upgrade rewrites older-layout files.
#include "commandline.h"
#include "commands.h"
#include "config/document.h"
#include "configinput.h"
#include "exitstatus.h"
#include "interruption.h"
#include "messages.h"
#include "output.h"
#include "texts/filetexts.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace qx40::cli {

// Needs at least one FILE and has no upper limit. It reads the files in order and reports one line
// or JSON object for each. The exit status is that of the first file that failed, so later
// failures do not change it.
int runCheck(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads each configuration file and reports, per file, \"FILE: OK\" on the "
                       "standard output, or on the standard error \"qx40-cli: FILE: \" and the "
                       "reader's message with its number. A file of the older layout (versions "
                       "1.0 to 1.1) reads, and is left as it is unless --upgrade is given. The "
                       "status is that of the first file that failed."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("One or more .qxc files."),
                                 QStringLiteral("FILE..."));
    const QCommandLineOption upgrade(
        QStringLiteral("upgrade"),
        QStringLiteral("Rewrite older-layout files in the current layout, as the program does "
                       "when it opens them. The file is replaced only once the new one is "
                       "complete."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object a line for each file on standard output instead: "
                       "file, status, older_layout, sha256 (of its bytes; null when they could "
                       "not be read) and message."));
    parser.addOptions({upgrade, json});
    // A status here means that --help, --version or a usage error has ended the command; a minimum
    // of 1 and a maximum of -1 mean one or more files.
    if (const auto status = parseArguments(parser, arguments, 1, -1))
        return *status;

    // A rewrite under way is finished (the file is replaced whole or not at all); no file after
    // it is touched. Reading alone changes nothing, so there a closed output stays a failed
    // write, as for every command that only reads.
    std::optional<Interruption> interruption;
    // Without --upgrade no Interruption exists, so takeInterruption is always false and the loop
    // never stops early.
    if (parser.isSet(upgrade))
        interruption.emplace();
    const auto takeInterruption = [&] { return interruption && interruption->takePending(); };
    const QStringList paths = parser.positionalArguments();
    // Called only after takeInterruption has returned true, so interruption holds a value here.
    // done counts the files begun: a stop before the third of five files reports "2 of 5".
    const auto interrupted = [&](int done) {
        printErr(QStringLiteral("qx40-cli: interrupted by %1 after %2 of %3 files; the others "
                                "were left as they are.\n")
                     .arg(interruption->cause())
                     .arg(done)
                     .arg(paths.size()));
        return interruption->exitStatus();
    };
    int status = kSuccess;
    int done = 0;
    for (const QString &path : paths) {
        // Checked before each file, so a rewrite already under way finishes and no further file is
        // opened after the signal.
        if (takeInterruption())
            return interrupted(done);
        ++done;
        const ConfigInput input = readConfigFile(path);
        int fileStatus = input.status;
        // The command's own word on a file that read, after the reader's notice if any.
        QString verdict;
        if (input.status == kSuccess) {
            if (!input.olderLayout) {
                verdict = QStringLiteral("OK");
            } else if (!parser.isSet(upgrade)) {
                verdict =
                    QStringLiteral("OK, older layout (--upgrade rewrites it in the current one)");
            } else {
                // The configuration just read is saved back over the same path with
                // Document::saveFile.
                Document document;
                const Document::Outcome saved = document.saveFile(path, input.configuration);
                if (saved.ok()) {
                    verdict = QStringLiteral("OK, rewritten in the current layout");
                } else {
                    // A save failure is described by its own line; otherwise documentFailure's
                    // description is used, or that of an empty Failure when it gives none. Either
                    // way the file's status becomes kWriteFailure.
                    verdict = QStringLiteral("older layout; not rewritten: ") +
                              (saved.saveFailure
                                   ? saveFailureLine(*saved.saveFailure)
                                   : documentFailure(saved).value_or(Failure{}).description);
                    fileStatus = kWriteFailure;
                }
            }
        }
        // The reader's notices come first and the command's verdict last. A file that did not read
        // has no verdict, only the reader's messages.
        QStringList report = input.windowTexts;
        if (!verdict.isEmpty())
            report << verdict;
        // The JSON holds the path with native separators and without escaping, and a null sha256
        // when no bytes were read.
        if (parser.isSet(json)) {
            const QJsonObject line{
                {QStringLiteral("file"), QDir::toNativeSeparators(path)},
                {QStringLiteral("status"), fileStatus},
                {QStringLiteral("older_layout"), input.olderLayout},
                {QStringLiteral("sha256"),
                 input.sha256.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(input.sha256)},
                {QStringLiteral("message"), report.join(QLatin1Char('\n'))},
            };
            writeOut(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        } else if (fileStatus == kSuccess) {
            const QString shown =
                escapedControls(QDir::toNativeSeparators(path)) + QStringLiteral(": ");
            // readerMessages is given a run of spaces as wide as "PATH: " along with the report.
            printOut(shown + readerMessages(report, QString(shown.size(), QLatin1Char(' '))));
        } else {
            printErr(readerMessages(fileMessages(path, report)));
        }
        // Only the first failing status is kept.
        if (status == kSuccess)
            status = fileStatus;
    }
    // A signal that comes during the last file is still reported, with done equal to the number of
    // files.
    if (takeInterruption())
        return interrupted(done);
    return status;
}

} // namespace qx40::cli

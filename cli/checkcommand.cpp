// check: reads each file with the program's reader; --upgrade rewrites older-layout files.
#include "commandline.h"
#include "commands.h"
#include "config/document.h"
#include "configinput.h"
#include "exitstatus.h"
#include "interruption.h"
#include "messages.h"
#include "output.h"

#include <QDir>

namespace qx40::cli {

int runCheck(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads each configuration file and reports, per file, OK or the "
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
    parser.addOption(upgrade);
    if (const auto status = parseArguments(parser, arguments, 1, -1))
        return *status;

    // A rewrite under way is finished (the file is replaced whole or not at all); no file after
    // it is touched.
    Interruption interruption;
    const QStringList paths = parser.positionalArguments();
    const auto interrupted = [&](int done) {
        printErr(QStringLiteral("Interrupted by %1 after %2 of %3 files; the others were left as "
                                "they are.\n")
                     .arg(interruption.cause())
                     .arg(done)
                     .arg(paths.size()));
        return interruption.exitStatus();
    };
    int status = kSuccess;
    int done = 0;
    for (const QString &path : paths) {
        if (interruption.takePending())
            return interrupted(done);
        ++done;
        const QString shown = QDir::toNativeSeparators(path) + QStringLiteral(": ");
        const QString indent(shown.size(), QLatin1Char(' '));
        const ConfigInput input = readConfigFile(path);
        int fileStatus = input.status;
        QString report;
        if (input.status != kSuccess) {
            report = readerMessages(input.messages, indent);
        } else {
            // A compatibility notice comes first; the file still reads.
            report = readerMessages(input.messages, indent) +
                     (input.messages.isEmpty() ? QString() : indent);
            if (!input.olderLayout) {
                report += QStringLiteral("OK\n");
            } else if (!parser.isSet(upgrade)) {
                report += QStringLiteral("OK, older layout (--upgrade rewrites it in the current "
                                         "one)\n");
            } else {
                Document document;
                const Document::Outcome saved = document.saveFile(path, input.configuration);
                if (saved.ok()) {
                    report += QStringLiteral("OK, rewritten in the current layout\n");
                } else {
                    report += QStringLiteral("older layout; not rewritten: ") +
                              saved.failure->description + QLatin1Char('\n');
                    fileStatus = kWriteFailure;
                }
            }
        }
        (fileStatus == kSuccess ? printOut : printErr)(shown + report);
        if (status == kSuccess)
            status = fileStatus;
    }
    if (interruption.takePending())
        return interrupted(done);
    return status;
}

} // namespace qx40::cli

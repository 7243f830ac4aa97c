// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// show: the summary window's text, or the configuration as JSON.
#include "commandline.h"
#include "commands.h"
#include "config/configjson.h"
#include "config/configjsonkeys.h"
#include "configinput.h"
#include "exitstatus.h"
#include "messages.h"
#include "model/summary.h"
#include "output.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qx40::cli {

// Parses the options and reads the file, then prints either the JSON form or the summary text; the
// return value is the command's exit status.
int runShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a configuration file and prints the text of the summary window, "
                       "byte for byte: the startup condition, then each item's name and "
                       "display text, lines ended by CR LF."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .qxc file."));
    const QCommandLineOption unix(QStringLiteral("unix"),
                                  QStringLiteral("End lines with a line feed alone."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print JSON instead: each item's bytes in hexadecimal and its display "
                       "tokens, the startup condition, the baud rate and the SHA-256 of the "
                       "file's bytes (for upload --sha256)."));
    parser.addOptions({unix, json});
    // A truthy result means parsing has already settled the command, so its status is returned
    // before any file is read.
    if (const auto status = parseArguments(parser, arguments, 1, 1))
        return *status;
    // --unix only changes the summary text's line endings, which JSON mode never prints, so the
    // pair is refused rather than one of them being silently ignored.
    if (parser.isSet(unix) && parser.isSet(json))
        return usageError(QStringLiteral("--unix and --json exclude each other"),
                          QStringLiteral("show"));

    const QString path = parser.positionalArguments().constFirst();
    const ConfigInput input = readConfigFile(path);
    // The reader's messages are printed before its status is checked, so warnings and the error
    // that stops the command both reach standard error.
    printErr(readerMessages(input.messages));
    if (input.status != kSuccess)
        return input.status;

    if (parser.isSet(json)) {
        // The configuration's JSON is parsed back into an object so that the digest can be added
        // beside its keys; insert replaces a key of the same name.
        QJsonObject root =
            QJsonDocument::fromJson(writeConfigurationJson(input.configuration)).object();
        // This is the value that upload --sha256 compares against.
        root.insert(QLatin1String(jsonkeys::kSha256), input.sha256);
        writeOut(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return kSuccess;
    }
    QByteArray summary = composeSummary(input.configuration.table,
                                        startupConditionText(input.configuration.startup));
    if (parser.isSet(unix))
        summary.replace("\r\n", "\n");
    writeOut(summary);
    return kSuccess;
}

} // namespace qx40::cli

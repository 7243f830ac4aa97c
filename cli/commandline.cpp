// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "exitstatus.h"
#include "model/constants.h"
#include "output.h"
#include "texts/versiontext.h"

namespace qx40::cli {

// Prints "qx40-cli: SUBCOMMAND: MESSAGE" and points to the subcommand's help, for example "Try
// 'qx40-cli check --help'."
int usageError(const QString &message, const QString &subcommand)
{
    printErr(
        QStringLiteral("qx40-cli: %1: %2\nTry 'qx40-cli %1 --help'.\n").arg(subcommand, message));
    return kUsageError;
}

QString versionLine()
{
    return versionText(QStringLiteral("qx40-cli"));
}

std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments,
                                  int minPositional, int maxPositional)
{
    // The parser is given the list from the subcommand on. Its first entry is renamed "qx40-cli
    // SUBCOMMAND", because the parser takes the first entry as the program's name and does not
    // parse it as an option.
    const QString subcommand = arguments.value(1);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version."));
    // Help and version are added here, so every subcommand has them along with its own options.
    parser.addOptions({help, version});
    QStringList own = arguments.mid(1);
    own.first() = QStringLiteral("qx40-cli ") + subcommand;
    if (!parser.parse(own))
        return usageError(parser.errorText(), subcommand);
    if (parser.isSet(help)) {
        // Qt names the program alone on the usage line; the subcommand belongs there too.
        QString text = parser.helpText();
        // The usage line is rewritten only when the text starts with "Usage: " and " [options]"
        // follows later; everything before " [options]" is replaced.
        const qsizetype options = text.indexOf(QLatin1String(" [options]"));
        if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
            text.replace(0, options, QStringLiteral("Usage: qx40-cli ") + subcommand);
        printOut(text + QLatin1Char('\n') + exitStatusHelp());
        return kSuccess;
    }
    if (parser.isSet(version)) {
        printOut(versionLine());
        return kSuccess;
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(QStringLiteral("missing argument"), subcommand);
    // A maximum of -1 means no upper limit. With a maximum of 2 and three arguments, the third
    // (index 2) is named as unexpected.
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(QStringLiteral("unexpected argument \"%1\"")
                              .arg(parser.positionalArguments().at(maxPositional)),
                          subcommand);
    return std::nullopt;
}

std::optional<int> parseNumber(const QString &text, int min, int max)
{
    bool ok = false;
    // Blanks around the number are allowed: with a minimum of 1 and a maximum of 33, " 12 " gives
    // 12, while "0" and "12a" give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace qx40::cli

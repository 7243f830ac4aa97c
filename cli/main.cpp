// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-cli: the programming utility's companion for scripts and installers: list ports, show
// and check configurations, upload, and try a string on the controlled device.
#include "commandline.h"
#include "commands.h"
#include "config/localbytes.h"
#include "exitstatus.h"
#include "model/constants.h"
#include "output.h"

#include <QCoreApplication>
#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

using namespace qx40;
using namespace qx40::cli;

namespace {

// A subcommand and its line in the overview.
struct Subcommand
{
    const char *name;
    int (*run)(const QStringList &arguments);
    const char *synopsis;
    const char *summary;
};

constexpr Subcommand kSubcommands[] = {
    {"ports", runPorts, "ports [--json]", "COM1 to COM16 and the other serial ports"},
    {"show", runShow, "show FILE [--unix|--json]", "the summary window's text of a configuration"},
    {"convert", runConvert, "convert IN OUT", "a .qxc file to JSON, or JSON to a .qxc file"},
    {"diff", runDiff, "diff A B [--json]", "what differs between two configurations"},
    {"check", runCheck, "check FILE... [--upgrade|--json]",
     "read each file; rewrite older layouts"},
    {"upload", runUpload, "upload FILE -p PORT...", "program boxes [--wait|--repeat] [--json]"},
    {"report", runReport, "report LOG... [--since WHEN] [--json]",
     "totals of station logs per station and file"},
    {"send", runSend, "send FILE --item N -p PORT",
     "try one item's string on a device [--listen MS]"},
};

const Subcommand *findSubcommand(const QString &name)
{
    for (const Subcommand &subcommand : kSubcommands) {
        if (name == QLatin1String(subcommand.name))
            return &subcommand;
    }
    return nullptr;
}

QString overview()
{
    // A synopsis too long for its column puts its summary on the next line, under the others.
    constexpr int kSummaryColumn = 32;
    QString subcommands;
    for (const Subcommand &subcommand : kSubcommands) {
        const QString synopsis = QStringLiteral("  ") + QLatin1String(subcommand.synopsis);
        subcommands +=
            synopsis.size() + 2 <= kSummaryColumn
                ? synopsis.leftJustified(kSummaryColumn)
                : synopsis + QLatin1Char('\n') + QString(kSummaryColumn, QLatin1Char(' '));
        subcommands += QLatin1String(subcommand.summary) + QLatin1Char('\n');
    }
    return QStringLiteral(
               "Usage: qx40-cli SUBCOMMAND [options] [arguments]\n"
               "\n"
               "The command-line companion of the %1 programming utility.\n"
               "\n"
               "Subcommands:\n"
               "%2"
               "\n"
               "'qx40-cli help SUBCOMMAND' or 'qx40-cli SUBCOMMAND --help' describes each one.\n"
               "\n"
               "Options:\n"
               "  -h, --help                    this overview\n"
               "  -V, --version                 the program's version, also after a "
               "subcommand\n"
               "\n")
               .arg(QLatin1String(ModelName), subcommands) +
           exitStatusHelp();
}

bool isOption(const QString &argument, const char *shortName, const char *longName)
{
    return argument == QLatin1String(shortName) || argument == QLatin1String(longName);
}

// --help and --version before any subcommand, or after help.
std::optional<int> answerProgramOption(const QString &argument)
{
    if (isOption(argument, "-h", "--help")) {
        printOut(overview());
        return kSuccess;
    }
    if (isOption(argument, "-V", "--version")) {
        printOut(versionLine());
        return kSuccess;
    }
    return std::nullopt;
}

// help, help SUBCOMMAND: the overview, or the subcommand's own --help.
int runHelp(const QStringList &arguments)
{
    const QStringList asked = arguments.mid(2);
    QString topic = asked.value(0);
    if (asked.size() > 1)
        return usageError(QStringLiteral("unexpected argument \"%1\"").arg(asked.at(1)),
                          QStringLiteral("help"));
    // help alone, or on itself, is the overview.
    if (topic.isEmpty() || topic == QLatin1String("help"))
        topic = QStringLiteral("--help");
    if (const auto status = answerProgramOption(topic))
        return *status;
    if (const Subcommand *subcommand = findSubcommand(topic))
        return subcommand->run({arguments.first(), topic, QStringLiteral("--help")});
    printErr(QStringLiteral("qx40-cli: help: unknown subcommand \"%1\"\n"
                            "Try 'qx40-cli --help'.\n")
                 .arg(topic));
    return kUsageError;
}

int run(const QStringList &arguments)
{
    const QString first = arguments.value(1);
    if (const Subcommand *subcommand = findSubcommand(first))
        return subcommand->run(arguments);
    if (first == QLatin1String("help"))
        return runHelp(arguments);
    if (const auto status = answerProgramOption(first))
        return *status;
    printErr((first.isEmpty()
                  ? QStringLiteral("qx40-cli: no subcommand given\n")
                  : QStringLiteral("qx40-cli: unknown subcommand \"%1\"\n").arg(first)) +
             QStringLiteral("Try 'qx40-cli --help'.\n"));
    return kUsageError;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // The summary's CR LF must reach the output unchanged, and a configuration file read from
    // standard input its bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
#ifdef Q_OS_UNIX
    // Output to a closed pipe is a failed write, reported as such, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // So is a file grown beyond the size limit a shell set: the station log's record is then
    // printed rather than lost with the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // File names as the bytes they are: Qt's own list turns what is not UTF-8 into U+FFFD.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fromLocalBytes(QByteArray(argv[i]));
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qx40-cli"));
    QCoreApplication::setApplicationVersion(QLatin1String(SoftwareVersion));
#ifndef Q_OS_UNIX
    const QStringList arguments = QCoreApplication::arguments();
#endif
    return finishOutput(run(arguments));
}

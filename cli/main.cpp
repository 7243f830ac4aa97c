// qx40-cli: the programming utility's companion for scripts and installers: list ports, show
// and check configurations, upload, and try a string on the controlled device.
#include "commands.h"
#include "config/localbytes.h"
#include "exitstatus.h"
#include "model/constants.h"
#include "output.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

using namespace qx40;
using namespace qx40::cli;

namespace {

QString overview()
{
    return QStringLiteral(
               "Usage: qx40-cli SUBCOMMAND [options] [arguments]\n"
               "\n"
               "The command-line companion of the %1 programming utility.\n"
               "\n"
               "Subcommands:\n"
               "  ports                         COM1 to COM16 with their devices and "
               "availability\n"
               "  show FILE [--unix|--json]     the summary window's text of a configuration\n"
               "  check FILE... [--upgrade]     read each file; rewrite older layouts\n"
               "  upload FILE --port N          upload into the box [--repeat]\n"
               "  send FILE --item N --port P   try one item's string on a device [--listen MS]\n"
               "\n"
               "'qx40-cli SUBCOMMAND --help' describes each one.\n"
               "\n")
               .arg(QLatin1String(ModelName)) +
           QLatin1String(exitStatusHelp());
}

int run(const QStringList &arguments)
{
    const QString subcommand = arguments.value(1);
    if (subcommand == QLatin1String("ports"))
        return runPorts(arguments);
    if (subcommand == QLatin1String("show"))
        return runShow(arguments);
    if (subcommand == QLatin1String("check"))
        return runCheck(arguments);
    if (subcommand == QLatin1String("upload"))
        return runUpload(arguments);
    if (subcommand == QLatin1String("send"))
        return runSend(arguments);
    if (subcommand == QLatin1String("--help") || subcommand == QLatin1String("-h") ||
        subcommand == QLatin1String("help")) {
        printOut(overview());
        return kSuccess;
    }
    if (subcommand == QLatin1String("--version")) {
        printOut(QStringLiteral("qx40-cli %1\n").arg(QLatin1String(SoftwareVersion)));
        return kSuccess;
    }
    printErr((subcommand.isEmpty()
                  ? QStringLiteral("qx40-cli: no subcommand given\n")
                  : QStringLiteral("qx40-cli: unknown subcommand \"%1\"\n").arg(subcommand)) +
             QStringLiteral("Try 'qx40-cli --help'.\n"));
    return kUsageError;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // The summary's CR LF must reach the output unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
#ifdef Q_OS_UNIX
    // Output to a closed pipe is a failed write, reported as such, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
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

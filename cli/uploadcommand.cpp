// upload: the window's upload, from a file to the box on a COM port.
#include "commandline.h"
#include "commands.h"
#include "configinput.h"
#include "exitstatus.h"
#include "messages.h"
#include "output.h"
#include "uploadsession.h"

#include <QCoreApplication>

namespace qx40::cli {

int runUpload(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Uploads a configuration file into the box over the given COM port, as the "
        "program's Upload button does, byte for byte: 9600 baud, every byte acknowledged "
        "within 500 ms. The file itself is not changed. Shows a progress bar on a "
        "terminal and progress lines otherwise. Ctrl+C stops the upload and closes the "
        "port."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A .qxc file."));
    const QCommandLineOption port(
        QStringLiteral("port"), QStringLiteral("The box's COM port, 1 to 16 (\"5\" or \"COM5\")."),
        QStringLiteral("N"));
    const QCommandLineOption repeat(
        QStringLiteral("repeat"),
        QStringLiteral("Program one box after another: after each upload, wait for Enter "
                       "before the next; q and Enter, or Ctrl+D, finish and print a tally. The "
                       "status is then 0 when every box succeeded, else that of the last "
                       "failure."));
    parser.addOptions({port, repeat});
    if (const auto status = parseArguments(parser, arguments, 1, 1))
        return *status;
    if (!parser.isSet(port))
        return usageError(QStringLiteral("--port is required"), QStringLiteral("upload"));
    const auto comPort = parseComPort(parser.value(port));
    if (!comPort)
        return usageError(QStringLiteral("--port must be 1 to 16"), QStringLiteral("upload"));

    const ConfigInput input = readConfigFile(parser.positionalArguments().constFirst());
    printErr(readerMessages(input.messages));
    if (input.status != kSuccess)
        return input.status;

    UploadSession session(input.configuration, *comPort, parser.isSet(repeat));
    session.start();
    return QCoreApplication::exec();
}

} // namespace qx40::cli

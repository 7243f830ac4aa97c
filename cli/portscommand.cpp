// ports: COM1 to COM16 as the port window lists them, with the device behind each.
#include "commandline.h"
#include "commands.h"
#include "exitstatus.h"
#include "link/portnames.h"
#include "link/portprobe.h"
#include "output.h"

namespace qx40::cli {

int runPorts(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists COM1 to COM16 as the port window sees them: each port that exists, "
                       "whether it is available, its device, and why it is not available. "
                       "Every port is opened and closed again at once."));
    if (const auto status = parseArguments(parser, arguments, 0, 0))
        return *status;

    int listed = 0;
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        const PortProbe probe = probePort(n);
        if (probe.result == ProbeResult::Absent)
            continue;
        const bool free = probe.result == ProbeResult::Free;
        const QString entry =
            QLatin1String("COM") + QString::number(n) +
            (free ? QLatin1String("  available") : QLatin1String("  (not available)"));
        QString line = entry.leftJustified(23) + probe.device;
        if (!free)
            line += QStringLiteral("  ") + probe.failure->description;
        printOut(line + QLatin1Char('\n'));
        ++listed;
    }
    if (listed == 0)
        printOut(QStringLiteral("No serial port found.\n"));
    return kSuccess;
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// qx40-simulator: a QX-40 on a pseudo-terminal, linked under a COM number, that prints each
// upload it receives.
#include "boxsimulator.h"
#include "link/portnames.h"
#include "model/constants.h"
#include "texts/versiontext.h"
#include "uploaddecoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace qx40;

namespace {

// A pause this long after a partial upload means the program gave up.
constexpr int kIdleMs = 1000;

// The signal handler writes to end 0, and the notifier watches end 1 of the same socket pair.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // The handler only calls write, which may be called inside a signal handler; the quit itself
    // happens later, in the event loop.
    [[maybe_unused]] const auto sent = ::write(g_signalPipe[0], &byte, 1);
}

// Ctrl+C and kill end the event loop, so the link is removed on the way out.
void quitOnSignals(QCoreApplication &app)
{
    // If the pair cannot be made, no handlers are installed. Ctrl+C then ends the process without
    // running BoxSimulator's destructor, and the link stays behind.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

int exchangeOption(const QCommandLineParser &parser, const QString &name)
{
    // An unset option gives 0, which means never; text that is not a number also gives 0.
    return parser.isSet(name) ? parser.value(name).toInt() : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(SoftwareVersion));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated QX-40 on a pseudo-terminal. Start the program, choose the "
                       "simulator's COM port and upload; the simulator prints what it got.\n"
                       "\n"
                       "Exit status:\n"
                       "  0    ended by Ctrl+C or kill, or after the upload with --once\n"
                       "  1    an unknown option, or the pseudo-terminal or its link could not "
                       "be made\n"
                       "  2    --com is not 1 to 16"));
    parser.addHelpOption();
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addOptions({
        {QStringLiteral("com"), QStringLiteral("COM number to register, 1 to 16 (default 1)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("link-folder"),
         QStringLiteral("Folder of com1..com16 links (default: the port link folder, "
                        "~/.local/share/qx40/ports)."),
         QStringLiteral("folder"), defaultPortLinkFolder()},
        {QStringLiteral("paced"), QStringLiteral("Pace the line at 9600 8N1.")},
        {QStringLiteral("reply-delay"), QStringLiteral("Extra delay before each reply."),
         QStringLiteral("ms")},
        {QStringLiteral("no-sync"), QStringLiteral("Do not answer the sync byte.")},
        {QStringLiteral("stop-at"), QStringLiteral("Stop answering at exchange n."),
         QStringLiteral("n")},
        {QStringLiteral("wrong-at"), QStringLiteral("Answer a wrong byte at exchange n."),
         QStringLiteral("n")},
        {QStringLiteral("hang-up-at"), QStringLiteral("Hang up at exchange n."),
         QStringLiteral("n")},
        {QStringLiteral("once"), QStringLiteral("Exit after the first upload.")},
        {QStringLiteral("replace-box"),
         QStringLiteral("Boxes one after another: after each upload the box stays on the line "
                        "for STAY ms, then the line is silent for AWAY ms until the next box "
                        "answers."),
         QStringLiteral("STAY,AWAY")},
        {QStringLiteral("realtime"),
         QStringLiteral("Answer at real-time priority, as a box does whatever the PC's load.")},
    });
    // Ends the process when it meets an unknown option or --help.
    parser.process(app);
    if (parser.isSet(version)) {
        std::fputs(versionText(QStringLiteral("qx40-simulator")).toLocal8Bit().constData(), stdout);
        return 0;
    }

    SimulatorOptions options;
    options.paced = parser.isSet(QStringLiteral("paced"));
    // Fractions of a millisecond are kept: 1.5 gives 1500 µs. An unset option gives an empty
    // string, so 0.
    options.replyDelay = std::chrono::microseconds(
        qRound64(parser.value(QStringLiteral("reply-delay")).toDouble() * 1000));
    options.answerSync = !parser.isSet(QStringLiteral("no-sync"));
    options.stopAnsweringAt = exchangeOption(parser, QStringLiteral("stop-at"));
    options.wrongByteAt = exchangeOption(parser, QStringLiteral("wrong-at"));
    options.hangUpAt = exchangeOption(parser, QStringLiteral("hang-up-at"));
    // Text that is not a number gives 0, which the range check below rejects.
    const int com = parser.value(QStringLiteral("com")).toInt();
    if (parser.isSet(QStringLiteral("replace-box"))) {
        const QStringList times =
            parser.value(QStringLiteral("replace-box")).split(QLatin1Char(','));
        // value returns an empty string for a missing part, so "500" gives staysFor 500 ms and
        // awayFor 0, and then no box is ever replaced.
        options.staysFor = std::chrono::milliseconds(times.value(0).toInt());
        options.awayFor = std::chrono::milliseconds(times.value(1).toInt());
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (com < kFirstComPort || com > kLastComPort) {
        err << "--com must be 1 to 16\n";
        return 2;
    }
    if (parser.isSet(QStringLiteral("realtime"))) {
        // The lowest FIFO priority still runs ahead of ordinary tasks. A refusal only prints a
        // warning.
        const sched_param priority{sched_get_priority_min(SCHED_FIFO)};
        if (sched_setscheduler(0, SCHED_FIFO, &priority) != 0)
            err << "real-time priority refused; answering at normal priority\n";
    }
    BoxSimulator box(options);
    QString error;
    if (!box.start(parser.value(QStringLiteral("link-folder")), com, &error)) {
        err << error << '\n';
        return 1;
    }
    quitOnSignals(app);
    out << "QX-40 simulator on COM" << com << ": " << box.devicePath() << " (link "
        << box.linkPath() << ")" << Qt::endl;

    const bool once = parser.isSet(QStringLiteral("once"));
    // Starts true so that a timeout or signal before any byte prints nothing; each received byte
    // sets it to false.
    bool reported = true;
    // Runs on uploadCompleted or on the idle timeout, whichever comes first, and prints at most
    // once per burst of bytes.
    auto report = [&] {
        if (reported)
            return;
        reported = true;
        out << describeUpload(decodeUpload(box.lastUpload())) << Qt::flush;
        // Closing the line at once would discard the last reply before the program reads it,
        // as a hang-up does: a box stays on the line for a while after an upload.
        if (box.isHungUp())
            app.quit();
        else if (once)
            QTimer::singleShot(kIdleMs, &app, &QCoreApplication::quit);
    };
    // Restarted by each byte, so one second after the last byte a partial upload is still
    // reported.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(kIdleMs);
    QObject::connect(&idle, &QTimer::timeout, report);
    // arrive emits byteReceived before uploadCompleted, so the completed upload is reported at
    // once and the idle timeout that follows finds it already reported.
    QObject::connect(&box, &BoxSimulator::byteReceived, [&] {
        reported = false;
        idle.start();
    });
    QObject::connect(&box, &BoxSimulator::uploadCompleted, report);
    QObject::connect(&box, &BoxSimulator::boxReplaced,
                     [&](int number) { out << "Box " << number << " is on the line" << Qt::endl; });
    return app.exec();
}

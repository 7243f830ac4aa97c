#include "interruption.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QMetaObject>
#include <atomic>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qx40::cli {

#ifdef Q_OS_WIN

namespace {
std::atomic<Interruption *> g_current{nullptr};

// Runs on a thread of the console's own; the event loop takes it from there.
BOOL WINAPI onConsoleControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    if (Interruption *target = g_current.load())
        QMetaObject::invokeMethod(
            target, [target] { target->raise(); }, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

struct Interruption::Platform
{
};

Interruption::Interruption(QObject *parent) : QObject(parent)
{
    g_current.store(this);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

Interruption::~Interruption()
{
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    g_current.store(nullptr);
}

#else

namespace {
// The handler may only write to a descriptor; the notifier reads it on the event loop.
int g_pipe[2] = {-1, -1};

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}
} // namespace

struct Interruption::Platform
{
    QSocketNotifier *notifier = nullptr;
    struct sigaction previousInt
    {
    };
    struct sigaction previousTerm
    {
    };
};

Interruption::Interruption(QObject *parent) : QObject(parent), m_platform(new Platform)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_platform->notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_platform->notifier, &QSocketNotifier::activated, this, [] {
        char buffer[16];
        while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
        }
    });
    connect(m_platform->notifier, &QSocketNotifier::activated, this, &Interruption::raise);

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep a blocking write to the terminal from failing half-way.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &m_platform->previousInt);
    ::sigaction(SIGTERM, &action, &m_platform->previousTerm);
}

Interruption::~Interruption()
{
    if (m_platform->notifier) {
        ::sigaction(SIGINT, &m_platform->previousInt, nullptr);
        ::sigaction(SIGTERM, &m_platform->previousTerm, nullptr);
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    delete m_platform;
}

#endif

void Interruption::raise()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    emit interrupted();
}

} // namespace qx40::cli

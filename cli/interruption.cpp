// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "interruption.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>

#ifdef Q_OS_WIN
#include <QMetaObject>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qx40::cli {

namespace {
// The first signal that arrived; written by the handler, read on the event loop.
std::atomic<int> g_pending{0};

void recordSignal(int signal)
{
    int none = 0;
    g_pending.compare_exchange_strong(none, signal);
}
} // namespace

#ifdef Q_OS_WIN

namespace {
// Windows has no SIGHUP; a closed console is its nearest kin, with the same number.
constexpr int kHangUp = 1;

std::atomic<Interruption *> g_current{nullptr};

// Runs on a thread of the console's own; the event loop takes it from there.
BOOL WINAPI onConsoleControl(DWORD type)
{
    int signal = 0;
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT)
        signal = SIGINT;
    else if (type == CTRL_CLOSE_EVENT)
        signal = kHangUp;
    if (signal == 0)
        return FALSE;
    recordSignal(signal);
    if (Interruption *target = g_current.load())
        QMetaObject::invokeMethod(
            target, [target, signal] { target->raise(signal); }, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

struct Interruption::Platform
{
};

Interruption::Interruption(QObject *parent) : QObject(parent)
{
    g_pending.store(0);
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
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

// The handler may only write to a descriptor; the notifier reads it on the event loop.
int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const int saved = errno;
    recordSignal(signal);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}
} // namespace

struct Interruption::Platform
{
    QSocketNotifier *notifier = nullptr;
    struct sigaction previous[kSignalCount]
    {
    };
};

Interruption::Interruption(QObject *parent) : QObject(parent), m_platform(new Platform)
{
    g_pending.store(0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_platform->notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_platform->notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
        }
        raise(g_pending.load());
    });

    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep a blocking write to the terminal from failing half-way.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &m_platform->previous[i]);
}

Interruption::~Interruption()
{
    if (m_platform->notifier) {
        for (int i = 0; i < kSignalCount; ++i)
            ::sigaction(kSignals[i], &m_platform->previous[i], nullptr);
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    delete m_platform;
}

#endif

void Interruption::raise(int signal)
{
    if (m_signal != 0 || signal == 0)
        return;
    m_signal = signal;
    emit interrupted();
}

bool Interruption::takePending()
{
    raise(g_pending.load());
    return isInterrupted();
}

int Interruption::exitStatus() const
{
    return 128 + m_signal;
}

QString Interruption::cause() const
{
    switch (m_signal) {
    case SIGINT:
        return QStringLiteral("Ctrl+C");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
#ifdef Q_OS_UNIX
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGPIPE:
        return QStringLiteral("SIGPIPE");
    case SIGQUIT:
        return QStringLiteral("SIGQUIT");
#else
    case kHangUp:
        return QStringLiteral("the console closing");
#endif
    }
    return QStringLiteral("signal %1").arg(m_signal);
}

} // namespace qx40::cli

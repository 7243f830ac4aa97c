// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boxsimulator.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace qx40 {

namespace {

// Wire values of the box, restated here so that a change on the program's side shows.
constexpr quint8 kSync = 170;
// The replies are the bytes written back to the program: kSyncReply for the sync byte, kByteReply
// for each header or length byte, and kStringReply for each string byte. An upload is the sync
// byte, kHeaderBytes header bytes, then kItems length-prefixed items.
constexpr quint8 kSyncReply = 10;
constexpr quint8 kByteReply = 9;
constexpr quint8 kStringReply = 6;
constexpr int kHeaderBytes = 3;
constexpr int kItems = 33;

// 10 bit times at 9600 baud.
constexpr std::chrono::nanoseconds kByteTime{1'000'000'000LL * 10 / 9600};
// Bounds the timer's aim, should a loaded machine report long wake-ups for a while.
constexpr std::chrono::nanoseconds kMaxTimerAdvance = kByteTime / 8;

// Reads errno when called, so it must run straight after the failing call, before anything else
// can change errno.
QString systemError(const char *what)
{
    return QLatin1String(what) + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

BoxSimulator::BoxSimulator(const SimulatorOptions &options, QObject *parent)
    : QObject(parent), m_options(options)
{
}

// The read notifier goes first so that no read callback can reach a closed descriptor. The link is
// removed only if start got as far as making it.
BoxSimulator::~BoxSimulator()
{
    m_masterNotifier.reset();
    hangUp();
    if (m_timerFd >= 0)
        ::close(m_timerFd);
    if (!m_linkPath.isEmpty())
        QFile::remove(m_linkPath);
}

// Each failure returns at once and leaves whatever was already opened for the destructor to close.
bool BoxSimulator::start(const QString &linkFolder, int comPort, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Non-blocking, so readMaster's loop ends when the line is empty rather than stalling the
    // event loop.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0)
        return fail(systemError("posix_openpt"));
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0)
        return fail(systemError("pseudo-terminal"));
    m_devicePath = QString::fromLocal8Bit(name);

    // Holding the slave open keeps the master from seeing a hang-up between the program's
    // opens; raw mode is what the program's port restores when it closes.
    m_slaveKeeper = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slaveKeeper < 0)
        return fail(systemError("open slave"));
    termios raw{};
    ::tcgetattr(m_slaveKeeper, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slaveKeeper, TCSANOW, &raw);

    // armTimer gives this timer steady_clock times as absolute CLOCK_MONOTONIC times, so the two
    // clocks must be the same.
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd < 0)
        return fail(systemError("timerfd_create"));

    if (!QDir().mkpath(linkFolder))
        return fail(QLatin1String("cannot create the link folder ") + linkFolder);
    // For example, comPort 3 gives linkFolder/com3. Any old entry is removed first because
    // QFile::link fails when the name already exists.
    const QString link = QDir(linkFolder).filePath(QLatin1String("com") + QString::number(comPort));
    QFile::remove(link);
    if (!QFile::link(m_devicePath, link))
        return fail(QLatin1String("cannot create the link ") + link);
    m_linkPath = link;

    m_masterNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_masterNotifier.get(), &QSocketNotifier::activated, this, &BoxSimulator::readMaster);
    m_timerNotifier = std::make_unique<QSocketNotifier>(m_timerFd, QSocketNotifier::Read);
    connect(m_timerNotifier.get(), &QSocketNotifier::activated, this, [this] {
        // Reading the expiration count clears the timerfd's readable state; without this read the
        // notifier would fire again at once.
        quint64 expirations = 0;
        [[maybe_unused]] const auto got = ::read(m_timerFd, &expirations, sizeof expirations);
        runDueEvents();
    });
    return true;
}

// The notifier is disabled and handed to deleteLater rather than destroyed, because it may be
// emitting the signal that called this. Pending events are dropped, so no queued reply or hang-up
// runs afterwards. Setting m_master to -1 is what isHungUp, readMaster and arrive test.
void BoxSimulator::hangUp()
{
    // This may run inside the notifier's own signal.
    if (m_masterNotifier) {
        m_masterNotifier->setEnabled(false);
        m_masterNotifier.release()->deleteLater();
    }
    m_events.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeeper >= 0)
        ::close(m_slaveKeeper);
    m_master = m_slaveKeeper = -1;
}

// The bytes go straight out and never pass through arrive, so they change no counts and no
// protocol state.
void BoxSimulator::sendRaw(const QByteArray &bytes)
{
    if (m_master >= 0) [[maybe_unused]]
        const auto sent = ::write(m_master, bytes.constData(), bytes.size());
}

void BoxSimulator::readPending()
{
    if (m_master >= 0)
        readMaster();
}

// Drains the master until read returns 0, or -1 once it is empty. All bytes from one read share
// the same arrival time.
void BoxSimulator::readMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const Clock::time_point now = Clock::now();
        // arrive can hang up partway through a buffer; the bytes left in that buffer are then
        // dropped.
        for (ssize_t i = 0; i < n && m_master >= 0; ++i) {
            // Paced, a byte is whole at the box 10 bit times after the line was free for it.
            Clock::time_point at = now;
            if (m_options.paced) {
                // For example, three bytes read together at time t, with the line idle, are whole
                // at about t+1.04 ms, t+2.08 ms and t+3.13 ms.
                m_inboundFree = std::max(now, m_inboundFree) + kByteTime;
                at = m_inboundFree;
            }
            arrive(quint8(buffer[i]), at);
        }
    }
}

// Events due at the same time stay in insertion order in the multimap. The timer is re-aimed
// because the new event may now be the earliest.
void BoxSimulator::schedule(Clock::time_point when, Event event)
{
    m_events.emplace(when, event);
    armTimer();
}

// An empty queue leaves spec all zero, which disarms the timer. m_armedFor is then unset, which
// tells runDueEvents not to take a latency sample.
void BoxSimulator::armTimer()
{
    itimerspec spec{};
    m_armedFor = {};
    if (!m_events.empty()) {
        m_armedFor = m_events.begin()->first - m_timerAdvance;
        const auto since = m_armedFor.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        spec.it_value.tv_sec = seconds.count();
        spec.it_value.tv_nsec = std::chrono::nanoseconds(since - seconds).count();
        // An all-zero time would disarm the timer instead of firing it.
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
            spec.it_value.tv_nsec = 1;
    }
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void BoxSimulator::noteWakeLatency(std::chrono::nanoseconds latency)
{
    // The buffer is a ring of the latest 64 samples, and the advance is their least value, capped
    // at kMaxTimerAdvance (about 130 µs). For example, samples of 50, 20 and 80 µs give an advance
    // of 20 µs.
    m_wakeLatencies[m_wakeSamples++ % m_wakeLatencies.size()] = latency;
    const auto filled =
        m_wakeLatencies.begin() + std::ptrdiff_t(std::min(m_wakeSamples, m_wakeLatencies.size()));
    m_timerAdvance = std::min(*std::min_element(m_wakeLatencies.begin(), filled), kMaxTimerAdvance);
}

void BoxSimulator::runDueEvents()
{
    const Clock::time_point woke = Clock::now();
    // Only wakes at or after the aim are sampled, so an early or spurious wake does not lower the
    // advance.
    if (m_armedFor != Clock::time_point{} && woke >= m_armedFor)
        noteWakeLatency(woke - m_armedFor);
    // Uses the same advance as the aim, so the event the timer was aimed at counts as due.
    // Clock::now() is read again on each pass, so events that fall due while earlier ones run are
    // also handled.
    while (!m_events.empty() && m_events.begin()->first - m_timerAdvance <= Clock::now()) {
        const Event event = m_events.begin()->second;
        m_events.erase(m_events.begin());
        switch (event.kind) {
        case EventKind::Reply:
            if (m_master >= 0) [[maybe_unused]]
                const auto sent = ::write(m_master, &event.byte, 1);
            break;
        case EventKind::HangUp:
            hangUp();
            break;
        }
        // A hang-up has cleared the queue and closed the line, so there is nothing to re-aim for.
        if (m_master < 0)
            return;
    }
    armTimer();
}

void BoxSimulator::arrive(quint8 byte, Clock::time_point at)
{
    m_received.append(char(byte));
    // For example, with staysFor 2000 ms and awayFor 3000 ms and an upload ending at T, bytes
    // arriving from T+2 s up to T+5 s go unanswered. The first byte at or after T+5 s meets box 2
    // in a fresh state.
    if (m_leavesAt != Clock::time_point{} && at >= m_leavesAt) {
        if (at < m_leavesAt + m_options.awayFor) {
            // No box on the line: nothing answers.
            emit byteReceived(byte);
            return;
        }
        m_leavesAt = {};
        m_place = Place::AwaitSync;
        m_exchange = 0;
        ++m_boxNumber;
        m_uploadsPerBox.append(0);
        emit boxReplaced(m_boxNumber);
    }
    // The protocol state advances even when an option below holds back the answer, so
    // exchangeCount and lastUpload still include this byte.
    const int answer = expectedReply(byte);
    emit byteReceived(byte);
    if (answer < 0 || m_master < 0)
        return;
    // A byte that gets an answer has set m_exchange to at least 1, so the option value 0 never
    // matches here. A timed hang-up is queued at the byte's arrival time, so replies queued for
    // earlier times still go out first.
    if (m_exchange == m_options.hangUpAt) {
        m_place = Place::AwaitSync;
        if (m_options.paced || m_options.replyDelay.count() > 0)
            schedule(at, {EventKind::HangUp, 0});
        else
            hangUp();
        return;
    }
    // Exchange 1 is the sync byte. Returning to AwaitSync makes the box wait for a fresh sync
    // byte.
    if (m_exchange == m_options.stopAnsweringAt || (m_exchange == 1 && !m_options.answerSync)) {
        m_place = Place::AwaitSync;
        return;
    }
    if (m_exchange == m_options.wrongByteAt) {
        m_place = Place::AwaitSync;
        // Any non-string reply, the sync reply included, is swapped for the string reply, and a
        // string reply is swapped for the byte reply.
        reply(answer == kStringReply ? kByteReply : kStringReply, at);
        return;
    }
    // The count runs only once this box holds a complete upload. The reply to the
    // loseReplyAfterUpload-th byte after that upload is dropped.
    const bool programmed = m_uploadsPerBox.last() > 0;
    const bool answered = !programmed || ++m_bytesSinceUpload != m_options.loseReplyAfterUpload;
    // Told before the last reply leaves, so that an observer on another thread hears of the
    // upload before the program does.
    if (m_place == Place::AwaitSync && m_exchange > 1) {
        m_bytesSinceUpload = 0;
        ++m_uploadsPerBox.last();
        if (m_options.awayFor.count() > 0 && m_leavesAt == Clock::time_point{})
            m_leavesAt = at + m_options.staysFor;
        emit uploadCompleted();
    }
    if (answered && m_master >= 0)
        reply(quint8(answer), at);
}

void BoxSimulator::reply(quint8 byte, Clock::time_point at)
{
    // Without pacing or delay the reply is written at once, inside the read callback.
    if (!m_options.paced && m_options.replyDelay.count() == 0) {
        [[maybe_unused]] const auto sent = ::write(m_master, &byte, 1);
        return;
    }
    // Timed from when the byte was on the line, not from when this ran.
    Clock::time_point start = at + m_options.replyDelay;
    if (m_options.paced) {
        // For example, a byte whole at time t with no delay and an idle line is answered at t+1.04
        // ms, when the reply would be whole at the program.
        m_outboundFree = std::max(start, m_outboundFree) + kByteTime;
        start = m_outboundFree;
    }
    schedule(start, {EventKind::Reply, byte});
}

int BoxSimulator::expectedReply(quint8 byte)
{
    auto nextItem = [this] {
        // The item after kItems does not exist, so the upload is over and the box waits for the
        // next sync byte.
        if (++m_item > kItems) {
            m_place = Place::AwaitSync;
        } else {
            m_place = Place::Length;
        }
    };
    switch (m_place) {
    case Place::AwaitSync:
        if (byte != kSync)
            return -1;
        // Each sync byte restarts the record, so lastUpload holds only the latest attempt.
        m_upload = QByteArray(1, char(byte));
        m_exchange = 1;
        m_place = Place::Header;
        m_headerLeft = kHeaderBytes;
        return kSyncReply;
    case Place::Header:
        if (--m_headerLeft == 0) {
            m_place = Place::Length;
            m_item = 1;
        }
        break;
    case Place::Length:
        // A length of 0 skips straight to the next item; a 0 length on the last item ends the
        // upload on that length byte.
        m_stringLeft = byte;
        if (m_stringLeft == 0)
            nextItem();
        else
            m_place = Place::String;
        break;
    case Place::String:
        if (--m_stringLeft == 0)
            nextItem();
        m_upload.append(char(byte));
        ++m_exchange;
        return kStringReply;
    }
    // Header and length bytes reach this point and get the byte reply.
    m_upload.append(char(byte));
    ++m_exchange;
    return kByteReply;
}

} // namespace qx40

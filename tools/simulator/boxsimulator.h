// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <chrono>
#include <map>
#include <memory>

class QSocketNotifier;

namespace qx40 {

struct SimulatorOptions
{
    // Each byte takes 10 bit times at 9600 baud (1.04 ms) on the line, in each direction.
    bool paced = false;
    // Added between a byte's arrival and the start of the reply.
    std::chrono::microseconds replyDelay{0};
    bool answerSync = true;
    // Exchanges are numbered from 1, the sync byte, within each upload; 0 means never.
    int stopAnsweringAt = 0;
    int wrongByteAt = 0;
    int hangUpAt = 0;
    // The reply to the nth byte after each complete upload is lost on the line, as noise loses
    // one; 0 means none is.
    int loseReplyAfterUpload = 0;
    // Boxes programmed one after another: after each upload the box stays on the line for
    // staysFor, answering as a box does, then is taken away; the line is silent for awayFor
    // (none while zero) until the next box, fresh, answers.
    std::chrono::milliseconds staysFor{0};
    std::chrono::milliseconds awayFor{0};
};

// A QX-40 at the far end of a pseudo-terminal, answering on the caller's event loop.
class BoxSimulator : public QObject
{
    Q_OBJECT

public:
    explicit BoxSimulator(const SimulatorOptions &options = {}, QObject *parent = nullptr);
    ~BoxSimulator() override;

    // Makes the pseudo-terminal and links it as com<comPort> in linkFolder (created if
    // needed). False with *error set when that fails.
    bool start(const QString &linkFolder, int comPort, QString *error = nullptr);
    // The device the program opens: the pseudo-terminal's slave side.
    QString devicePath() const { return m_devicePath; }
    QString linkPath() const { return m_linkPath; }

    // Everything received since start, and the bytes of the latest upload from its sync byte.
    QByteArray received() const { return m_received; }
    QByteArray lastUpload() const { return m_upload; }
    // Exchanges of the latest upload so far.
    int exchangeCount() const { return m_exchange; }
    bool isHungUp() const { return m_master < 0; }
    // Which box is on the line, from 1; it changes only with awayFor.
    int boxNumber() const { return m_boxNumber; }
    // Complete uploads each box received.
    QList<int> uploadsPerBox() const { return m_uploadsPerBox; }

    // Drops the line as an unplugged adapter does.
    void hangUp();
    // Puts bytes on the line towards the program, as line noise would.
    void sendRaw(const QByteArray &bytes);
    // Takes in what the line holds now, rather than at the event loop's next pass.
    void readPending();

signals:
    // A complete upload has been received; its last acknowledgement leaves next.
    void uploadCompleted();
    // Any byte arrived; exchangeCount() already counts it and the reply is not yet out.
    void byteReceived(quint8 byte);
    // The next box took the place of the one before.
    void boxReplaced(int boxNumber);

private:
    enum class EventKind { Reply, HangUp };
    struct Event
    {
        EventKind kind;
        quint8 byte;
    };
    using Clock = std::chrono::steady_clock;

    void readMaster();
    void runDueEvents();
    void schedule(Clock::time_point when, Event event);
    void armTimer();
    void noteWakeLatency(std::chrono::nanoseconds latency);
    void arrive(quint8 byte, Clock::time_point at);
    void reply(quint8 byte, Clock::time_point at);
    // The reply the box owes for byte, or -1 for none; advances the box's place.
    int expectedReply(quint8 byte);

    SimulatorOptions m_options;
    int m_master = -1;
    int m_slaveKeeper = -1;
    int m_timerFd = -1;
    std::unique_ptr<QSocketNotifier> m_masterNotifier;
    std::unique_ptr<QSocketNotifier> m_timerNotifier;
    std::multimap<Clock::time_point, Event> m_events;
    // The timer is aimed early by the least wake-up latency seen lately, so that a reply
    // leaves at its time rather than one wake-up later, and almost never before it.
    std::array<std::chrono::nanoseconds, 64> m_wakeLatencies{};
    std::size_t m_wakeSamples = 0;
    std::chrono::nanoseconds m_timerAdvance{0};
    Clock::time_point m_armedFor{};
    Clock::time_point m_inboundFree{};
    Clock::time_point m_outboundFree{};
    QString m_devicePath;
    QString m_linkPath;
    QByteArray m_received;
    QByteArray m_upload;
    int m_exchange = 0;
    int m_bytesSinceUpload = 0;
    int m_boxNumber = 1;
    QList<int> m_uploadsPerBox{0};
    // When the box on the line leaves, with awayFor; unset while it has not been programmed.
    Clock::time_point m_leavesAt{};

    // Where the box stands in the upload protocol.
    enum class Place { AwaitSync, Header, Length, String };
    Place m_place = Place::AwaitSync;
    int m_headerLeft = 0;
    int m_item = 0;
    int m_stringLeft = 0;
};

} // namespace qx40

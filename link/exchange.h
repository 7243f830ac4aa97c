// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <cstdint>

namespace qx40 {

// The acknowledged exchange with the box, kept off the port and off the clock: it is fed the
// bytes the port received and the reply time-out, and asks for writes and for the reply timer
// to run.
// A wait ends at the first expected byte and drops any other. The read that opens a wait takes
// one byte that was already waiting; that byte counts for the outcome but does not end the
// wait, so the wait then runs until an expected byte or the time-out.
class Exchange : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Each primitive ends with done(), which tells whether the reply came; so does
    // replyStatus() afterwards.
    void waitForReply(std::uint8_t expected);
    // Sends value and awaits 9.
    void sendByte(std::uint8_t value);
    // Sends text byte by byte, awaiting 6 after each; stops at the first byte unanswered.
    // An empty text sends nothing, ends at once and leaves replyStatus as it was.
    void sendString(const QByteArray &text);
    // Writes without awaiting anything.
    void write(std::uint8_t byte);

    // The port's side.
    void received(const QByteArray &bytes);
    // The reply timer ran out: the wait ends on what was read so far.
    void replyTimedOut();

    // Ends any wait without an outcome and forgets unread input.
    void cancel();

    int replyStatus() const { return m_replyStatus; }
    // The string's byte last sent, from 1; 0 before the first.
    int stringPosition() const { return int(m_position); }
    bool isWaiting() const { return m_waiting; }
    int progressCount() const { return m_progressCount; }
    void resetProgressCount() { m_progressCount = 0; }

signals:
    void writeRequested(char byte);
    // The reply timer: started from zero when a wait starts, stopped when it ends.
    void waitStarted();
    void waitEnded();
    // An empty string keeps the result of the exchange before it.
    void done(bool acknowledged);

private:
    enum class Operation { None, Wait, Byte, String };

    void endWait();
    void drain();
    void complete();
    void sendNextStringByte();

    Operation m_operation = Operation::None;
    QByteArray m_unread;
    std::uint8_t m_expected = 0;
    int m_lastRead = -1; // -1: the last read found nothing
    bool m_waiting = false;
    bool m_waitEnded = false;
    bool m_draining = false;
    int m_replyStatus = 0;
    int m_progressCount = 0;
    QByteArray m_string;
    qsizetype m_position = 0;
};

} // namespace qx40

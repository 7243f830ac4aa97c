// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/exchange.h"

#include "link/protocol.h"

namespace qx40 {

void Exchange::waitForReply(std::uint8_t expected)
{
    // A wait not begun by sendByte() or sendString() is marked Wait, so complete() reports it
    // without counting progress.
    if (m_operation == Operation::None)
        m_operation = Operation::Wait;
    m_replyStatus = 0;
    m_lastRead = -1;
    if (!m_unread.isEmpty()) {
        m_lastRead = std::uint8_t(m_unread.front());
        m_unread.remove(0, 1);
    }
    m_expected = expected;
    m_waiting = true;
    emit waitStarted();
    drain();
}

void Exchange::sendByte(std::uint8_t value)
{
    m_operation = Operation::Byte;
    write(value);
    waitForReply(kByteAcknowledgement);
}

void Exchange::sendString(const QByteArray &text)
{
    // An empty text ends at once, reporting the status the previous reply left.
    if (text.isEmpty()) {
        m_operation = Operation::None;
        emit done(m_replyStatus == 1);
        return;
    }
    m_operation = Operation::String;
    m_string = text;
    m_position = 0;
    sendNextStringByte();
}

void Exchange::write(std::uint8_t byte)
{
    emit writeRequested(char(byte));
}

void Exchange::sendNextStringByte()
{
    write(std::uint8_t(m_string.at(m_position++)));
    waitForReply(kStringAcknowledgement);
}

void Exchange::received(const QByteArray &bytes)
{
    m_unread += bytes;
    drain();
}

void Exchange::replyTimedOut()
{
    // A time-out when no wait is open is ignored.
    if (!m_waiting)
        return;
    endWait();
    drain();
}

void Exchange::cancel()
{
    // Buffered input and the pending operation are dropped; done() is not emitted.
    if (m_waiting)
        emit waitEnded();
    m_waiting = false;
    m_waitEnded = false;
    m_operation = Operation::None;
    m_unread.clear();
}

void Exchange::endWait()
{
    m_waiting = false;
    // Tells drain() to run complete() once the read loop is left, rather than from inside it.
    m_waitEnded = true;
    m_replyStatus = m_lastRead == m_expected ? 1 : 0;
    emit waitEnded();
}

// One loop does all the work, so that a wait that ends on buffered input starts the next one
// without nesting: a burst of replies cannot deepen the stack.
void Exchange::drain()
{
    // A done() handler that sends again reaches this through waitForReply(); the outer loop takes
    // that wait up instead.
    if (m_draining)
        return;
    m_draining = true;
    for (;;) {
        while (m_waiting && !m_unread.isEmpty()) {
            m_lastRead = std::uint8_t(m_unread.front());
            m_unread.remove(0, 1);
            // Other bytes are dropped as read; m_lastRead keeps the latest for a time-out to
            // judge.
            if (m_lastRead == m_expected)
                endWait();
        }
        if (!m_waitEnded)
            break;
        m_waitEnded = false;
        complete();
    }
    m_draining = false;
}

void Exchange::complete()
{
    const Operation operation = m_operation;
    // Each acknowledged byte counts and sends the next; "ab" with both acknowledged counts 2 and
    // ends with done(true), and the first byte unanswered ends it with done(false).
    if (operation == Operation::String && m_replyStatus == 1) {
        ++m_progressCount;
        if (m_position < m_string.size()) {
            sendNextStringByte();
            return;
        }
    }
    if (operation == Operation::Byte && m_replyStatus == 1)
        ++m_progressCount;
    m_operation = Operation::None;
    emit done(m_replyStatus == 1);
}

} // namespace qx40

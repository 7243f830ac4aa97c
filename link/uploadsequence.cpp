// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/uploadsequence.h"

#include "link/protocol.h"

namespace qx40 {

UploadSequence::UploadSequence(QObject *parent) : QObject(parent)
{
    // Writes and wait signals pass straight through; only done is interpreted here, to step
    // through the list.
    connect(&m_exchange, &Exchange::done, this, &UploadSequence::onDone);
    connect(&m_exchange, &Exchange::writeRequested, this, &UploadSequence::writeRequested);
    connect(&m_exchange, &Exchange::waitStarted, this, &UploadSequence::waitStarted);
    connect(&m_exchange, &Exchange::waitEnded, this, &UploadSequence::waitEnded);
}

void UploadSequence::received(const QByteArray &bytes)
{
    m_exchange.received(bytes);
}

void UploadSequence::replyTimedOut()
{
    m_exchange.replyTimedOut();
}

std::vector<UploadStep> uploadSteps(const Configuration &configuration)
{
    using Stage = UploadOutcome::Stage;
    // An unsendable baud rate falls back to default bytes. start() requires a sendable one, so
    // this only fills out the list.
    const BaudRateBytes baud = baudRateBytes(configuration.baudRate).value_or(BaudRateBytes{});
    std::vector<UploadStep> steps;
    // The list holds 4 + 2 × kItemCount steps. Step 0 is listed for stage() and byte(), but
    // start() sends it itself and next() moves on from there.
    steps.push_back({Stage::Sync, 0, QByteArray(1, char(kSync))});
    steps.push_back({Stage::BaudRate, 0, QByteArray(1, char(baud.low))});
    steps.push_back({Stage::BaudRate, 0, QByteArray(1, char(baud.high))});
    steps.push_back(
        {Stage::Startup, 0, QByteArray(1, char(startupConditionByte(configuration.startup)))});
    for (int i = 1; i <= kItemCount; ++i) {
        const ActionItem &item = configuration.table.item(i);
        // The length byte is the item's stored stringLength, sent ahead of the string itself.
        steps.push_back({Stage::Length, i, QByteArray(1, char(item.stringLength))});
        steps.push_back({Stage::String, i, item.serialString()});
    }
    return steps;
}

void UploadSequence::start(const Configuration &configuration)
{
    m_steps = uploadSteps(configuration);
    m_current = 0;
    m_running = true;
    m_heldAfterSync = false;
    // Any wait left from an earlier run is cancelled, and the count is reset before the sync
    // write, so progress starts from zero.
    m_exchange.cancel();
    m_exchange.resetProgressCount();
    // m_current stays at 0, so onDone treats the reply as the answer to the sync step.
    m_exchange.write(kSync);
    m_exchange.waitForReply(kSyncReply);
}

void UploadSequence::stop()
{
    m_running = false;
    m_exchange.cancel();
}

UploadOutcome::Stage UploadSequence::stage() const
{
    // Before any start the list is empty, and all these getters report the sync stage with zeros.
    return m_steps.empty() ? UploadOutcome::Stage::Sync : m_steps[m_current].stage;
}

int UploadSequence::item() const
{
    return m_steps.empty() ? 0 : m_steps[m_current].item;
}

int UploadSequence::byte() const
{
    if (m_steps.empty())
        return 0;
    const Step &step = m_steps[m_current];
    if (step.stage == UploadOutcome::Stage::String)
        return m_exchange.stringPosition();
    // The baud rate's two bytes are two steps.
    if (step.stage == UploadOutcome::Stage::BaudRate && m_current > 0 &&
        m_steps[m_current - 1].stage == UploadOutcome::Stage::BaudRate)
        return 2;
    // Step 1, the low baud byte, follows Sync and gives 1; step 2 follows a BaudRate step and
    // gives 2.
    return 1;
}

int UploadSequence::byteCount() const
{
    if (m_steps.empty())
        return 0;
    const Step &step = m_steps[m_current];
    if (step.stage == UploadOutcome::Stage::String)
        return int(step.bytes.size());
    return step.stage == UploadOutcome::Stage::BaudRate ? 2 : 1;
}

UploadOutcome UploadSequence::outcomeHere(UploadOutcome::Kind kind) const
{
    UploadOutcome outcome;
    outcome.kind = kind;
    outcome.stage = stage();
    outcome.item = item();
    outcome.byte = byte();
    outcome.byteCount = byteCount();
    return outcome;
}

void UploadSequence::onDone(bool acknowledged)
{
    // A done that arrives after stop() is ignored, so no outcome follows stop().
    if (!m_running)
        return;
    const Step &step = m_steps[m_current];
    if (!acknowledged) {
        // A failure on the sync byte means the box never answered; a later one is an
        // unacknowledged byte, reported with its position.
        const UploadOutcome outcome = outcomeHere(step.stage == UploadOutcome::Stage::Sync
                                                      ? UploadOutcome::Kind::NoSync
                                                      : UploadOutcome::Kind::Unacknowledged);
        // Stopping before the emit means a handler's own calls find the sequence already stopped.
        stop();
        emit finished(outcome);
        return;
    }
    // Holding leaves m_current on the sync step, so an abort in the meantime reports stage Sync.
    if (step.stage == UploadOutcome::Stage::Sync && m_holdAfterSync) {
        m_heldAfterSync = true;
        // resumeAfterSync() goes on, from a handler of this signal or later.
        emit synchronised();
        return;
    }
    if (step.stage == UploadOutcome::Stage::Sync)
        emit synchronised();
    next();
}

void UploadSequence::resumeAfterSync()
{
    if (!m_running || !m_heldAfterSync)
        return;
    m_heldAfterSync = false;
    next();
}

void UploadSequence::next()
{
    if (!m_running)
        return;
    // After the last step, m_current is moved back, so stage() and the other getters still
    // describe the last step when success is emitted.
    if (++m_current == m_steps.size()) {
        --m_current;
        m_running = false;
        emit finished(UploadOutcome{});
        return;
    }
    const Step &step = m_steps[m_current];
    // A string goes to the exchange whole, and the exchange has each of its bytes acknowledged in
    // turn; every other step is a single byte.
    if (step.stage == UploadOutcome::Stage::String)
        m_exchange.sendString(step.bytes);
    else
        m_exchange.sendByte(std::uint8_t(step.bytes.at(0)));
}

} // namespace qx40

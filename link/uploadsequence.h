// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/exchange.h"
#include "link/uploadoutcome.h"
#include "model/configuration.h"

#include <QObject>
#include <vector>

namespace qx40 {

// One step of an upload: one byte, or an item's string at the string stage, each of whose
// bytes is acknowledged in turn.
struct UploadStep
{
    UploadOutcome::Stage stage;
    int item;
    QByteArray bytes;
};

// The steps of an upload of configuration, in order.
std::vector<UploadStep> uploadSteps(const Configuration &configuration);

// The order of an upload: the sync byte, the baud-rate bytes, the startup-condition byte and
// each item's length and bytes. Runs on its Exchange, so that it is driven without a port.
class UploadSequence : public QObject
{
    Q_OBJECT

public:
    explicit UploadSequence(QObject *parent = nullptr);

    // The configuration must be sendable (its baud rate one of the list).
    void start(const Configuration &configuration);
    // Stops without an outcome.
    void stop();
    // With hold set, the sequence stops after the box has answered the sync byte, until
    // resumeAfterSync(): whoever keeps a record of the box has it written first.
    void setHoldAfterSync(bool hold) { m_holdAfterSync = hold; }
    void resumeAfterSync();
    bool isRunning() const { return m_running; }
    // The stage of the byte being exchanged, or of the last one.
    UploadOutcome::Stage stage() const;
    int item() const;
    // Where in that stage: the byte under way, from 1, and the stage's byte count.
    int byte() const;
    int byteCount() const;
    // The outcome of the exchange under way ending now, with where it stood.
    UploadOutcome outcomeHere(UploadOutcome::Kind kind) const;
    // Bytes acknowledged since the last start.
    int progressCount() const { return m_exchange.progressCount(); }
    void resetProgressCount() { m_exchange.resetProgressCount(); }

    // The port's side.
    void received(const QByteArray &bytes);
    void replyTimedOut();

signals:
    void writeRequested(char byte);
    // The reply timer: started from zero when a wait starts, stopped when it ends.
    void waitStarted();
    void waitEnded();
    void synchronised();
    void finished(const qx40::UploadOutcome &outcome);

private:
    using Step = UploadStep;

    void next();
    void onDone(bool acknowledged);

    Exchange m_exchange;
    std::vector<Step> m_steps;
    std::size_t m_current = 0;
    bool m_running = false;
    bool m_holdAfterSync = false;
    bool m_heldAfterSync = false;
};

} // namespace qx40

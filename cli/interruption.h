// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

namespace qx40::cli {

// Turns the signals that end a program (Ctrl+C, and on POSIX also SIGTERM, SIGHUP, SIGPIPE and
// SIGQUIT; a closed console window on Windows) into a signal delivered on the event loop, so
// that whatever runs can stop cleanly, close its port and leave with 128 + the signal's number.
// A write to a closed pipe then fails as a write instead of ending the program. One instance
// at a time.
class Interruption : public QObject
{
    Q_OBJECT

public:
    explicit Interruption(QObject *parent = nullptr);
    ~Interruption() override;

    bool isInterrupted() const { return m_signal != 0; }
    // Delivers an interruption by signal, as the system does; a second one while the first is
    // handled changes nothing.
    void raise(int signal);

    // The status to leave with: 128 + the signal's number (130 for Ctrl+C).
    int exitStatus() const;
    // "Ctrl+C", "SIGTERM", "SIGHUP"...: for the line that says what stopped.
    QString cause() const;

    // For work that does not return to the event loop between steps: the signal that arrived
    // since the instance was made, delivered now; false when none did.
    bool takePending();

signals:
    void interrupted();

private:
    int m_signal = 0;
    struct Platform;
    Platform *m_platform = nullptr;
};

} // namespace qx40::cli

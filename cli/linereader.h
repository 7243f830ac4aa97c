// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

namespace qx40::cli {

// Lines typed on standard input, delivered on the event loop so that Ctrl+C and timers keep
// working while the program waits for Enter.
class LineReader : public QObject
{
    Q_OBJECT

public:
    explicit LineReader(QObject *parent = nullptr);
    ~LineReader() override;

    // Asks for the next line; lineRead() or ended() follows once.
    void requestLine();

signals:
    void lineRead(const QByteArray &line);
    // End of input (Ctrl+D, or a file or pipe that ran out).
    void ended();

private:
    void takeInput(const QByteArray &bytes, bool atEnd);
    void deliver();

    QByteArray m_pending;
    bool m_atEnd = false;
    bool m_wanted = false;
    struct Platform;
    Platform *m_platform = nullptr;
};

} // namespace qx40::cli

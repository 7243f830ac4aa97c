// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "interruption.h"
#include "link/serialport.h"
#include "portchoice.h"
#include "sendplan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace qx40::cli {

// Sends an item's bytes to a device as the box would, its waits as real pauses, and prints
// what comes back until the listening time is over. Ends the application with the status.
class SendSession : public QObject
{
    Q_OBJECT

public:
    SendSession(QList<SendStep> steps, int baudRate, int listenMs, QObject *parent = nullptr);

    // Opens the device and starts sending; call before the event loop runs.
    void start(const PortChoice &port);

private:
    void nextStep();
    void checkDrained();
    int lineMilliseconds(qint64 bytes) const;
    void onReceived(const QByteArray &bytes);
    void log(const QString &direction, const QString &text);
    void end(int status);

    QList<SendStep> m_steps;
    int m_baudRate;
    int m_listenMs;
    PortChoice m_portChoice;
    QString m_device;
    qsizetype m_stepIndex = -1;
    SerialPort m_port;
    QTimer m_pause;
    QTimer m_drainCheck;
    QElapsedTimer m_clock;
    Interruption m_interruption;
    bool m_ended = false;
};

} // namespace qx40::cli

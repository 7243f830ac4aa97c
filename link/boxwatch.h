// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portprobe.h"
#include "link/serialport.h"
#include "link/uploadtimings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace qx40 {

// Watches a port after an upload until the box that was programmed has gone, so that a batch
// never programs the same box twice. From one reply time-out after the last acknowledgement it
// sends the sync byte once per time-out; any answer means the box is still there. The box has
// gone once boxGoneMissedChecks checks in a row went unanswered and the line has stayed silent
// for boxGoneSilenceMs: a noisy line loses a reply now and then, and a box that failed its
// upload may answer only every other check, but neither loses several in a row. The device
// disappearing or the line being lost, as when a USB adapter is pulled, is gone at once.
// While another program holds the port the watch waits for it, taking no check as missed.
// A box takes each check it answers as a byte of a new upload; after boxWatchChecks of them
// the watch stops (stayed()) long before those bytes could make up a whole upload.
class BoxWatch : public QObject
{
    Q_OBJECT

public:
    // timings must outlive the watch.
    explicit BoxWatch(const UploadTimings &timings = defaultUploadTimings(),
                      QObject *parent = nullptr);

    void start(const QString &device);
    // Opens only that device node from now on, whatever its name reaches (SerialPort's).
    void bindToNode(const std::optional<DeviceNode> &node) { m_port.bindToNode(node); }
    void stop();
    bool isRunning() const { return m_running; }

signals:
    void gone();
    void stayed();
    // Another program holds the port; the watch tries again each reply time-out. Once per
    // spell of being held.
    void held(const qx40::PortRefusal &refusal);
    // The port could not be opened for another reason than a missing device or another holder.
    void failed(const qx40::Failure &error);

private:
    void openPort();
    void check();
    void roundOver();

    const UploadTimings &m_timings;
    SerialPort m_port;
    QTimer m_timer;
    QElapsedTimer m_silence;
    QString m_device;
    bool m_running = false;
    bool m_checking = false;
    bool m_answered = false;
    bool m_held = false;
    int m_answeredChecks = 0;
    int m_missedInARow = 0;
};

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/devicenode.h"
#include "link/lowlatency.h"
#include "link/porterror.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <optional>

namespace qx40 {

// A serial port at 8N1, the box's at 9600. The first failure while open means the line is lost:
// it closes the port and is reported once; the rest of an unplugged adapter's error storm is
// ignored. A hang-up (the other end of a pseudo-terminal closed, an adapter pulled) is a failure
// as soon as the system reports it, whether or not QSerialPort does: Qt 6.8's takes the end of
// the file for no data and says nothing.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Opens device for this process alone, dropping input that waited from before.
    std::optional<Failure> open(const QString &device, qint32 baudRate = QSerialPort::Baud9600);
    // From now on opens only that device node: a name that reaches another device is refused as
    // a device not found, so that a port bound to an adapter never reaches the next one given
    // its name. No node lifts the binding.
    void bindToNode(const std::optional<DeviceNode> &node) { m_node = node; }
    // Closing a port that is not open is no error.
    void close();
    bool isOpen() const { return m_open; }
    // Go out without waiting for the bytes to leave.
    void write(char byte);
    void write(const QByteArray &bytes);
    // Written bytes that have not yet left for the line: those still held here and, where the
    // system tells, those in the driver's queue.
    qint64 bytesQueued() const;

signals:
    void received(const QByteArray &bytes);
    // Arrives from the event loop, once, with the port already closed.
    void failed(const qx40::Failure &error);

private:
    static Failure anotherDevice(const QString &device);
    void write(const char *data, qsizetype size);
    void onError(QSerialPort::SerialPortError error);
    void fail();
    void reportLater(const Failure &error);

    QSerialPort m_port;
#ifdef Q_OS_UNIX
    // A hung-up terminal polls as an error condition, which wakes an exception notifier.
    QSocketNotifier m_hangUp{QSocketNotifier::Exception};
#endif
    QString m_device;
    LowLatencyMode m_lowLatency;
    std::optional<DeviceNode> m_node;
    bool m_open = false;
    // A report from an earlier opening is dropped.
    int m_openCount = 0;
};

} // namespace qx40

#pragma once

#include "link/lowlatency.h"
#include "link/porterror.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <optional>

namespace qx40 {

// The box's serial port at 9600 8N1. The first failure while open means the line is lost: it
// closes the port and is reported once; the rest of an unplugged adapter's error storm is
// ignored.
class SerialPort : public QObject
{
    Q_OBJECT

public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Opens device for this process alone, dropping input that waited from before.
    std::optional<Failure> open(const QString &device);
    // Closing a port that is not open is no error.
    void close();
    bool isOpen() const { return m_open; }
    // Goes out without waiting for the byte to leave.
    void write(char byte);

signals:
    void received(const QByteArray &bytes);
    // Arrives from the event loop, once, with the port already closed.
    void failed(const qx40::Failure &error);

private:
    void onError(QSerialPort::SerialPortError error);
    void fail();
    void reportLater(const Failure &error);

    QSerialPort m_port;
    QString m_device;
    LowLatencyMode m_lowLatency;
    bool m_open = false;
    // A report from an earlier opening is dropped.
    int m_openCount = 0;
};

} // namespace qx40

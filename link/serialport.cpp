// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/serialport.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace qx40 {

SerialPort::SerialPort(QObject *parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port.readAll()); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
#ifdef Q_OS_UNIX
    connect(&m_hangUp, &QSocketNotifier::activated, this, &SerialPort::fail);
#endif
}

SerialPort::~SerialPort()
{
    close();
}

std::optional<Failure> SerialPort::open(const QString &device, qint32 baudRate)
{
    close();
    m_device = device;
    // Looked at first so that another device's line settings are not touched, and again once
    // open, as the name may have moved in between.
    if (m_node && deviceNodeAt(device) != m_node)
        return anotherDevice(device);
    m_port.setPortName(device);
    m_port.setBaudRate(baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const Failure error = portErrorFor(m_port.error(), m_port.errorString());
        m_port.clearError();
        return error;
    }
#ifdef Q_OS_UNIX
    // Windows has no device nodes, so a port there is never bound to one.
    if (m_node && deviceNodeOf(m_port.handle()) != m_node) {
        m_port.close();
        return anotherDevice(device);
    }
#endif
    m_port.clear();
    ++m_openCount;
    m_lowLatency.enable(m_port.handle());
#ifdef Q_OS_UNIX
    m_hangUp.setSocket(m_port.handle());
    m_hangUp.setEnabled(true);
#endif
    m_open = true;
    return std::nullopt;
}

Failure SerialPort::anotherDevice(const QString &device)
{
    return portErrorFor(QSerialPort::DeviceNotFoundError,
                        QStringLiteral("%1 is no longer the adapter it was").arg(device));
}

void SerialPort::close()
{
    m_open = false;
#ifdef Q_OS_UNIX
    m_hangUp.setEnabled(false);
#endif
    if (!m_port.isOpen())
        return;
    m_lowLatency.restore();
    m_port.close();
}

void SerialPort::write(char byte)
{
    write(&byte, 1);
}

void SerialPort::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void SerialPort::write(const char *data, qsizetype size)
{
    if (!m_open) {
        reportLater({kPortNotOpen, QStringLiteral("Device not open")});
        return;
    }
    qsizetype sent = 0;
#ifdef Q_OS_UNIX
    // Straight to the driver: through QSerialPort's buffer every byte would arm and disarm its
    // write notifier, an extra pass of the event loop per exchange. Bytes queued there go first.
    if (m_port.bytesToWrite() == 0) {
        const ssize_t written = ::write(int(m_port.handle()), data, std::size_t(size));
        const int error = errno;
        if (written < 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR) {
            fail();
            return;
        }
        sent = std::max<qsizetype>(written, 0);
    }
#endif
    // What the driver's buffer had no room for QSerialPort keeps until it drains.
    if (sent < size)
        m_port.write(data + sent, size - sent);
}

qint64 SerialPort::bytesQueued() const
{
    if (!m_open)
        return 0;
    qint64 queued = m_port.bytesToWrite();
#ifdef Q_OS_UNIX
    int inDriver = 0;
    if (::ioctl(int(m_port.handle()), TIOCOUTQ, &inDriver) == 0)
        queued += inDriver;
#endif
    return queued;
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    // Failures while opening are returned by open(); once open, every error is a read or a
    // write that failed.
    if (error != QSerialPort::NoError)
        fail();
}

void SerialPort::fail()
{
    // After the first report nothing more.
    if (!m_open)
        return;
    close();
    reportLater(lineLostError(m_device));
}

void SerialPort::reportLater(const Failure &error)
{
    // Queued, so that no caller of write() finds itself re-entered.
    QMetaObject::invokeMethod(
        this,
        [this, error, openCount = m_openCount] {
            if (openCount == m_openCount)
                emit failed(error);
        },
        Qt::QueuedConnection);
}

} // namespace qx40

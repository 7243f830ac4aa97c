#include "link/serialport.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace qx40 {

SerialPort::SerialPort(QObject *parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port.readAll()); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort()
{
    close();
}

std::optional<Failure> SerialPort::open(const QString &device)
{
    close();
    m_device = device;
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const Failure error = portErrorFor(m_port.error(), m_port.errorString());
        m_port.clearError();
        return error;
    }
    m_port.clear();
    ++m_openCount;
    m_lowLatency.enable(m_port.handle());
    m_open = true;
    return std::nullopt;
}

void SerialPort::close()
{
    m_open = false;
    if (!m_port.isOpen())
        return;
    m_lowLatency.restore();
    m_port.close();
}

void SerialPort::write(char byte)
{
    if (!m_open) {
        reportLater({kPortNotOpen, QStringLiteral("Device not open")});
        return;
    }
#ifdef Q_OS_UNIX
    // Straight to the driver: through QSerialPort's buffer every byte would arm and disarm its
    // write notifier, an extra pass of the event loop per exchange. Bytes queued there go first.
    const ssize_t written = m_port.bytesToWrite() > 0 ? 0 : ::write(int(m_port.handle()), &byte, 1);
    if (written == 1)
        return;
    const int error = errno;
    if (written < 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR) {
        fail();
        return;
    }
#endif
    // The driver's buffer is full: QSerialPort keeps the byte until it drains.
    m_port.write(&byte, 1);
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

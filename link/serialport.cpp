#include "link/serialport.h"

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

std::optional<PortError> SerialPort::open(const QString &device)
{
    close();
    m_device = device;
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const PortError error = portErrorFor(m_port.error(), m_port.errorString());
        m_port.clearError();
        return error;
    }
    m_port.clear();
    ++m_session;
    m_lowLatency.enable(int(m_port.handle()));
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
    m_port.write(&byte, 1);
    // Hands the byte to the driver now rather than on the next pass of the event loop.
    m_port.flush();
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    // Failures while opening are returned by open(); after the first report nothing more.
    if (error == QSerialPort::NoError || !m_open)
        return;
    // On a hang-up Qt passes on whatever errno was left, which tells the user nothing.
    const QString text = error == QSerialPort::ResourceError
                             ? QStringLiteral("Lost the connection to %1").arg(m_device)
                             : m_port.errorString();
    const PortError reported = portErrorFor(error, text);
    close();
    reportLater(reported);
}

void SerialPort::reportLater(const PortError &error)
{
    // Queued, so that no caller of write() finds itself re-entered.
    QMetaObject::invokeMethod(
        this,
        [this, error, session = m_session] {
            if (session == m_session)
                emit failed(error);
        },
        Qt::QueuedConnection);
}

} // namespace qx40

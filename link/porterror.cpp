#include "link/porterror.h"

namespace qx40 {

PortError portErrorFor(QSerialPort::SerialPortError error, const QString &text)
{
    switch (error) {
    case QSerialPort::PermissionError:
        return {kPortInUse, text};
    case QSerialPort::NotOpenError:
        return {kPortNotOpen, text};
    default:
        return {kPortErrorBase + int(error), text};
    }
}

} // namespace qx40

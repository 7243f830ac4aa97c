// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/porterror.h"

namespace qx40 {

// Only these two Qt codes get the fixed numbers that isPortUnavailable checks; any other keeps its
// code as the number minus kPortErrorBase, so DeviceNotFoundError (1) gives 8101.
Failure portErrorFor(QSerialPort::SerialPortError error, const QString &text)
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

Failure lineLostError(const QString &device)
{
    return {kLineLost, device};
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/failure.h"

#include <QSerialPort>
#include <QString>

namespace qx40 {

// The two numbers the program tells apart; every other failure keeps a number of its own.
inline constexpr int kPortInUse = 8005;
inline constexpr int kPortNotOpen = 8012;
// Other failures to open a port are this plus QSerialPort's error code.
inline constexpr int kPortErrorBase = 8100;
// A configuration the box cannot take (a baud rate outside the list); the description is the
// baud rate given, which texts/porttexts.h words.
inline constexpr int kUnsendableConfiguration = 8200;
// The line went while the port was open: the box's side hung up, the adapter was pulled, a read
// met the end of the file or a read or write failed. Every way reads the same to the user. The
// description is the device, which texts/porttexts.h words.
inline constexpr int kLineLost = 8300;

// Held by another opener, or not open when used.
inline bool isPortUnavailable(const Failure &failure)
{
    return failure.number == kPortInUse || failure.number == kPortNotOpen;
}

// Qt's permission error covers a port locked or held exclusively by another opener, and a
// device the user may not open: both mean the port is not available to us.
Failure portErrorFor(QSerialPort::SerialPortError error, const QString &text);
// The device rather than Qt's text: at the end of the file Qt reports whatever errno an earlier
// call left behind.
Failure lineLostError(const QString &device);

} // namespace qx40

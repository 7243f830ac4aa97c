// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSerialPort>
#include <utility>

namespace qx40 {

// A descriptor on Unix, a HANDLE on Windows.
using PortHandle = decltype(std::declval<const QSerialPort &>().handle());

// USB adapters hold a received byte back for their latency timer unless the driver is asked
// for low latency. Where the driver refuses (pseudo-terminals do), nothing changes. On Windows
// the latency timer is a setting of the adapter's driver that a program cannot change.
class LowLatencyMode
{
public:
    void enable(PortHandle handle);
    // Puts back the mode found by enable(); call before the descriptor closes.
    void restore();

private:
    int m_fd = -1;
    int m_previousFlags = 0;
};

} // namespace qx40

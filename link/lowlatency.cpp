// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/lowlatency.h"

#include <QtGlobal>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace qx40 {

namespace {

// The probe fails on most devices; the errno it leaves must not pass for a later failure's.
class KeepErrno
{
public:
    KeepErrno() : m_saved(errno) {}
    ~KeepErrno() { errno = m_saved; }
    KeepErrno(const KeepErrno &) = delete;
    KeepErrno &operator=(const KeepErrno &) = delete;

private:
    int m_saved;
};

} // namespace

void LowLatencyMode::enable(PortHandle handle)
{
    m_fd = -1;
#ifdef Q_OS_LINUX
    const KeepErrno keepErrno;
    const int fd = handle;
    serial_struct serial{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return;
    if (serial.flags & ASYNC_LOW_LATENCY)
        return;
    const int previous = serial.flags;
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &serial) != 0)
        return;
    m_fd = fd;
    m_previousFlags = previous;
#else
    Q_UNUSED(handle);
#endif
}

void LowLatencyMode::restore()
{
#ifdef Q_OS_LINUX
    const KeepErrno keepErrno;
    serial_struct serial{};
    if (m_fd >= 0 && ::ioctl(m_fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags = m_previousFlags;
        ::ioctl(m_fd, TIOCSSERIAL, &serial);
    }
#endif
    m_fd = -1;
}

} // namespace qx40

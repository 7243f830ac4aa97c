// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// Files may not grow beyond a few bytes while it lives: a write that fails even for root. What
// the process does about SIGXFSZ is the caller's affair. Windows has no such limit: there it
// does nothing, and supported() tells the tests to skip.
class FileSizeLimit
{
public:
    static constexpr bool supported()
    {
#ifdef Q_OS_UNIX
        return true;
#else
        return false;
#endif
    }

#ifdef Q_OS_UNIX
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
    }
#else
    explicit FileSizeLimit(qint64) {}
#endif
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

#ifdef Q_OS_UNIX
private:
    rlimit m_previous{};
#endif
};

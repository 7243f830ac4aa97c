// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qx40::cli {

// A log that several commands append to at once, one whole line per record. Each line goes out
// in one append under an advisory lock and is on the disk before the append counts as done. The
// log is never truncated or rewritten; a last line cut short (a power loss) is ended first, so
// that it spoils no line after it. Only a regular file on a disk is a log: a FIFO, a device or
// a file the kernel makes up (/proc, /sys) is refused, and never opened in a way that blocks.
class StationLog
{
public:
    enum class Creation { Create, LeaveMissing };
    struct Append
    {
        enum class Result { Written, Held, Failed };
        Result result = Result::Written;
        QString reason; // why it failed
    };

    explicit StationLog(const QString &path) : m_path(path) {}

    const QString &path() const { return m_path; }
    // The reason when the log cannot be appended to; creates it if it is missing unless told
    // to leave it so (a dry run writes nothing).
    std::optional<QString> check(Creation creation = Creation::Create) const;
    // One try, without waiting: line (which ends with '\n') appended and on the disk; or the
    // lock held by another, nothing written; or the reason it failed.
    Append tryAppend(const QByteArray &line) const;

private:
    QString m_path;
};

} // namespace qx40::cli

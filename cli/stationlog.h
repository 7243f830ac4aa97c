// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qx40::cli {

// A log that several commands append to at once, one whole line per box. Each line goes out
// in one append under an advisory lock and is on the disk before append() returns. The log is
// never truncated or rewritten; a last line cut short (a power loss) is ended first, so that
// it spoils no line after it.
class StationLog
{
public:
    explicit StationLog(const QString &path) : m_path(path) {}

    const QString &path() const { return m_path; }
    // Creates the log if it is missing; the reason when it cannot be appended to.
    std::optional<QString> check() const;
    // line ends with '\n'. The reason when it is not on the disk.
    std::optional<QString> append(const QByteArray &line) const;

private:
    QString m_path;
};

} // namespace qx40::cli

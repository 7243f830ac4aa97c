// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace qx40 {

// A configuration file's bytes, read no further than the largest file the writer produces, so
// that neither program spends time or memory on a file that cannot be a configuration, and
// both refuse the same files.
struct FileBytes
{
    // Why there are no bytes, for texts/ to word: no file at the path, something other than a
    // plain file, more bytes than largest, or the system's refusal.
    enum class Status { Ok, Missing, NotAFile, TooLarge, CannotOpen, CannotRead };
    Status status = Status::Ok;
    QByteArray data;
    // The system's own words for CannotOpen and CannotRead.
    QString systemReason;
    // The bound that a TooLarge file passed.
    qint64 largest = 0;
};

FileBytes readConfigurationBytes(const QString &path);
// The same with another bound, for the JSON form.
FileBytes readConfigurationBytes(const QString &path, qint64 largest);
// Standard input up to its end, no further than largest.
FileBytes readStandardInput(qint64 largest);

} // namespace qx40

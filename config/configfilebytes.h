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
    enum class Status { Ok, Missing, CannotOpen, CannotRead };
    Status status = Status::Ok;
    QByteArray data;
    // Why there are no bytes, for the caller's message; empty when Ok.
    QString reason;
};

FileBytes readConfigurationBytes(const QString &path);
// The same with another bound, for the JSON form.
FileBytes readConfigurationBytes(const QString &path, qint64 largest);
// Standard input up to its end, no further than largest.
FileBytes readStandardInput(qint64 largest);

} // namespace qx40

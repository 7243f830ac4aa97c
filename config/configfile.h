// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"
#include "model/failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qx40 {

// The largest file the writer produces from any configuration the reader accepts: the longer
// startup line and baud rate, and every item at each bound the reader allows (all its slots,
// the most bytes, the longest tokens in all). Anything larger is no configuration and is
// refused before it is read.
qint64 largestConfigurationFile();

// The file in the current layout (version line "1.2"), every line ended by CR LF.
QByteArray writeConfiguration(const Configuration &configuration);

struct ReadOutcome
{
    enum class Status { Ok, NotProper, Failed };
    Status status = Status::Failed;
    // The configuration read; meaningful only when status is Ok.
    Configuration configuration;
    // Read in the older layout: the caller rewrites the file in the current one.
    bool olderLayout = false;
    // A version older than 1.0: the file reads, after a compatibility notice.
    bool mayNotBeCompatible = false;
    // Why the file was not read; set unless status is Ok. A file that is no configuration
    // at all has no number.
    std::optional<Failure> failure;
};

// Reads a whole file's bytes. Nothing outside the outcome changes, so a failed read can
// never leave a half-read table behind.
ReadOutcome readConfiguration(const QByteArray &data);

// The reader's name in the message of a failed read.
inline constexpr char kReaderName[] = "readConfiguration";

} // namespace qx40

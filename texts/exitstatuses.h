// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// qx40-cli's exit statuses, one per kind of failure, so that scripts can tell them apart.
enum ExitStatus : int {
    kSuccess = 0,
    // diff only, as diff(1) says it.
    kDifferent = 1,
    kUsageError = 2,
    kFileUnreadable = 3,
    kNotAConfiguration = 4,
    kReadFailure = 5,
    kWriteFailure = 6,
    kPortNotAvailable = 7,
    kNoSync = 8,
    kUnacknowledged = 9,
    kPortError = 10,
    // As a shell reports a program ended by Ctrl+C.
    kInterrupted = 130,
};

// "Exit status:" and a line per status, as --help prints them; made from the one table of
// statuses and their meanings.
QString exitStatusHelp();

} // namespace qx40

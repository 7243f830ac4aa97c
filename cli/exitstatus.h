#pragma once

namespace qx40::cli {

// One status per kind of failure, so that scripts can tell them apart.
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

// The table printed by --help.
const char *exitStatusHelp();

} // namespace qx40::cli

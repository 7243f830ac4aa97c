/*
 * Holds the exit-status table that --help prints: one line for each ExitStatus value, then the 128
 * + N statuses for signals, and how the statuses of several boxes combine into one.
 */
#include "exitstatus.h"

namespace qx40::cli {

// Returns a string literal, so the pointer stays valid for the program's whole run and is never
// freed; the numbers in the text must be kept in step with ExitStatus by hand.
const char *exitStatusHelp()
{
    return "Exit status:\n"
           "  0    success; for diff, the configurations are the same\n"
           "  1    diff: the configurations differ\n"
           "  2    usage error (unknown subcommand or option, missing or bad argument)\n"
           "  3    a file cannot be read (missing, not a file, no permission)\n"
           "  4    not a QX-40 configuration file (for JSON: not JSON, or no configuration)\n"
           "  5    read failure: the configuration file is damaged, or a JSON holds what\n"
           "       the editor would not make\n"
           "  6    a file (check --upgrade, convert) or the standard output cannot be written\n"
           "  7    port not available: held by another program, or no permission\n"
           "  8    no sync: the box did not answer the start of the upload\n"
           "  9    a byte of the upload went unacknowledged\n"
           "  10   any other port error (no device behind the COM number, lost line...)\n"
           "  130  interrupted by Ctrl+C; the port is closed\n"
           "  128+N  ended by signal N the same clean way: 129 SIGHUP, 131 SIGQUIT,\n"
           "       141 SIGPIPE (output closed), 143 SIGTERM\n"
           "With several ports, or with upload --wait, the highest of the boxes' statuses.\n";
}

} // namespace qx40::cli

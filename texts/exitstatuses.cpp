// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/exitstatuses.h"

namespace qx40 {

namespace {

// One line of the help: a status and its meaning. A meaning's own line breaks are followed by
// seven spaces, so its second line starts under the first, past the two-space indent, the
// four-wide status field and its space.
struct StatusRow
{
    int status; // kBySignal: the row for 128 + N
    const char *meaning;
};

// No real status is negative, so -1 can mark the signal row, which stands for a range of statuses
// and is printed as "128+N".
constexpr int kBySignal = -1;

// Every status a script may see, in the order the help lists them.
constexpr StatusRow kStatuses[] = {
    {kSuccess, "success; for diff, the configurations are the same"},
    {kDifferent, "diff: the configurations differ"},
    {kUsageError, "usage error (unknown subcommand or option, missing or bad argument)"},
    {kFileUnreadable, "a file cannot be read (missing, not a file, no permission)"},
    {kNotAConfiguration,
     "not a QX-40 configuration file (for JSON: not JSON, or no configuration);\n"
     "       for upload --sha256, not the pinned file"},
    {kReadFailure, "read failure: the configuration file is damaged, or a JSON holds what\n"
                   "       the editor would not make"},
    {kWriteFailure, "a file (check --upgrade, convert) or the standard output cannot be written"},
    {kPortNotAvailable, "port not available: held by another program, or no permission"},
    {kNoSync, "no sync: the box did not answer the start of the upload"},
    {kUnacknowledged, "a byte of the upload went unacknowledged"},
    {kPortError, "any other port error (no device behind the COM number, lost line...)"},
    {kInterrupted, "interrupted by Ctrl+C; the port is closed"},
    {kBySignal, "ended by signal N the same clean way: 129 SIGHUP, 131 SIGQUIT,\n"
                "       141 SIGPIPE (output closed), 143 SIGTERM"},
};

} // namespace

QString exitStatusHelp()
{
    QString help = QStringLiteral("Exit status:\n");
    // Each status is left-aligned in a field four wide: 0 gives "  0    success..." and 130 gives
    // "  130  interrupted...". "128+N" is five characters, so it overflows the field and is
    // printed unpadded.
    for (const StatusRow &row : kStatuses)
        help += QStringLiteral("  %1 %2\n")
                    .arg(row.status == kBySignal ? QStringLiteral("128+N")
                                                 : QString::number(row.status),
                         -4)
                    .arg(QLatin1String(row.meaning));
    return help + QStringLiteral("With several ports, or with upload --wait, the highest of the "
                                 "boxes' statuses.\n");
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/exitstatuses.h"

namespace qx40 {

namespace {

struct StatusRow
{
    const char *status;
    const char *meaning;
};

// Every status a script may see, in the order the help lists them.
constexpr StatusRow kStatuses[] = {
    {"0", "success"},
    {"2", "usage error (unknown subcommand or option, missing or bad argument)"},
    {"3", "a file cannot be read (missing, not a file, no permission)"},
    {"4", "not a QX-40 configuration file"},
    {"5", "read failure: the configuration file is damaged"},
    {"6", "a file (check --upgrade) or the standard output cannot be written"},
    {"7", "port not available: held by another program, or no permission"},
    {"8", "no sync: the box did not answer the start of the upload"},
    {"9", "a byte of the upload went unacknowledged"},
    {"10", "any other port error (no device behind the COM number, lost line...)"},
    {"130", "interrupted by Ctrl+C; the port is closed"},
    {"128+N", "ended by signal N the same clean way: 129 SIGHUP, 131 SIGQUIT,\n"
              "       141 SIGPIPE (output closed), 143 SIGTERM"},
};

} // namespace

QString exitStatusHelp()
{
    QString help = QStringLiteral("Exit status:\n");
    for (const StatusRow &row : kStatuses)
        help += QStringLiteral("  %1 %2\n")
                    .arg(QLatin1String(row.status), -4)
                    .arg(QLatin1String(row.meaning));
    return help + QStringLiteral("With several ports, or with upload --wait, the highest of the "
                                 "boxes' statuses.\n");
}

} // namespace qx40

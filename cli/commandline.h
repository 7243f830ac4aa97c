// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace qx40::cli {

// Parses one subcommand's arguments (the first names the program and subcommand). Returns the
// status to leave with when there is nothing more to do: after --help or --version, or on a
// usage error, which is reported on stderr.
std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments,
                                  int minPositional, int maxPositional);

// Reports a usage error with the pointer to --help; returns kUsageError.
int usageError(const QString &message, const QString &subcommand);

// "qx40-cli 1.2" and the copyright and licence, for --version and -V wherever they are given.
QString versionLine();

// A whole number from min to max.
std::optional<int> parseNumber(const QString &text, int min, int max);

} // namespace qx40::cli

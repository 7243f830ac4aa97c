// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace qx40::cli {

// Each takes the whole command line (program, subcommand, then its arguments) and returns the
// exit status. upload and send run the application's event loop.
int runPorts(const QStringList &arguments);
int runShow(const QStringList &arguments);
int runCheck(const QStringList &arguments);
int runUpload(const QStringList &arguments);
int runSend(const QStringList &arguments);
int runConvert(const QStringList &arguments);
int runDiff(const QStringList &arguments);
int runReport(const QStringList &arguments);

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace qx40::cli {

// Lines for the user in the terminal's encoding; flushed at once so that progress, prompts
// and messages interleave as they happen.
void printOut(const QString &text);
void printErr(const QString &text);
// Bytes exactly as given, such as the Latin-1 summary text.
void writeOut(const QByteArray &bytes);

// The status to leave with once everything is written: output that never arrived (a full
// disk, a closed pipe) is reported on stderr and turns a success into kWriteFailure.
int finishOutput(int status);

// A name as a terminal can show it: a control character (a line end, an escape that would
// colour the screen) written as \n, \t, \r or \xHH, and a C1 control as \u0080 to \u009f, so
// that a name stays on its line and changes nothing on the screen. JSON escapes its own.
QString escapedControls(const QString &text);

bool stdinIsTerminal();
// Progress may be drawn in place on standard error: a terminal that is not TERM=dumb. Otherwise
// no control sequence is written.
bool progressDrawnInPlace();
// The width of the terminal on standard error, read anew each time (it may be resized); 80 when
// it cannot be told.
int terminalColumns();

} // namespace qx40::cli

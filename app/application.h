// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// Why the program cannot open a window here, or an empty text. Checked before the toolkit
// starts: finding no display, the toolkit ends the process with an abort.
QString missingDisplayReason();

// A display that is named but cannot be opened is found only while the toolkit starts, which
// then aborts. Between these two calls such a failure ends the program with a clear message on
// the terminal and status 1 instead.
void catchDisplayFailure();
void displayOpened();

// Names the program, its maker and its version to the desktop, and gives every window the
// program's icon.
void setUpApplication();

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40::cli {

// How many columns a terminal gives a character: 0 for combining marks and controls, 2 for the
// wide and full-width characters of East Asian scripts and most emoji, 1 otherwise.
int columnsOf(char32_t character);
// The columns text takes on a terminal.
int screenColumns(const QString &text);
// The longest start of text that takes at most columns columns; never splits a character.
QString leftColumns(const QString &text, int columns);

} // namespace qx40::cli

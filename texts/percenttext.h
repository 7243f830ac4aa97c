// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// progressCount / progressTotal * 100 rounded to two decimals, ties to even, shortest form:
// "0", "2.78", "50", "100". The decimal separator is always a point, whatever the locale.
QString percentText(int progressCount, int progressTotal);

} // namespace qx40

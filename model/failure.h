// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// How every library reports what went wrong: the failure's number (0 where it has none of its
// own) and the description the user reads.
struct Failure
{
    int number = 0;
    QString description;
};

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"

namespace qx40 {

// Bytes acknowledged by a complete upload: the items' lengths plus 36.
int progressTotalFor(const Configuration &configuration);

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace qx40 {

// What --version prints, worded as GNU programs word it: the program and its version, then the
// copyright and the licence. The manual pages take their COPYRIGHT section from it.
QString versionText(const QString &program);

} // namespace qx40

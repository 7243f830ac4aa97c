// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

namespace qx40 {

// The three 16 x 16 toolbar icons, drawn in code.
QIcon newFileIcon();
QIcon openFileIcon();
QIcon saveFileIcon();

} // namespace qx40

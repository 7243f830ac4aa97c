// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

namespace qx40 {

// The key-down rule's code for a pressed key: the control keys it names (Backspace, Enter,
// the navigation keys 33 to 47), letters and digits by their upper-case character code, and
// 255 for any other key, which the rule lets pass.
int virtualKeyFor(const QKeyEvent &event);

} // namespace qx40

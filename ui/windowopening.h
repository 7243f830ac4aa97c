// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

class QWidget;

namespace qx40 {

enum class Placement {
    Centred,
    // Where the window system puts a new window.
    ByWindowSystem,
};

// What every window does as it opens; call it from the window's showEvent. The first time, the
// window is placed inside the available area of its screen, a sizable one shrunk to fit it;
// a fixed one larger than the area keeps its title bar in reach at the area's top left. Each
// time, the control that has the focus shows it at once.
void prepareToOpen(QWidget *window, Placement placement);

// Around the client area. A window the window system has not framed yet is taken to get a
// title bar of the style's height.
QMargins expectedFrameMargins(const QWidget *window);

} // namespace qx40

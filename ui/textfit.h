// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace qx40 {

// One text a control shows against the room its layout gives it: widths in pixels, or for a
// label that wraps, the height its wrapped text needs against the label's height.
struct TextFit
{
    QString control;
    QString text;
    int needed = 0;
    int room = 0;
    bool wrapped = false;

    bool fits() const { return needed <= room; }
};

// Every caption, list entry and button text of the window's labels, lists, buttons and text
// boxes, measured in the control's own face against the control's place in the layout (not
// a width a caption was widened to).
QList<TextFit> textFits(const QWidget *window);

} // namespace qx40

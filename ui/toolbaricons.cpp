// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace qx40 {

namespace {
// The side of each icon in pixels. Coordinates in the drawings run from 0 to 15.
constexpr int kIconSize = 16;

QIcon drawIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing is off so that the one-pixel lines land on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    return QIcon(pixmap);
}
} // namespace

QIcon newFileIcon()
{
    return drawIcon([](QPainter &p) {
        // A sheet with a folded corner.
        QPainterPath sheet;
        // The outline runs clockwise from the top left. The cut from (10, 1) to (13, 4) is the
        // folded corner.
        sheet.moveTo(3, 1);
        sheet.lineTo(10, 1);
        sheet.lineTo(13, 4);
        sheet.lineTo(13, 14);
        sheet.lineTo(3, 14);
        sheet.closeSubpath();
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        // The two lines of the fold.
        p.drawLine(10, 1, 10, 4);
        p.drawLine(10, 4, 13, 4);
    });
}

QIcon openFileIcon()
{
    return drawIcon([](QPainter &p) {
        // An open folder.
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 190, 80));
        // With a one-pixel pen, drawRect covers one pixel more than its width and height. This
        // back of the folder therefore spans x 1 to 12 and y 4 to 13.
        p.drawRect(1, 4, 11, 9);
        p.drawRect(1, 2, 5, 2);
        p.setBrush(QColor(250, 220, 120));
        // The front flap, in a lighter colour, is drawn over the back and leans out to x 15.
        QPolygon flap{{3, 7}, {15, 7}, {12, 13}, {1, 13}};
        p.drawPolygon(flap);
    });
}

QIcon saveFileIcon()
{
    return drawIcon([](QPainter &p) {
        // A diskette with its label and shutter.
        p.setPen(Qt::black);
        p.setBrush(QColor(40, 70, 140));
        // The body spans x 1 to 14. The white label sits at the top and the grey shutter at the
        // bottom, down to y 14.
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(4, 9, 7, 5);
    });
}

} // namespace qx40

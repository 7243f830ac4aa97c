// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace qx40 {

// Face sizes in points: lists, buttons and entries; labels.
inline constexpr qreal kControlPoints = 8.25;
inline constexpr qreal kLabelPoints = 9.75;

// Layout figures are pixels at 96 dots per inch; these scale them to the screen's logical DPI.
double layoutScale(const QWidget *widget);
int scaled(const QWidget *widget, int pixels);
QRect scaledRect(const QWidget *widget, const QRect &rect);
void place(QWidget *control, int left, int top, int width, int height);
void placeAt(QWidget *control, const QRect &at96Dpi);
// Where the layout put the control, scaled, even after a caption has widened it.
QRect layoutRect(const QWidget *control);
inline constexpr char kLayoutRectProperty[] = "qx40LayoutRect";

// The windows' face (windowFaceFamily()) at the given size.
QFont uiFont(qreal points, bool bold = false, bool italic = false);

// A substitute face can be wider than the one the layout was drawn for: a label keeps its
// place but widens rather than cutting its caption off.
void fitCaption(QLabel *label);

} // namespace qx40

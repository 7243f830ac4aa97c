// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/layout.h"

#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace qx40 {

// The windows' face, bold.
QFont windowFont(qreal points);

// A fixed border without minimise and maximise boxes, the client size given in pixels at 96 dpi,
// and a quiet gradient behind the controls.
void setUpFixedWindow(QWidget *window, const QString &caption, QSize clientAt96Dpi);

// Names a control, gives it the bold face of the given size and places it by its figures in
// pixels at 96 dpi (left, top, width, height), scaled to the window's logical dpi.
void setUpControl(QWidget *control, const char *name, qreal points, const QRect &at96Dpi,
                  const QString &accessibleName = QString());

// White list or button faces.
void makeWhite(QWidget *control);

// Fills the control's background role with one of the layout's own colours, which are light on
// every desktop, and draws its text role in black: the palette's ink turns light on a dark one.
void setLayoutColour(QWidget *control, QPalette::ColorRole background, const QBrush &brush,
                     QPalette::ColorRole text);

} // namespace qx40

#pragma once

#include <QFont>
#include <QSize>

class QWidget;

namespace qx40 {

// Sizes of the small windows' faces, in points.
inline constexpr qreal kControlPoints = 8.25;
inline constexpr qreal kLabelPoints = 9.75;

// "MS Sans Serif" where installed, else the plain sans-serif face; bold.
QFont windowFont(qreal points);

// A fixed border without minimise and maximise boxes, the client size given in pixels at 96 dpi,
// centred on the screen, and a quiet gradient behind the controls.
void setUpFixedWindow(QWidget *window, const QString &caption, QSize clientAt96Dpi);

// Places a control by its figures in pixels at 96 dpi, scaled to the window's logical dpi.
void placeAt96Dpi(QWidget *control, int left, int top, int width, int height);

// White list or button faces.
void makeWhite(QWidget *control);

} // namespace qx40

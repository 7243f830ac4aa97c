// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowlook.h"

#include "ui/layout.h"

#include <QLabel>
#include <QLinearGradient>
#include <QWidget>

namespace qx40 {

QFont windowFont(qreal points)
{
    return uiFont(points, true);
}

void setUpFixedWindow(QWidget *window, const QString &caption, QSize clientAt96Dpi)
{
    // CustomizeWindowHint drops the default decorations, so the title bar shows only the title and
    // the close box; with the fixed size below, the window cannot be resized.
    window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(caption);
    // Each side is scaled from its 96 dpi figure, and the equal minimum and maximum sizes mark the
    // window as fixed, which is what placeInside tests before it would shrink a window.
    window->setFixedSize(scaled(window, clientAt96Dpi.width()),
                         scaled(window, clientAt96Dpi.height()));

    QLinearGradient gradient(0, 0, 0, 1);
    // ObjectMode stretches the 0-to-1 span over the widget's own rectangle, so the gradient runs
    // from its top edge to its bottom edge at any window size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(236, 241, 247));
    gradient.setColorAt(1, QColor(196, 210, 228));
    setLayoutColour(window, QPalette::Window, gradient, QPalette::WindowText);
    window->setAutoFillBackground(true);
}

void setUpControl(QWidget *control, const char *name, qreal points, const QRect &at96Dpi,
                  const QString &accessibleName)
{
    control->setObjectName(QLatin1String(name));
    if (!accessibleName.isEmpty())
        control->setAccessibleName(accessibleName);
    control->setFont(windowFont(points));
    placeAt(control, at96Dpi);
    // Only labels that do not wrap are fitted to their caption; a wrapping label keeps its placed
    // rectangle.
    if (auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
        fitCaption(label);
}

void makeWhite(QWidget *control)
{
    setLayoutColour(control, QPalette::Button, Qt::white, QPalette::ButtonText);
    // A list's caption is drawn in the text role.
    setLayoutColour(control, QPalette::Base, Qt::white, QPalette::Text);
}

void setLayoutColour(QWidget *control, QPalette::ColorRole background, const QBrush &brush,
                     QPalette::ColorRole text)
{
    QPalette palette = control->palette();
    palette.setBrush(background, brush);
    palette.setColor(text, Qt::black);
    control->setPalette(palette);
}

} // namespace qx40

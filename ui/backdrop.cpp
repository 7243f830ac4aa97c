// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/backdrop.h"

#include "ui/layout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace qx40 {

// The grey base colour applies until setBaseColour replaces it, and the picture and frame
// rectangles start empty, so the first paint spreads the gradient over the whole widget and draws
// no frame.
Backdrop::Backdrop(QWidget *parent) : QWidget(parent), m_baseColour(224, 224, 224) {}

// Each setter calls update(), so the change is shown at the next repaint.
void Backdrop::setBaseColour(const QColor &colour)
{
    m_baseColour = colour;
    update();
}

void Backdrop::setPictureRect(const QRect &rect)
{
    m_pictureRect = rect;
    update();
}

void Backdrop::setFrame(const QRect &rect)
{
    m_frame = rect;
    update();
}

void Backdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_baseColour);

    // A non-empty picture rectangle is in 96 dpi pixels and goes through scaledRect, while rect()
    // is already in device pixels.
    const QRect picture = m_pictureRect.isEmpty() ? rect() : scaledRect(this, m_pictureRect);
    QLinearGradient gradient(picture.topLeft(), picture.bottomRight());
    // The gradient runs diagonally from about 8% lighter to about 8% darker; the default grey at
    // 224 gives about 242 at the top left and about 207 at the bottom right.
    gradient.setColorAt(0.0, m_baseColour.lighter(108));
    gradient.setColorAt(1.0, m_baseColour.darker(108));
    painter.fillRect(picture, gradient);

    if (!m_frame.isEmpty()) {
        // Four lines through the corners themselves: drawRect would reach one pixel past the
        // right and bottom edges.
        const QPoint topLeft(scaled(this, m_frame.left()), scaled(this, m_frame.top()));
        // QRect::right() and bottom() are the last pixels inside the rectangle, so the lines fall
        // on its own edge pixels.
        const QPoint bottomRight(scaled(this, m_frame.right()), scaled(this, m_frame.bottom()));
        const QPoint topRight(bottomRight.x(), topLeft.y());
        const QPoint bottomLeft(topLeft.x(), bottomRight.y());
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(QPolygon{topLeft, topRight, bottomRight, bottomLeft, topLeft});
    }
}

Backdrop *setUpSizableWindow(QWidget *window, const char *objectName, const QString &title,
                             const QSize &clientSize)
{
    window->setObjectName(QLatin1String(objectName));
    window->setWindowTitle(title);
    window->setAccessibleName(title);
    // The zero-margin layout keeps the backdrop stretched over the whole window through every
    // resize.
    auto *backdrop = new Backdrop(window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    window->resize(scaled(window, clientSize.width()), scaled(window, clientSize.height()));
    return backdrop;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace qx40 {

// A window's decorative background: a flat colour with a quiet gradient picture over part or
// all of it, and optionally a rectangle of lines drawn on the picture. Rectangles are in
// pixels at 96 dots per inch.
class Backdrop : public QWidget
{
    Q_OBJECT

public:
    explicit Backdrop(QWidget *parent = nullptr);

    void setBaseColour(const QColor &colour);
    // An empty rectangle stretches the picture over the whole widget.
    void setPictureRect(const QRect &rect);
    void setFrame(const QRect &rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_baseColour;
    QRect m_pictureRect;
    QRect m_frame;
};

// Names a sizable window, fills it with a backdrop stretched over the whole of it and gives it
// its client size in pixels at 96 dots per inch; the controls go on the backdrop returned.
Backdrop *setUpSizableWindow(QWidget *window, const char *objectName, const QString &title,
                             const QSize &clientSize);

} // namespace qx40

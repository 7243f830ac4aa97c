// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/layout.h"

#include "ui/windowface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace qx40 {

namespace {
constexpr double kDesignDpi = 96.0;
} // namespace

double layoutScale(const QWidget *widget)
{
    return widget->logicalDpiX() / kDesignDpi;
}

int scaled(const QWidget *widget, int pixels)
{
    return qRound(pixels * layoutScale(widget));
}

QRect scaledRect(const QWidget *widget, const QRect &rect)
{
    return {scaled(widget, rect.left()), scaled(widget, rect.top()), scaled(widget, rect.width()),
            scaled(widget, rect.height())};
}

void place(QWidget *control, int left, int top, int width, int height)
{
    placeAt(control, QRect(left, top, width, height));
}

void placeAt(QWidget *control, const QRect &at96Dpi)
{
    const QRect rect = scaledRect(control, at96Dpi);
    control->setProperty(kLayoutRectProperty, rect);
    control->setGeometry(rect);
}

QRect layoutRect(const QWidget *control)
{
    const QVariant rect = control->property(kLayoutRectProperty);
    return rect.isValid() ? rect.toRect() : control->geometry();
}

QFont uiFont(qreal points, bool bold, bool italic)
{
    const QString family = windowFaceFamily();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // The layout's bold is as wide as the regular and a pixel more per letter, as Windows draws
    // a bold made from the regular glyphs. Where the bold is made so it is no wider than the
    // regular, a pixel goes between the letters; a face with a bold of its own (Tahoma on
    // Windows is about two pixels wider per letter) has its letters set closer to match.
    if (bold) {
        static const QString sample =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");
        QFont regular = font;
        regular.setBold(false);
        const int wanted = QFontMetrics(regular).horizontalAdvance(sample) + int(sample.size());
        const int drawn = QFontMetrics(font).horizontalAdvance(sample);
        // Whole pixels: Windows places the letters of a hinted face on whole pixels.
        const int spacing = qRound(qreal(wanted - drawn) / qreal(sample.size()));
        if (spacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    return font;
}

void fitCaption(QLabel *label)
{
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
}

} // namespace qx40

#include "ui/layout.h"

#include "ui/windowface.h"

#include <QFontDatabase>
#include <QFontInfo>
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
    // A bold made from the regular glyphs is no wider than the regular; a pixel between the
    // letters gives it a bold face's widths, as Windows does for a face without a bold.
    if (bold && !QFontDatabase::styles(QFontInfo(font).family()).contains(QLatin1String("Bold")))
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

void fitCaption(QLabel *label)
{
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
}

} // namespace qx40

#include "ui/layout.h"

#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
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
    control->setGeometry(scaledRect(control, QRect(left, top, width, height)));
}

QFont uiFont(qreal points, bool bold, bool italic)
{
    static const QString family =
        QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
            ? QStringLiteral("MS Sans Serif")
            : QStringLiteral("Sans Serif");
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void fitCaption(QLabel *label)
{
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace qx40

#include "ui/windowlook.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace qx40 {

namespace {

constexpr qreal kDesignDpi = 96.0;

int scaled(const QWidget *widget, int pixels)
{
    return qRound(pixels * widget->logicalDpiX() / kDesignDpi);
}

} // namespace

QFont windowFont(qreal points)
{
    static const QString kFamily = QStringLiteral("MS Sans Serif");
    QFont font;
    if (QFontDatabase::families().contains(kFamily))
        font.setFamily(kFamily);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setUpFixedWindow(QWidget *window, const QString &caption, QSize clientAt96Dpi)
{
    window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(caption);
    window->setFixedSize(scaled(window, clientAt96Dpi.width()),
                         scaled(window, clientAt96Dpi.height()));

    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(236, 241, 247));
    gradient.setColorAt(1, QColor(196, 210, 228));
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, gradient);
    window->setPalette(palette);
    window->setAutoFillBackground(true);

    if (const QScreen *screen = window->screen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void setUpControl(QWidget *control, const char *name, qreal points, const QRect &at96Dpi,
                  const QString &accessibleName)
{
    control->setObjectName(QLatin1String(name));
    if (!accessibleName.isEmpty())
        control->setAccessibleName(accessibleName);
    control->setFont(windowFont(points));
    control->setGeometry(scaled(control, at96Dpi.x()), scaled(control, at96Dpi.y()),
                         scaled(control, at96Dpi.width()), scaled(control, at96Dpi.height()));
}

void makeWhite(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    control->setPalette(palette);
}

} // namespace qx40

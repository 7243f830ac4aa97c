// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowopening.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace qx40 {

namespace {

constexpr char kPlacedProperty[] = "qx40Placed";

} // namespace

QMargins expectedFrameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                     frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint))
        margins.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return margins;
}

namespace {

int clamped(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

void placeInside(QWidget *window, Placement placement)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = expectedFrameMargins(window);
    if (window->minimumSize() != window->maximumSize()) {
        const QSize fitting = window->size().boundedTo(area.size().shrunkBy(margins));
        if (fitting != window->size())
            window->resize(fitting.expandedTo(window->minimumSize()));
    }
    QRect frame(window->pos(), window->size().grownBy(margins));
    if (placement == Placement::Centred)
        frame.moveCenter(area.center());
    else if (area.contains(frame))
        return;
    window->move(clamped(frame.left(), frame.width(), area.left(), area.width()),
                 clamped(frame.top(), frame.height(), area.top(), area.height()));
}

// A window manager may take the position given before it framed the window for the client
// area's, which puts the title bar above the screen. Once the window is drawn, its frame is
// known: a frame that leaves the area is brought back inside.
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::WindowActivate:
            if (isFramed(window)) {
                bringInside(window);
                deleteLater();
            }
            break;
        case QEvent::Hide:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool isFramed(const QWidget *window)
    {
        const QRect frame = window->frameGeometry();
        return frame.isValid() && frame != window->geometry() && frame.contains(window->geometry());
    }

    static void bringInside(QWidget *window)
    {
        const QScreen *screen = window->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (area.contains(frame))
            return;
        window->move(clamped(frame.left(), frame.width(), area.left(), area.width()),
                     clamped(frame.top(), frame.height(), area.top(), area.height()));
    }
};

} // namespace

void prepareToOpen(QWidget *window, Placement placement)
{
    if (!window->property(kPlacedProperty).toBool()) {
        placeInside(window, placement);
        new FrameKeeper(window);
        window->setProperty(kPlacedProperty, true);
    }
    // Styles draw the focus frame only once a key has moved the focus; a keyboard user must see
    // where it is before the first key.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace qx40

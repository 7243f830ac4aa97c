// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scrollingcontent.h"

#include "ui/windowopening.h"

#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>

namespace qx40 {

ScrollingContent::ScrollingContent(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScrollingContent"));
    setFrameShape(QFrame::NoFrame);
    // The controls inside keep the tab order; the area itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    // Not resizable: the content keeps its fixed size, and the area scrolls over it.
    setWidgetResizable(false);
    setWidget(content);
}

QSize ScrollingContent::sizeHint() const
{
    // The content's whole size, so that the window's size hint in fitToWorkArea is its unscrolled
    // size.
    return widget() ? widget()->size() : QScrollArea::sizeHint();
}

void ScrollingContent::keepInView(QWidget *control)
{
    // m_inView is a QPointer, so it turns null if the control is destroyed, and resizeEvent then
    // skips it.
    m_inView = control;
    ensureWidgetVisible(control);
}

void ScrollingContent::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Each resize scrolls the control back into view.
    if (m_inView)
        ensureWidgetVisible(m_inView);
}

void fitToWorkArea(QMainWindow *window, QWidget *inView)
{
    auto *scrolling = qobject_cast<ScrollingContent *>(window->centralWidget());
    const QSize whole = window->sizeHint();
    const QScreen *screen = window->screen();
    // When there is no screen, room equals whole, so the window is treated as fitting.
    const QSize room =
        screen ? screen->availableGeometry().size().shrunkBy(expectedFrameMargins(window)) : whole;
    // When the window fits, any earlier scroll area is unwrapped and the content goes back to
    // being the central widget.
    if (whole.height() <= room.height() && whole.width() <= room.width()) {
        if (scrolling)
            window->setCentralWidget(scrolling->takeWidget());
        window->setFixedSize(whole);
        return;
    }
    if (!scrolling) {
        scrolling = new ScrollingContent(window->takeCentralWidget());
        window->setCentralWidget(scrolling);
    }
    QSize fitting = whole;
    // The vertical bar takes width. For example, whole 400×900 in a room of 1000×700 gives a
    // fitting of 400 plus the bar's width, which is still under 1000, so the horizontal bar stays
    // off.
    if (whole.height() > room.height())
        fitting.rwidth() += scrolling->verticalScrollBar()->sizeHint().width();
    // A window that is only too tall scrolls up and down alone.
    scrolling->setHorizontalScrollBarPolicy(
        fitting.width() <= room.width() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Never larger than room. The area scrolls whatever is cut off.
    window->setFixedSize(fitting.boundedTo(room));
    scrolling->keepInView(inView);
}

} // namespace qx40

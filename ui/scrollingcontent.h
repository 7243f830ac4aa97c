// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QScrollArea>

class QMainWindow;

namespace qx40 {

// Fixes a main window of a fixed layout at its own size where its frame fits the work area of
// its screen. Where it does not (a laptop at 150 % and more), its content moves into a scroll
// area, the window is shrunk to the area, and the content is scrolled so that inView shows.
void fitToWorkArea(QMainWindow *window, QWidget *inView);

// A content of a fixed size in a frameless scroll area that asks for the content's whole size
// and keeps one control in view as it is resized.
class ScrollingContent : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollingContent(QWidget *content, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void keepInView(QWidget *control);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_inView;
};

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

// The contrast of two colours as the accessibility guidelines define it, from 1 to 21.
double contrastRatio(const QColor &one, const QColor &other);

// One text of a window as its pixels show it.
struct DrawnText
{
    QString control;
    // The text's own colour, and the colour behind it that is nearest to it.
    QColor ink;
    QColor behind;
    // 1 when no text could be told from what lies behind it.
    double contrast = 1.0;
    // What lies behind the text's middle.
    QColor middle;
};

// The control's text, drawn on the shown window.
DrawnText drawnText(QWidget *window, QWidget *control);

// Every text the shown window draws: captions, buttons, lists, entries, text areas and menu
// titles. A control is drawn twice, once with its text roles transparent: the pixels that differ
// are its text's. An empty caption or entry is given a sample text meanwhile; a caption drawn
// transparent on purpose is left out.
QList<DrawnText> drawnTexts(QWidget *window);

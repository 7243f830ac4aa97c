// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qx40 {

// A face for the windows: its family, and the files to load it from where it is not installed.
struct WindowFace
{
    QString family;
    QStringList files;
};

// In order of preference: the face the layout was drawn for, then a substitute whose widths
// match it, installed or loaded from the fonts of the fonts-wine package.
QList<WindowFace> windowFaceCandidates();

// Makes the face usable; false when it is neither installed nor loadable from its files, or
// cannot be drawn at every size.
bool loadWindowFace(const WindowFace &face);

// The family of the windows' texts: the first candidate that loads, else the plain sans-serif
// face, whose wider captions the labels then widen to show.
QString windowFaceFamily();

// Makes family the windows' face for the windows built from now on, for measuring faces; an
// empty family chooses again.
void setWindowFaceFamily(const QString &family);

} // namespace qx40

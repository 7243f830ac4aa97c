// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

namespace qx40 {

// A caption that changes while the window is open. Each control also carries an accessible
// name; it follows the caption, so that a screen reader hears what the window shows.
inline void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

inline void setCaption(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    button->setAccessibleName(text);
}

} // namespace qx40

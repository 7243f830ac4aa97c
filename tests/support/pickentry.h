// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/windowhelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// Picks an entry as a user does with the keyboard: opens the list, moves down to the entry and
// presses Return. The entries passed on the way are only highlighted.
inline void pickEntry(QComboBox *combo, int index)
{
    QVERIFY2(index >= combo->currentIndex() && index < combo->count(), "no such entry below");
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    for (int i = combo->currentIndex(); i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), index);
    QTest::keyClick(view, Qt::Key_Return);
}

inline void pickEntry(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable("no entry " + text));
    pickEntry(combo, index);
}

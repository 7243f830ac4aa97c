// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

// Runs the deletions that closing windows left pending.
inline void deletePendingWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window's control, found by its object name as checks from outside the program find it.
template <typename Control> Control *controlNamed(const QObject *window, const char *objectName)
{
    auto *control = window->findChild<Control *>(QLatin1String(objectName));
    if (!control)
        qFatal("%s has no control %s", qPrintable(window->objectName()), objectName);
    return control;
}

// Closes a help window left open, which outlives the main window that opened it, and runs the
// deletions.
inline void closeLeftOverHelp()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("Help_form"))
            window->close();
    }
    deletePendingWindows();
}

// The program's own windows on screen, by name, sorted.
inline QStringList visibleWindows()
{
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names << window->objectName();
    }
    names.sort();
    return names;
}

// Every window the program still has, shown or not, apart from those waiting for deletion.
inline QStringList remainingWindows()
{
    deletePendingWindows();
    QStringList names;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            names << window->objectName();
    }
    names.sort();
    return names;
}

// The entries of a list, in order.
inline QStringList entries(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

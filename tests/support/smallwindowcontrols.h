// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "support/windowhelpers.h"
#include "ui/chooserlist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The controls of the port window and the choosers, found by the object names that checks
// from outside the program use.

inline QLabel *portPrompt(const QWidget *portWindow)
{
    return controlNamed<QLabel>(portWindow, "Label1");
}
inline QComboBox *portList(const QWidget *portWindow)
{
    return controlNamed<QComboBox>(portWindow, "CommPortList");
}
inline QLabel *portStatus(const QWidget *portWindow)
{
    return controlNamed<QLabel>(portWindow, "PortStatus");
}

inline QComboBox *configurationList(const QWidget *chooser)
{
    return controlNamed<QComboBox>(chooser, "PatternSelector");
}
inline QPushButton *cancelButton(const QWidget *chooser)
{
    return controlNamed<QPushButton>(chooser, "CancelButton");
}
inline qx40::ChooserNote *unlistedNote(const QWidget *chooser)
{
    return controlNamed<qx40::ChooserNote>(chooser, "UnlistedNote");
}
inline QLineEdit *newNameEntry(const QWidget *saveChooser)
{
    return controlNamed<QLineEdit>(saveChooser, "ModelToSave");
}
inline QPushButton *saveButton(const QWidget *saveChooser)
{
    return controlNamed<QPushButton>(saveChooser, "SaveNew");
}

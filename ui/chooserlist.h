// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QSize>
#include <QStringList>

class QComboBox;
class QWidget;

namespace qx40 {

// The line below a chooser's controls that tells how many configuration files its list leaves
// out and why: their names are not valid UTF-8 (config/library.h). Hidden while there are none,
// with the window at its layout's size; shown, it takes the room its text needs below the
// layout's controls and the window grows by that much. The list's accessible description says
// the same, so that a screen reader hears it with the list, which has the focus.
class ChooserNote : public QLabel
{
    Q_OBJECT

public:
    // window's client size in the layout, at 96 dpi; list is the chooser's list.
    ChooserNote(QWidget *window, QComboBox *list, QSize clientAt96Dpi);

    // The number of configuration files the list leaves out; 0 hides the note.
    void setCount(int count);

private:
    QComboBox *m_list;
    QSize m_client;
};

// Empties list, adds the fixed entries and then the configurations of the library folder, and
// selects position 0. A folder that cannot be created or read is reported in an OK box and the
// fixed entries stay. note tells of the files left out.
void fillChooserList(QWidget *window, QComboBox *list, ChooserNote *note,
                     const QStringList &fixedEntries);

} // namespace qx40

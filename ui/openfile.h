// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/smallwindow.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qx40 {

class ChooserNote;

// The open chooser: picks a stored configuration, or a new one, and brings up the main window.
class OpenFile : public SmallWindow
{
    Q_OBJECT

public:
    explicit OpenFile(MainWindowApi &main);

    // Refills the list from the library folder.
    void refillList();

private:
    void onConfigurationChosen();

    QLabel *m_prompt;
    QComboBox *m_configurationList;
    QPushButton *m_cancelButton;
    // Below the layout's controls, shown only when the list leaves files out.
    ChooserNote *m_unlistedNote;
};

} // namespace qx40

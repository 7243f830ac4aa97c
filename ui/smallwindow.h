// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/modelessdialog.h"

namespace qx40 {

class MainWindowApi;

// A modeless window beside the main window: the port window and the choosers. It is destroyed
// when closed, and closing it while the main window is hidden ends the program.
class SmallWindow : public ModelessDialog
{
    Q_OBJECT

public:
    // True from the moment the window is closed, although its deletion is still pending.
    bool isClosed() const { return m_closed; }

protected:
    explicit SmallWindow(MainWindowApi &main);

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    MainWindowApi &m_main;

private:
    // Closes the main window too when it is not shown: at start-up that ends the program.
    void closeMainWindowIfHidden();

    bool m_closed = false;
};

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/smallwindow.h"

#include "ui/mainwindowapi.h"
#include "ui/windowopening.h"

#include <QCloseEvent>

namespace qx40 {

SmallWindow::SmallWindow(MainWindowApi &main) : m_main(main)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void SmallWindow::closeMainWindowIfHidden()
{
    if (!m_main.isMainWindowShown())
        m_main.closeMainWindow();
}

void SmallWindow::showEvent(QShowEvent *event)
{
    prepareToOpen(this, Placement::Centred);
    ModelessDialog::showEvent(event);
}

void SmallWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The main window's shutdown closes this window again; act only once.
    if (m_closed)
        return;
    m_closed = true;
    closeMainWindowIfHidden();
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

namespace qx40 {

namespace {

// A closed window only waits for its deletion; it no longer counts.
template <typename Window> Window *notClosed(const QPointer<Window> &window)
{
    return window && !window->isClosed() ? window.data() : nullptr;
}

template <typename Window> Window &madeOnFirstUse(QPointer<Window> &window, MainWindowApi &main)
{
    if (!notClosed(window))
        window = new Window(main);
    return *window;
}

template <typename Window> Window &deletedOnClose(QPointer<Window> &window)
{
    if (!window) {
        window = new Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window;
}

} // namespace

Dialogs::Dialogs(MainWindowApi &main) : m_main(main) {}

Dialogs::~Dialogs()
{
    // Closing the main window leaves an open help window on screen; it deletes itself once
    // closed.
    if (m_help && m_help->isVisible())
        m_help.clear();
    delete m_help.data();
    delete m_summary.data();
    delete m_saveChooser.data();
    delete m_openChooser.data();
    delete m_portWindow.data();
}

CommPortNum &Dialogs::portWindow()
{
    if (!notClosed(m_portWindow)) {
        m_portWindow = new CommPortNum(m_main);
        // Once a port is chosen, the open chooser comes next.
        QObject::connect(m_portWindow, &CommPortNum::portChosen, m_portWindow,
                         [this] { openChooser().show(); });
    }
    return *m_portWindow;
}

OpenFile &Dialogs::openChooser()
{
    return madeOnFirstUse(m_openChooser, m_main);
}

SaveFile &Dialogs::saveChooser()
{
    return madeOnFirstUse(m_saveChooser, m_main);
}

ConfigurationView &Dialogs::summary()
{
    return deletedOnClose(m_summary);
}

HelpForm &Dialogs::help()
{
    return deletedOnClose(m_help);
}

CommPortNum *Dialogs::existingPortWindow() const
{
    return notClosed(m_portWindow);
}

OpenFile *Dialogs::existingOpenChooser() const
{
    return notClosed(m_openChooser);
}

SaveFile *Dialogs::existingSaveChooser() const
{
    return notClosed(m_saveChooser);
}

ConfigurationView *Dialogs::existingSummary() const
{
    return m_summary;
}

HelpForm *Dialogs::existingHelp() const
{
    return m_help;
}

} // namespace qx40

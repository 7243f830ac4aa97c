// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowregistry.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"

#include <QPointer>

namespace qx40::Windows {

namespace {

// QPointer clears itself when its window is destroyed, so each accessor sees null rather than a
// dangling pointer.
QPointer<CommPortNum> g_commPortNum;
QPointer<OpenFile> g_openFile;
QPointer<SaveFile> g_saveFile;
QPointer<ConfigurationView> g_configurationView;
QPointer<HelpForm> g_helpForm;

// A closed window only waits for its deletion; it no longer counts.
template <typename Window> Window *existing(const QPointer<Window> &window)
{
    return window && !window->isClosed() ? window.data() : nullptr;
}

template <typename Window> Window &instance(QPointer<Window> &window, MainWindowApi &main)
{
    // A window that was closed but not yet deleted is passed over: a fresh one is built, and the
    // pointer now follows the new one.
    if (!existing(window))
        window = new Window(main);
    return *window;
}

template <typename Window> Window &deletedOnClose(QPointer<Window> &window)
{
    // Only null is tested here; WA_DeleteOnClose makes closing destroy the window, which clears
    // the pointer so that a later call builds a new one.
    if (!window) {
        window = new Window;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window;
}

} // namespace

CommPortNum &commPortNum(MainWindowApi &main)
{
    return instance(g_commPortNum, main);
}
CommPortNum *existingCommPortNum()
{
    return existing(g_commPortNum);
}

OpenFile &openFile(MainWindowApi &main)
{
    return instance(g_openFile, main);
}
OpenFile *existingOpenFile()
{
    return existing(g_openFile);
}

SaveFile &saveFile(MainWindowApi &main)
{
    return instance(g_saveFile, main);
}
SaveFile *existingSaveFile()
{
    return existing(g_saveFile);
}

ConfigurationView &configurationView()
{
    return deletedOnClose(g_configurationView);
}
ConfigurationView *existingConfigurationView()
{
    // There is no isClosed test as for the other windows: these are deleted on close, so the
    // pointer alone tells whether one exists.
    return g_configurationView;
}

HelpForm &helpForm()
{
    return deletedOnClose(g_helpForm);
}
HelpForm *existingHelpForm()
{
    return g_helpForm;
}

} // namespace qx40::Windows

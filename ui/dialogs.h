// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>

namespace qx40 {

class CommPortNum;
class ConfigurationView;
class HelpForm;
class MainWindowApi;
class OpenFile;
class SaveFile;

// The windows beside the main window: the port window, the two choosers, the summary and the
// help. Each is made on first use and owned here, one instance at a time; closing one destroys
// it, and the next use makes it again. They go with their owner, except a help window still
// on screen, which stays until the user closes it.
class Dialogs
{
public:
    // main is what the port window and the choosers are handed.
    explicit Dialogs(MainWindowApi &main);
    ~Dialogs();
    Dialogs(const Dialogs &) = delete;
    Dialogs &operator=(const Dialogs &) = delete;

    CommPortNum &portWindow();
    OpenFile &openChooser();
    SaveFile &saveChooser();
    ConfigurationView &summary();
    HelpForm &help();

    // The window while it exists and has not been closed, or nullptr.
    CommPortNum *existingPortWindow() const;
    OpenFile *existingOpenChooser() const;
    SaveFile *existingSaveChooser() const;
    // The summary and the help until their deletion, which follows their closing.
    ConfigurationView *existingSummary() const;
    HelpForm *existingHelp() const;

private:
    MainWindowApi &m_main;
    QPointer<CommPortNum> m_portWindow;
    QPointer<OpenFile> m_openChooser;
    QPointer<SaveFile> m_saveChooser;
    QPointer<ConfigurationView> m_summary;
    QPointer<HelpForm> m_help;
};

} // namespace qx40

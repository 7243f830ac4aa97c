// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <optional>

class QAction;
class QToolBar;
class QWidget;

namespace qx40 {

class ConfigurationView;
class Dialogs;
class Document;
class MainWindowApi;

// The File commands New, Load, Save and Quit, the command that waits for the save chooser, and
// the order in which the other windows close with the main window.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    // The main window's controls that run the commands.
    struct Controls
    {
        QAction *newAction;
        QAction *loadAction;
        QAction *saveAction;
        QAction *quitAction;
        QToolBar *fileToolbar;
    };

    // main is what New and Quit renew or close; dialogs holds the choosers; window is the parent
    // of the prompts. A save asked for by New or Quit writes what the command holds in document.
    FileCommands(MainWindowApi &main, Document &document, Dialogs &dialogs,
                 const Controls &controls, QWidget *window);

    // Closing the summary may end the program; see onSummaryClosing.
    void watchSummary(ConfigurationView &summary);
    // Shutdown: forgets a waiting command and closes the other windows.
    void shutDown();

private slots:
    void newConfiguration();
    void chooseFileToLoad();
    void chooseFileToSave();
    void quit();
    void runToolbarCommand(QAction *button);
    void onSaveChooserGone(bool saved);
    // Closing the summary: a hidden open chooser goes too, and a hidden main window.
    void onSummaryClosing();

private:
    // New or Quit answered Yes waits for the save chooser; what it saves is the configuration
    // as it was at the answer, held in the document.
    enum class AfterSave { New, Quit };
    void askToSaveThen(AfterSave command);
    void forgetPending();
    void finishCommandLater(AfterSave command);
    void finishCommand(AfterSave command);

    const Controls m_ui;
    MainWindowApi &m_main;
    Document &m_document;
    Dialogs &m_dialogs;
    QWidget *m_window;
    std::optional<AfterSave> m_pending;
};

} // namespace qx40

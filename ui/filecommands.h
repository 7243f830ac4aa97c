#pragma once

#include "model/configuration.h"

#include <QObject>
#include <optional>

class QAction;
class QToolBar;

namespace qx40 {

class ConfigurationView;
class MainForm;

// The File commands New, Load, Save and Quit, the command that waits for the save chooser, and
// the order in which the other windows close with the main window.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAction *New;
        QAction *Load;
        QAction *Save;
        QAction *Quit;
        QToolBar *FileToolbar;
    };

    FileCommands(MainForm &main, const Controls &controls);

    // What a save writes: the configuration as it was when New or Quit was answered Yes, else
    // the one being edited.
    const Configuration &configurationToSave() const;
    // Closing the summary may end the program; see Configuration_Unload.
    void watchSummary(ConfigurationView &summary);
    // Shutdown: forgets a waiting command and closes the other windows.
    void Form_Unload();

private slots:
    void New_Click();
    void Load_Click();
    void Save_click();
    void Quit_Click();
    void FileToolbar_ButtonClick(QAction *button);
    void SaveFile_NoLongerShown(bool saved);
    // Closing the summary: a hidden open chooser goes too, and a hidden main window.
    void Configuration_Unload();

private:
    // New or Quit answered Yes waits for the save chooser; what it saves is the configuration
    // as it was at the answer.
    enum class AfterSave { New, Quit };
    struct PendingCommand
    {
        AfterSave command;
        Configuration configuration;
    };
    void askToSaveThen(AfterSave command);
    void finishCommandLater(AfterSave command);
    void finishCommand(AfterSave command);

    MainForm &m_main;
    std::optional<PendingCommand> m_pending;
};

} // namespace qx40

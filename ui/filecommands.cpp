#include "ui/filecommands.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/mainform.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/usermessages.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace qx40 {

FileCommands::FileCommands(MainForm &main, const Controls &controls) : QObject(&main), m_main(main)
{
    connect(controls.New, &QAction::triggered, this, &FileCommands::New_Click);
    connect(controls.Load, &QAction::triggered, this, &FileCommands::Load_Click);
    connect(controls.Save, &QAction::triggered, this, &FileCommands::Save_click);
    connect(controls.Quit, &QAction::triggered, this, &FileCommands::Quit_Click);
    connect(controls.FileToolbar, &QToolBar::actionTriggered, this,
            &FileCommands::FileToolbar_ButtonClick);
}

const Configuration &FileCommands::configurationToSave() const
{
    return m_pending ? m_pending->configuration : m_main.document().configuration();
}

void FileCommands::watchSummary(ConfigurationView &summary)
{
    connect(&summary, &ConfigurationView::closing, this, &FileCommands::Configuration_Unload,
            Qt::UniqueConnection);
}

void FileCommands::FileToolbar_ButtonClick(QAction *button)
{
    const QString key = button->data().toString();
    if (key == QLatin1String("NewFile"))
        New_Click();
    else if (key == QLatin1String("OpenFile"))
        Load_Click();
    else if (key == QLatin1String("SaveFile"))
        Save_click();
}

void FileCommands::New_Click()
{
    askToSaveThen(AfterSave::New);
}

void FileCommands::Load_Click()
{
    // A chooser created just now has filled its list already; a second fill would report a
    // folder that cannot be read twice.
    const bool existed = Windows::existingOpenFile();
    OpenFile &chooser = Windows::openFile(m_main);
    if (existed)
        chooser.getFileList();
    chooser.show();
    // A chooser left open behind the main window must not stay hidden from view.
    chooser.raise();
}

void FileCommands::Save_click()
{
    const bool existed = Windows::existingSaveFile();
    SaveFile &chooser = Windows::saveFile(m_main);
    connect(&chooser, &SaveFile::noLongerShown, this, &FileCommands::SaveFile_NoLongerShown,
            Qt::UniqueConnection);
    if (existed)
        chooser.getFileList();
    chooser.show();
    chooser.activateWindow();
}

void FileCommands::Quit_Click()
{
    askToSaveThen(AfterSave::Quit);
}

void FileCommands::askToSaveThen(AfterSave command)
{
    const SavePrompt prompt = command == AfterSave::New ? SavePrompt::New : SavePrompt::Quit;
    switch (askToSaveFirst(&m_main, prompt)) {
    case QMessageBox::Yes:
        // Edits made while the chooser is open must not reach the file that the answer meant.
        m_pending = PendingCommand{command, m_main.document().configuration()};
        Save_click();
        break;
    case QMessageBox::No:
        m_pending.reset();
        finishCommand(command);
        break;
    default:
        break;
    }
}

void FileCommands::SaveFile_NoLongerShown(bool saved)
{
    if (!m_pending)
        return;
    const AfterSave command = m_pending->command;
    m_pending.reset();
    // Leaving the chooser without saving stops the command: nothing unsaved is thrown away.
    if (!saved)
        return;
    // Not from inside the chooser's own hiding, which the command may close again.
    finishCommandLater(command);
}

void FileCommands::finishCommandLater(AfterSave command)
{
    QMetaObject::invokeMethod(
        this,
        [this, command] {
            if (!m_main.isVisible())
                return;
            // A box still open (an upload that ended meanwhile) would be destroyed twice if
            // the window under it closed now; go on once it has gone.
            if (QWidget *box = QApplication::activeModalWidget()) {
                connect(
                    box, &QObject::destroyed, this,
                    [this, command] { finishCommandLater(command); }, Qt::SingleShotConnection);
                return;
            }
            finishCommand(command);
        },
        Qt::QueuedConnection);
}

void FileCommands::finishCommand(AfterSave command)
{
    if (command == AfterSave::New)
        m_main.reloadMainForm();
    else
        m_main.close();
}

void FileCommands::Configuration_Unload()
{
    OpenFile *openFile = Windows::existingOpenFile();
    if (openFile && !openFile->isVisible())
        openFile->close();
    if (!m_main.isVisible())
        m_main.close();
}

void FileCommands::Form_Unload()
{
    m_pending.reset();
    if (OpenFile *openFile = Windows::existingOpenFile())
        openFile->close();
    if (SaveFile *saveFile = Windows::existingSaveFile())
        saveFile->close();
    if (ConfigurationView *summary = Windows::existingConfigurationView())
        summary->close();
    if (CommPortNum *commPortNum = Windows::existingCommPortNum())
        commPortNum->close();
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/filecommands.h"

#include "config/document.h"
#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/mainwindowapi.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/usermessages.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace qx40 {

FileCommands::FileCommands(MainWindowApi &main, Document &document, const Controls &controls,
                           QWidget *window)
    : QObject(window), m_ui(controls), m_main(main), m_document(document), m_window(window)
{
    connect(m_ui.New, &QAction::triggered, this, &FileCommands::New_Click);
    connect(m_ui.Load, &QAction::triggered, this, &FileCommands::Load_Click);
    connect(m_ui.Save, &QAction::triggered, this, &FileCommands::Save_click);
    connect(m_ui.Quit, &QAction::triggered, this, &FileCommands::Quit_Click);
    connect(m_ui.FileToolbar, &QToolBar::actionTriggered, this,
            &FileCommands::FileToolbar_ButtonClick);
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
    switch (askToSaveFirst(m_window, prompt)) {
    case QMessageBox::Yes:
        // Edits made while the chooser is open must not reach the file that the answer meant.
        m_pending = command;
        m_document.holdForSaving();
        Save_click();
        break;
    case QMessageBox::No:
        forgetPending();
        finishCommand(command);
        break;
    default:
        break;
    }
}

void FileCommands::forgetPending()
{
    m_pending.reset();
    m_document.releaseHeld();
}

void FileCommands::SaveFile_NoLongerShown(bool saved)
{
    if (!m_pending)
        return;
    const AfterSave command = *m_pending;
    forgetPending();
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
            if (!m_main.isMainWindowShown())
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
        m_main.closeMainWindow();
}

void FileCommands::Configuration_Unload()
{
    OpenFile *openFile = Windows::existingOpenFile();
    if (openFile && !openFile->isVisible())
        openFile->close();
    if (!m_main.isMainWindowShown())
        m_main.closeMainWindow();
}

void FileCommands::Form_Unload()
{
    forgetPending();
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

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/filecommands.h"

#include "config/document.h"
#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/dialogs.h"
#include "ui/mainwindowapi.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/usermessages.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace qx40 {

FileCommands::FileCommands(MainWindowApi &main, Document &document, Dialogs &dialogs,
                           const Controls &controls, QWidget *window)
    : QObject(window), m_ui(controls), m_main(main), m_document(document), m_dialogs(dialogs),
      m_window(window)
{
    connect(m_ui.newAction, &QAction::triggered, this, &FileCommands::newConfiguration);
    connect(m_ui.loadAction, &QAction::triggered, this, &FileCommands::chooseFileToLoad);
    connect(m_ui.saveAction, &QAction::triggered, this, &FileCommands::chooseFileToSave);
    connect(m_ui.quitAction, &QAction::triggered, this, &FileCommands::quit);
    connect(m_ui.fileToolbar, &QToolBar::actionTriggered, this, &FileCommands::runToolbarCommand);
}

void FileCommands::watchSummary(ConfigurationView &summary)
{
    connect(&summary, &ConfigurationView::closing, this, &FileCommands::onSummaryClosing,
            Qt::UniqueConnection);
}

void FileCommands::runToolbarCommand(QAction *button)
{
    const QString key = button->data().toString();
    if (key == QLatin1String("NewFile"))
        newConfiguration();
    else if (key == QLatin1String("OpenFile"))
        chooseFileToLoad();
    else if (key == QLatin1String("SaveFile"))
        chooseFileToSave();
}

void FileCommands::newConfiguration()
{
    askToSaveThen(AfterSave::New);
}

void FileCommands::chooseFileToLoad()
{
    // A chooser created just now has filled its list already; a second fill would report a
    // folder that cannot be read twice.
    const bool existed = m_dialogs.existingOpenChooser();
    OpenFile &chooser = m_dialogs.openChooser();
    if (existed)
        chooser.refillList();
    chooser.show();
    // A chooser left open behind the main window must not stay hidden from view.
    chooser.raise();
}

void FileCommands::chooseFileToSave()
{
    const bool existed = m_dialogs.existingSaveChooser();
    SaveFile &chooser = m_dialogs.saveChooser();
    connect(&chooser, &SaveFile::noLongerShown, this, &FileCommands::onSaveChooserGone,
            Qt::UniqueConnection);
    if (existed)
        chooser.refillList();
    chooser.show();
    chooser.activateWindow();
}

void FileCommands::quit()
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
        chooseFileToSave();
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

void FileCommands::onSaveChooserGone(bool saved)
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
        m_main.startNewConfiguration();
    else
        m_main.closeMainWindow();
}

void FileCommands::onSummaryClosing()
{
    OpenFile *openChooser = m_dialogs.existingOpenChooser();
    if (openChooser && !openChooser->isVisible())
        openChooser->close();
    if (!m_main.isMainWindowShown())
        m_main.closeMainWindow();
}

void FileCommands::shutDown()
{
    forgetPending();
    if (OpenFile *openChooser = m_dialogs.existingOpenChooser())
        openChooser->close();
    if (SaveFile *saveChooser = m_dialogs.existingSaveChooser())
        saveChooser->close();
    if (ConfigurationView *summary = m_dialogs.existingSummary())
        summary->close();
    if (CommPortNum *portWindow = m_dialogs.existingPortWindow())
        portWindow->close();
}

} // namespace qx40

// The file commands, the closing of the summary and the shutdown of the main window.
#include "ui/mainform.h"

#include "ui/commportnum.h"
#include "ui/configurationview.h"
#include "ui/messageboxes.h"
#include "ui/openfile.h"
#include "ui/savefile.h"
#include "ui/windows.h"

#include <QApplication>

namespace qx40 {

namespace {
const QString kPromptTitle = QStringLiteral("New File");
} // namespace

void MainForm::New_Click()
{
    askToSaveThen(AfterSave::New,
                  QStringLiteral("Do you wish to save your current configuration?"));
}

void MainForm::Load_Click()
{
    // A chooser created just now has filled its list already; a second fill would report a
    // folder that cannot be read twice.
    const bool existed = Windows::existingOpenFile();
    OpenFile &chooser = Windows::openFile(*this);
    if (existed)
        chooser.getFileList();
    chooser.show();
    // A chooser left open behind the main window must not stay hidden from view.
    chooser.raise();
}

void MainForm::Save_click()
{
    const bool existed = Windows::existingSaveFile();
    SaveFile &chooser = Windows::saveFile(*this);
    connect(&chooser, &SaveFile::noLongerShown, this, &MainForm::SaveFile_NoLongerShown,
            Qt::UniqueConnection);
    if (existed)
        chooser.getFileList();
    chooser.show();
    chooser.activateWindow();
}

void MainForm::Quit_Click()
{
    askToSaveThen(
        AfterSave::Quit,
        QStringLiteral("Do you wish to save your current configuration before quitting?"));
}

void MainForm::askToSaveThen(AfterSave command, const QString &prompt)
{
    switch (askYesNoCancel(this, kPromptTitle, prompt)) {
    case QMessageBox::Yes:
        // Edits made while the chooser is open must not reach the file that the answer meant.
        m_pending = PendingCommand{command, m_document.configuration()};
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

void MainForm::SaveFile_NoLongerShown(bool saved)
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

void MainForm::finishCommandLater(AfterSave command)
{
    QMetaObject::invokeMethod(
        this,
        [this, command] {
            if (!isVisible())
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

void MainForm::finishCommand(AfterSave command)
{
    if (command == AfterSave::New)
        reloadMainForm();
    else
        close();
}

void MainForm::Configuration_Unload()
{
    OpenFile *openFile = Windows::existingOpenFile();
    if (openFile && !openFile->isVisible())
        openFile->close();
    if (!isVisible())
        close();
}

void MainForm::Form_Unload()
{
    if (OpenFile *openFile = Windows::existingOpenFile())
        openFile->close();
    if (SaveFile *saveFile = Windows::existingSaveFile())
        saveFile->close();
    if (m_configurationView)
        m_configurationView->close();
    if (CommPortNum *commPortNum = Windows::existingCommPortNum())
        commPortNum->close();
}

} // namespace qx40

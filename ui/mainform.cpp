// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/mainform.h"

#include "model/constants.h"
#include "model/elements.h"
#include "model/summary.h"
#include "ui/captions.h"
#include "ui/configurationview.h"
#include "ui/filecommands.h"
#include "ui/helpform.h"
#include "ui/itemeditor.h"
#include "ui/layout.h"
#include "ui/quietlist.h"
#include "ui/savefile.h"
#include "ui/scrollingcontent.h"
#include "ui/uploaddisplay.h"
#include "ui/usermessages.h"
#include "ui/windowopening.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace qx40 {

// The controls must exist before wireBehaviour hands them to the helpers, and the helpers before
// Form_Load, which calls the editor; the fixed size is taken once the menu and toolbar are in.
MainForm::MainForm(const UploadTimings &timings)
{
    setObjectName(QStringLiteral("Main_form"));
    buildControls();
    buildMenuAndToolbar();
    setTabOrderOfControls();
    setFixedSize(sizeHint());

    wireBehaviour(timings);

    Form_Load();
    // Set only after the first Form_Load, so that run leaves the window hidden, while later runs
    // show it.
    m_created = true;
}

MainForm::~MainForm()
{
    // If no summary window exists and the call gives null, deleting it does nothing.
    delete Windows::existingConfigurationView();
}

void MainForm::wireBehaviour(const UploadTimings &timings)
{
    connect(BaudRate, &QComboBox::currentIndexChanged, this, &MainForm::BaudRate_Click);
    connect(StartupCondition, &QComboBox::currentIndexChanged, this,
            &MainForm::StartupCondition_Click);
    connect(ShowConfig, &QPushButton::clicked, this, &MainForm::ShowConfig_Click);
    connect(Content, &QAction::triggered, this, &MainForm::Content_Click);
    // F1 as everywhere; the menu item itself keeps no shortcut of its own.
    new QShortcut(QKeySequence::HelpContents, this, this, &MainForm::Content_Click);

    // Each helper shares the same document and receives only its own controls; this window parents
    // their messages.
    m_editor = std::make_unique<ItemEditor>(
        m_document,
        ItemEditor::Controls{ButtonCombo, LabelStartupString, StartupCondition, HexText, HexButton,
                             WaitTime, WaitButton, SerOutText, StringLengthLbl},
        this);
    m_uploadDisplay = std::make_unique<UploadDisplay>(
        m_document,
        UploadDisplay::Controls{UploadButton, UploadTracker, ProgressBar, PercentLabel,
                                PercentageLabel},
        this, timings);
    // After the upload display saves a file, the title is read again from the document's caption,
    // and its ended signal is passed on as uploadEnded.
    connect(m_uploadDisplay.get(), &UploadDisplay::fileSaved, this, &MainForm::showCaption);
    connect(m_uploadDisplay.get(), &UploadDisplay::ended, this, &MainForm::uploadEnded);
    // *this is the MainWindowApi that New and Quit renew or close.
    m_fileCommands = std::make_unique<FileCommands>(
        *this, m_document, FileCommands::Controls{New, Load, Save, Quit, FileToolbar}, this);
}

int MainForm::currentItem() const
{
    return m_editor->currentItem();
}

bool MainForm::isUploading() const
{
    return m_uploadDisplay->isUploading();
}

ConfigurationView *MainForm::configurationView() const
{
    return Windows::existingConfigurationView();
}

HelpForm *MainForm::helpForm() const
{
    return Windows::existingHelpForm();
}

void MainForm::Form_Load()
{
    setCaption(NameLabel, QLatin1String(ModelName));
    setCaption(VersionLabel, QStringLiteral("Version ") + QLatin1String(SoftwareVersion));
    // Created hidden: at start the port window comes first, so the main window does not flash.
    if (m_created)
        show();
    // Every reset starts from the no-file title; a later load or save replaces it through
    // showCaption.
    setWindowTitle(QLatin1String(NoFileCaption));

    // A default configuration is put in place before the lists are filled, so the handlers below
    // write into the fresh one.
    m_document.configuration() = Configuration();
    m_editor->clear();
    // A rate's value is the configuration's own text for it.
    fillQuietly(BaudRate, baudRateTexts(),
                QVariantList(baudRateTexts().cbegin(), baudRateTexts().cend()));
    fillQuietly(StartupCondition, startupConditionTexts(),
                {int(StartupCondition::PowerOn), int(StartupCondition::CtsAssertion)});

    // The quiet selection is followed by an explicit BaudRate_Click, so the default rate reaches
    // the configuration.
    selectValueQuietly(BaudRate, QLatin1String(kDefaultBaudRate));
    BaudRate_Click();
    m_editor->showFirstItem();

    // A visible save chooser is given back activation and focus, as the show above can bring the
    // main window over it.
    if (SaveFile *saveFile = Windows::existingSaveFile(); saveFile && saveFile->isVisible()) {
        saveFile->activateWindow();
        saveFile->setFocus();
    }
}

void MainForm::reloadMainForm()
{
    // The document is reinitialised first, so Form_Load starts from its fresh state.
    m_document.reinitialise();
    Form_Load();
}

void MainForm::showCaption()
{
    setWindowTitle(m_document.caption());
}

void MainForm::load_file(const QString &path)
{
    // The caption and the outcome message are shown whatever the result; only a successful load
    // changes the controls.
    const Document::Outcome outcome = m_document.loadFile(path);
    if (outcome.loaded)
        showLoadedConfiguration();
    showCaption();
    showDocumentOutcome(this, outcome);
}

void MainForm::showLoadedConfiguration()
{
    const Configuration &configuration = m_document.configuration();
    selectValueQuietly(StartupCondition, int(configuration.startup));
    selectValueQuietly(BaudRate, configuration.baudRate);
    m_editor->showLoadedItem();
    // Run after the lists follow the loaded values, so the configuration takes the rate the list
    // now shows.
    BaudRate_Click();
}

bool MainForm::save_file(const QString &path)
{
    // The busy pointer covers only the write; it is restored before the message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Document::Outcome outcome = writeFile(path, m_document.configurationToSave());
    // Back to normal before any message, which the user reads at leisure.
    QApplication::restoreOverrideCursor();
    showCaption();
    showDocumentOutcome(this, outcome);
    // The result is returned after the message has been shown.
    return outcome.ok();
}

// Virtual, so a subclass can replace the write while the busy pointer and messages stay as they
// are.
Document::Outcome MainForm::writeFile(const QString &path, const Configuration &configuration)
{
    return m_document.saveFile(path, configuration);
}

void MainForm::showMainWindow()
{
    show();
}

void MainForm::hideMainWindow()
{
    hide();
}

bool MainForm::isMainWindowShown() const
{
    return isVisible();
}

void MainForm::closeMainWindow()
{
    close();
}

void MainForm::setCommPort(const QString &number)
{
    // toInt gives 0 for text that is not a number.
    m_uploadDisplay->setPortNumber(number.toInt());
}

// The upload takes the rate's two bytes from the configuration's rate.
void MainForm::BaudRate_Click()
{
    const QString rate = BaudRate->currentData().toString();
    // A rate that baudRateBytes rejects leaves the configuration's rate unchanged.
    if (baudRateBytes(rate))
        m_document.configuration().baudRate = rate;
}

void MainForm::StartupCondition_Click()
{
    const QVariant condition = StartupCondition->currentData();
    // An invalid variant, as when the list has no current entry, leaves the condition as it was.
    if (condition.isValid())
        m_document.configuration().startup = qx40::StartupCondition(condition.toInt());
}

void MainForm::ShowConfig_Click()
{
    // The condition's own text, which the selected entry shows.
    const Configuration &configuration = m_document.configuration();
    // The summary is composed afresh from the current configuration each time it is asked for.
    const QByteArray summary =
        composeSummary(configuration.table, startupConditionText(configuration.startup));
    ConfigurationView &view = Windows::configurationView();
    // The view is watched before it is presented, so its closing is handled from the first
    // showing.
    m_fileCommands->watchSummary(view);
    view.setSummary(summary);
    view.present();
}

void MainForm::Content_Click()
{
    Windows::helpForm().show();
}

void MainForm::showEvent(QShowEvent *event)
{
    // Fitting comes before centring, so the centred position is worked out from the fitted size.
    fitToWorkArea(this, UploadButton);
    prepareToOpen(this, Placement::Centred);
    QMainWindow::showEvent(event);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // Any upload is aborted before the file commands act on the other windows; the close itself is
    // always accepted.
    m_uploadDisplay->abort();
    m_fileCommands->Form_Unload();
    event->accept();
}

} // namespace qx40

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

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace qx40 {

MainForm::MainForm(const UploadTimings &timings)
{
    setObjectName(QStringLiteral("Main_form"));
    buildControls();
    buildMenuAndToolbar();
    setTabOrderOfControls();
    setFixedSize(sizeHint());

    wireBehaviour(timings);

    resetToNewConfiguration();
    m_created = true;
}

MainForm::~MainForm() = default;

void MainForm::wireBehaviour(const UploadTimings &timings)
{
    connect(m_baudRateList, &QComboBox::currentIndexChanged, this, &MainForm::onBaudRateChosen);
    connect(m_startupConditionList, &QComboBox::currentIndexChanged, this,
            &MainForm::onStartupConditionChosen);
    connect(m_showSummaryButton, &QPushButton::clicked, this, &MainForm::showSummary);
    connect(m_helpContentsAction, &QAction::triggered, this, &MainForm::showHelp);
    // F1 as everywhere; the menu item itself keeps no shortcut of its own.
    new QShortcut(QKeySequence::HelpContents, this, this, &MainForm::showHelp);

    m_editor = std::make_unique<ItemEditor>(
        m_document,
        ItemEditor::Controls{m_actionList, m_startupConditionCaption, m_startupConditionList,
                             m_hexEntry, m_insertHexButton, m_waitList, m_insertWaitButton,
                             m_serialString, m_stringLengthValue},
        this);
    m_uploadDisplay = std::make_unique<UploadDisplay>(
        m_document,
        UploadDisplay::Controls{m_uploadButton, m_progressRefreshTimer, m_progressBar,
                                m_percentCaption, m_percentValue},
        this, timings);
    connect(m_uploadDisplay.get(), &UploadDisplay::fileSaved, this, &MainForm::showCaption);
    connect(m_uploadDisplay.get(), &UploadDisplay::ended, this, &MainForm::uploadEnded);
    m_fileCommands = std::make_unique<FileCommands>(
        *this, m_document, m_dialogs,
        FileCommands::Controls{m_newAction, m_loadAction, m_saveAction, m_quitAction,
                               m_fileToolbar},
        this);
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
    return m_dialogs.existingSummary();
}

HelpForm *MainForm::helpForm() const
{
    return m_dialogs.existingHelp();
}

void MainForm::resetToNewConfiguration()
{
    setCaption(m_modelNameLabel, QLatin1String(ModelName));
    setCaption(m_versionLabel, QStringLiteral("Version ") + QLatin1String(SoftwareVersion));
    // Created hidden: at start the port window comes first, so the main window does not flash.
    if (m_created)
        show();
    setWindowTitle(QLatin1String(NoFileCaption));

    m_document.configuration() = Configuration();
    m_editor->clear();
    // A rate's value is the configuration's own text for it.
    fillQuietly(m_baudRateList, baudRateTexts(),
                QVariantList(baudRateTexts().cbegin(), baudRateTexts().cend()));
    fillQuietly(m_startupConditionList, startupConditionTexts(),
                {int(StartupCondition::PowerOn), int(StartupCondition::CtsAssertion)});

    selectValueQuietly(m_baudRateList, QLatin1String(kDefaultBaudRate));
    onBaudRateChosen();
    m_editor->showFirstItem();

    if (SaveFile *chooser = m_dialogs.existingSaveChooser(); chooser && chooser->isVisible()) {
        chooser->activateWindow();
        chooser->setFocus();
    }
}

void MainForm::startNewConfiguration()
{
    m_document.reinitialise();
    resetToNewConfiguration();
}

void MainForm::showCaption()
{
    setWindowTitle(m_document.caption());
}

void MainForm::loadConfiguration(const QString &path)
{
    const Document::Outcome outcome = m_document.loadFile(path);
    if (outcome.loaded)
        showLoadedConfiguration();
    showCaption();
    showDocumentOutcome(this, outcome);
}

void MainForm::showLoadedConfiguration()
{
    const Configuration &configuration = m_document.configuration();
    selectValueQuietly(m_startupConditionList, int(configuration.startup));
    selectValueQuietly(m_baudRateList, configuration.baudRate);
    m_editor->showLoadedItem();
    onBaudRateChosen();
}

bool MainForm::saveConfiguration(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Document::Outcome outcome = writeFile(path, m_document.configurationToSave());
    // Back to normal before any message, which the user reads at leisure.
    QApplication::restoreOverrideCursor();
    showCaption();
    showDocumentOutcome(this, outcome);
    return outcome.ok();
}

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
    m_uploadDisplay->setPortNumber(number.toInt());
}

// The upload takes the rate's two bytes from the configuration's rate.
void MainForm::onBaudRateChosen()
{
    const QString rate = m_baudRateList->currentData().toString();
    if (baudRateBytes(rate))
        m_document.configuration().baudRate = rate;
}

void MainForm::onStartupConditionChosen()
{
    const QVariant condition = m_startupConditionList->currentData();
    if (condition.isValid())
        m_document.configuration().startup = qx40::StartupCondition(condition.toInt());
}

void MainForm::showSummary()
{
    // The condition's own text, which the selected entry shows.
    const Configuration &configuration = m_document.configuration();
    const QByteArray summary =
        composeSummary(configuration.table, startupConditionText(configuration.startup));
    ConfigurationView &view = m_dialogs.summary();
    m_fileCommands->watchSummary(view);
    view.setSummary(summary);
    view.present();
}

void MainForm::showHelp()
{
    m_dialogs.help().show();
}

void MainForm::showEvent(QShowEvent *event)
{
    fitToWorkArea(this, m_uploadButton);
    prepareToOpen(this, Placement::Centred);
    QMainWindow::showEvent(event);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    m_uploadDisplay->abort();
    m_fileCommands->shutDown();
    event->accept();
}

} // namespace qx40

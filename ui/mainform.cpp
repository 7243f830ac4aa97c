#include "ui/mainform.h"

#include "model/constants.h"
#include "model/elements.h"
#include "model/summary.h"
#include "ui/clickablelineedit.h"
#include "ui/configurationview.h"
#include "ui/helpform.h"
#include "ui/keycodes.h"
#include "ui/layout.h"
#include "ui/messageboxes.h"
#include "ui/savefile.h"
#include "ui/serialstringedit.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace qx40 {

namespace {
// Selects an entry without running the list's handler; the caller runs it, so that it runs
// even when the selection stays the same.
void selectQuietly(QComboBox *list, int index)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

void fillQuietly(QComboBox *list, const QStringList &entries)
{
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(0);
}
} // namespace

MainForm::MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main_form"));
    setAccessibleName(QLatin1String(ModelName));
    buildControls();
    buildMenuAndToolbar();
    setTabOrderOfControls();
    setFixedSize(sizeHint());

    connect(ButtonCombo, &QComboBox::currentIndexChanged, this, &MainForm::ButtonCombo_Click);
    connect(BaudRate, &QComboBox::currentIndexChanged, this, &MainForm::BaudRate_Click);
    connect(StartupCondition, &QComboBox::currentIndexChanged, this,
            &MainForm::StartupCondition_Click);
    connect(SerOutText, &QPlainTextEdit::textChanged, this, &MainForm::SerOutText_Change);
    SerOutText->setKeyDownHandler(
        [this](const QKeyEvent &event) { return SerOutText_KeyDown(virtualKeyFor(event)); });
    connect(SerOutText, &SerialStringEdit::clicked, this, &MainForm::SerOutText_Click);
    connect(SerOutText, &SerialStringEdit::gotFocus, this, &MainForm::SerOutText_GotFocus);
    connect(HexText, &QLineEdit::textChanged, this, &MainForm::HexText_Change);
    connect(HexText, &ClickableLineEdit::clicked, this, &MainForm::HexText_Click);
    connect(HexButton, &QPushButton::clicked, this, &MainForm::HexButton_Click);
    connect(WaitButton, &QPushButton::clicked, this, &MainForm::WaitButton_Click);
    connect(ShowConfig, &QPushButton::clicked, this, &MainForm::ShowConfig_Click);
    connect(UploadButton, &QPushButton::clicked, this, &MainForm::UploadButton_Click);
    connect(UploadTracker, &QTimer::timeout, this, &MainForm::UploadTracker_Timer);
    connect(&m_upload, &Upload::synchronised, this, &MainForm::onUploadSynchronised);
    connect(&m_upload, &Upload::finished, this, &MainForm::onUploadFinished);

    Form_Load();
    m_created = true;
}

MainForm::~MainForm()
{
    disconnect(&m_upload, nullptr, this, nullptr);
    if (m_uploading)
        QApplication::restoreOverrideCursor();
    delete m_configurationView;
}

ConfigurationView *MainForm::configurationView() const
{
    return m_configurationView;
}

HelpForm *MainForm::helpForm() const
{
    return m_helpForm;
}

void MainForm::Form_Load()
{
    NameLabel->setText(QLatin1String(ModelName));
    VersionLabel->setText(QStringLiteral("Version ") + QLatin1String(SoftwareVersion));
    // Created hidden: at start the port window comes first, so the main window does not flash.
    if (m_created)
        show();
    m_currentItem = 1;
    setWindowTitle(QLatin1String(NoFileCaption));

    m_document.configuration() = Configuration();
    fillQuietly(ButtonCombo, itemNames());
    SerOutText->setText(QString());
    StringLengthLbl->setText(QStringLiteral("0"));
    fillQuietly(BaudRate, baudRateTexts());
    fillQuietly(WaitTime, waitEntries());
    fillQuietly(StartupCondition, startupConditionTexts());

    selectQuietly(BaudRate, int(baudRateTexts().indexOf(QLatin1String(kDefaultBaudRate))));
    BaudRate_Click();
    selectQuietly(ButtonCombo, 0);
    ButtonCombo_Click();

    if (SaveFile *saveFile = Windows::existingSaveFile(); saveFile && saveFile->isVisible()) {
        saveFile->activateWindow();
        saveFile->setFocus();
    }
}

void MainForm::reloadMainForm()
{
    m_document.reinitialise();
    Form_Load();
}

void MainForm::showCaption()
{
    setWindowTitle(m_document.caption());
}

void MainForm::showOutcomeMessages(const Document::Outcome &outcome)
{
    for (const QString &message : outcome.messages())
        showMessage(this, message);
}

void MainForm::load_file(const QString &path)
{
    const Document::Outcome outcome = m_document.loadFile(path);
    if (outcome.loaded)
        showLoadedConfiguration();
    showCaption();
    showOutcomeMessages(outcome);
}

void MainForm::showLoadedConfiguration()
{
    const Configuration &configuration = m_document.configuration();
    selectQuietly(StartupCondition, int(configuration.startup));
    selectQuietly(BaudRate, int(baudRateTexts().indexOf(configuration.baudRate)));
    selectQuietly(ButtonCombo, 0);
    ButtonCombo_Click();
    SerOutText_Change();
    BaudRate_Click();
}

bool MainForm::save_file(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Document::Outcome outcome =
        writeFile(path, m_pending ? m_pending->configuration : m_document.configuration());
    // Back to normal before any message, which the user reads at leisure.
    QApplication::restoreOverrideCursor();
    showCaption();
    showOutcomeMessages(outcome);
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
    comm_port = number;
}

void MainForm::BaudRate_Click()
{
    const QString text = BaudRate->currentText();
    if (const auto bytes = baudRateBytes(text)) {
        m_baudRateHigh = bytes->high;
        m_baudRateLow = bytes->low;
        m_document.configuration().baudRate = text;
    }
}

void MainForm::StartupCondition_Click()
{
    if (const auto condition = startupConditionFromText(StartupCondition->currentText()))
        m_document.configuration().startup = *condition;
}

void MainForm::FileToolbar_ButtonClick(QAction *button)
{
    const QString key = button->data().toString();
    if (key == QLatin1String("NewFile"))
        New_Click();
    else if (key == QLatin1String("OpenFile"))
        Load_Click();
    else if (key == QLatin1String("SaveFile"))
        Save_click();
}

void MainForm::ShowConfig_Click()
{
    const QByteArray summary =
        composeSummary(m_document.configuration().table, StartupCondition->currentText());
    if (!m_configurationView) {
        m_configurationView = new ConfigurationView;
        m_configurationView->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_configurationView, &ConfigurationView::closing, this,
                &MainForm::Configuration_Unload);
    }
    m_configurationView->setSummary(summary);
    m_configurationView->present();
}

void MainForm::Content_Click()
{
    if (!m_helpForm) {
        m_helpForm = new HelpForm;
        m_helpForm->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpForm->show();
}

void MainForm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        centreOnScreen(this);
        m_placed = true;
    }
    QMainWindow::showEvent(event);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // Close the port cleanly before the window goes.
    if (m_upload.isRunning())
        m_upload.abort();
    m_pending.reset();
    Form_Unload();
    event->accept();
}

} // namespace qx40

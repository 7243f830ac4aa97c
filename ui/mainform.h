// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/document.h"
#include "link/uploadtimings.h"
#include "ui/dialogs.h"
#include "ui/mainwindowapi.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolBar;

namespace qx40 {

class Backdrop;
class ClickableLineEdit;
class ConfigurationView;
class FileCommands;
class HelpForm;
class ItemEditor;
class SerialStringEdit;
class UploadDisplay;

// The main window: the editor of the 33 serial strings, the baud rate and startup condition,
// the upload with its progress display, and the way to the file commands, summary and help.
class MainForm : public QMainWindow, public MainWindowApi
{
    Q_OBJECT

public:
    // timings must outlive the window.
    explicit MainForm(const UploadTimings &timings = defaultUploadTimings());
    ~MainForm() override;

    // MainWindowApi
    void loadConfiguration(const QString &path) override;
    bool saveConfiguration(const QString &path) override;
    void startNewConfiguration() override;
    void showMainWindow() override;
    void hideMainWindow() override;
    bool isMainWindowShown() const override;
    void closeMainWindow() override;
    void setCommPort(const QString &number) override;

    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    int currentItem() const;
    bool isUploading() const;
    // The port window, the choosers, the summary and the help, which the main window owns.
    Dialogs &dialogs() { return m_dialogs; }
    ConfigurationView *configurationView() const;
    HelpForm *helpForm() const;

signals:
    // An upload has ended, however it ended, and its messages have been answered.
    void uploadEnded();

protected:
    // The write of saveConfiguration, which runs under the busy pointer.
    virtual Document::Outcome writeFile(const QString &path, const Configuration &configuration);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onBaudRateChosen();
    void onStartupConditionChosen();
    void showSummary();
    void showHelp();

private:
    void buildControls();
    void buildMenuAndToolbar();
    void setTabOrderOfControls();
    void wireBehaviour(const UploadTimings &timings);

    // Initialisation, also run again by startNewConfiguration and File > New.
    void resetToNewConfiguration();
    void showCaption();
    // Shows the configuration just read: its lists' selections and item 1.
    void showLoadedConfiguration();

    Document m_document;
    Dialogs m_dialogs{*this};
    std::unique_ptr<ItemEditor> m_editor;
    std::unique_ptr<UploadDisplay> m_uploadDisplay;
    std::unique_ptr<FileCommands> m_fileCommands;
    bool m_created = false;

    Backdrop *m_backdrop = nullptr;
    QToolBar *m_fileToolbar = nullptr;
    QLabel *m_modelNameLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_baudRateCaption = nullptr;
    QComboBox *m_baudRateList = nullptr;
    QLabel *m_actionCaption = nullptr;
    QComboBox *m_actionList = nullptr;
    QLabel *m_startupConditionCaption = nullptr;
    QComboBox *m_startupConditionList = nullptr;
    ClickableLineEdit *m_hexEntry = nullptr;
    QPushButton *m_insertHexButton = nullptr;
    // Heard, not seen: the layout has no caption for the wait list.
    QLabel *m_waitCaption = nullptr;
    QComboBox *m_waitList = nullptr;
    QPushButton *m_insertWaitButton = nullptr;
    SerialStringEdit *m_serialString = nullptr;
    QLabel *m_stringLengthCaption = nullptr;
    QLabel *m_stringLengthValue = nullptr;
    QLabel *m_percentCaption = nullptr;
    QLabel *m_percentValue = nullptr;
    QPushButton *m_showSummaryButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QTimer *m_progressRefreshTimer = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_loadAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_helpContentsAction = nullptr;
};

} // namespace qx40

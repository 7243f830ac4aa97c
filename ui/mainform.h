// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/document.h"
#include "link/uploadtimings.h"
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
    void load_file(const QString &path) override;
    bool save_file(const QString &path) override;
    void reloadMainForm() override;
    void showMainWindow() override;
    void hideMainWindow() override;
    bool isMainWindowShown() const override;
    void closeMainWindow() override;
    void setCommPort(const QString &number) override;

    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    int currentItem() const;
    bool isUploading() const;
    ConfigurationView *configurationView() const;
    HelpForm *helpForm() const;

signals:
    // An upload has ended, however it ended, and its messages have been answered.
    void uploadEnded();

protected:
    // The write of save_file, which runs under the busy pointer.
    virtual Document::Outcome writeFile(const QString &path, const Configuration &configuration);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void BaudRate_Click();
    void StartupCondition_Click();
    void ShowConfig_Click();
    void Content_Click();

private:
    void buildControls();
    void buildMenuAndToolbar();
    void setTabOrderOfControls();
    void wireBehaviour(const UploadTimings &timings);

    // Initialisation, also run again by reloadMainForm and File > New.
    void Form_Load();
    void showCaption();
    // Shows the configuration just read: its lists' selections and item 1.
    void showLoadedConfiguration();

    Document m_document;
    std::unique_ptr<ItemEditor> m_editor;
    std::unique_ptr<UploadDisplay> m_uploadDisplay;
    std::unique_ptr<FileCommands> m_fileCommands;
    bool m_created = false;

    Backdrop *m_backdrop = nullptr;
    QToolBar *FileToolbar = nullptr;
    QLabel *NameLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *BaudRateLabel = nullptr;
    QComboBox *BaudRate = nullptr;
    QLabel *KeypadButtonsLabel = nullptr;
    QComboBox *ButtonCombo = nullptr;
    QLabel *LabelStartupString = nullptr;
    QComboBox *StartupCondition = nullptr;
    ClickableLineEdit *HexText = nullptr;
    QPushButton *HexButton = nullptr;
    // Heard, not seen: the layout has no caption for the wait list.
    QLabel *WaitTimeLabel = nullptr;
    QComboBox *WaitTime = nullptr;
    QPushButton *WaitButton = nullptr;
    SerialStringEdit *SerOutText = nullptr;
    QLabel *StringLengthLabel = nullptr;
    QLabel *StringLengthLbl = nullptr;
    QLabel *PercentLabel = nullptr;
    QLabel *PercentageLabel = nullptr;
    QPushButton *ShowConfig = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *UploadButton = nullptr;
    QTimer *UploadTracker = nullptr;
    QAction *New = nullptr;
    QAction *Load = nullptr;
    QAction *Save = nullptr;
    QAction *Quit = nullptr;
    QAction *Content = nullptr;
};

} // namespace qx40

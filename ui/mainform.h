#pragma once

#include "config/document.h"
#include "ui/mainwindowapi.h"

#include <QMainWindow>
#include <cstdint>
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
    explicit MainForm(QWidget *parent = nullptr);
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

    // The chosen port's number as decimal text; empty until a port is chosen.
    QString comm_port;

    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    int currentItem() const;
    std::uint8_t baudRateHigh() const { return m_baudRateHigh; }
    std::uint8_t baudRateLow() const { return m_baudRateLow; }
    bool isUploading() const;
    ConfigurationView *configurationView() const;
    HelpForm *helpForm() const;

    // The box's reply time-out and the progress refresh interval; tests shorten them.
    void setReplyTimeout(int milliseconds);
    void setUploadTrackerInterval(int milliseconds);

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
    void wireBehaviour();

    // Initialisation, also run again by reloadMainForm and File > New.
    void Form_Load();
    void showCaption();
    // Shows the configuration just read: its lists' selections and item 1.
    void showLoadedConfiguration();

    Document m_document;
    std::unique_ptr<ItemEditor> m_editor;
    std::unique_ptr<UploadDisplay> m_uploadDisplay;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::uint8_t m_baudRateHigh = 0;
    std::uint8_t m_baudRateLow = 0;
    bool m_created = false;
    bool m_placed = false;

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

#pragma once

#include "config/document.h"
#include "link/upload.h"
#include "ui/mainwindowapi.h"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <optional>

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
class HelpForm;
class SerialStringEdit;
struct ActionItem;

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
    int currentItem() const { return m_currentItem; }
    std::uint8_t baudRateHigh() const { return m_baudRateHigh; }
    std::uint8_t baudRateLow() const { return m_baudRateLow; }
    bool isUploading() const { return m_uploading; }
    ConfigurationView *configurationView() const;
    HelpForm *helpForm() const;

    // The box's reply time-out and the progress refresh interval; tests shorten them.
    void setReplyTimeout(int milliseconds);
    void setUploadTrackerInterval(int milliseconds);

    // Initialisation, also run again by reloadMainForm and File > New.
    void Form_Load();
    // Shutdown: closes the other windows.
    void Form_Unload();

    // File commands.
    void New_Click();
    void Load_Click();
    void Save_click();
    void Quit_Click();
    void FileToolbar_ButtonClick(QAction *button);

    // Editing.
    void ButtonCombo_Click();
    void SerOutText_Change();
    bool SerOutText_KeyDown(int keyCode);
    void SerOutText_Click();
    void SerOutText_GotFocus();
    void HexText_Change();
    void HexText_Click();
    void HexButton_Click();
    void WaitButton_Click();
    void BaudRate_Click();

    // Upload.
    void UploadButton_Click();
    void UploadTracker_Timer();
    void setProgressTotal();

    // Views.
    void ShowConfig_Click();
    void Content_Click();

signals:
    // An upload has ended, however it ended, and its messages have been answered.
    void uploadEnded();

protected:
    // The write of save_file, which runs under the busy pointer.
    virtual Document::Outcome writeFile(const QString &path, const Configuration &configuration);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildMenuAndToolbar();
    void setTabOrderOfControls();
    void StartupCondition_Click();
    // Closing the summary: a hidden open chooser goes too, and a hidden main window.
    void Configuration_Unload();

    // New or Quit answered Yes waits for the save chooser; what it saves is the configuration
    // as it was at the answer.
    enum class AfterSave { New, Quit };
    struct PendingCommand
    {
        AfterSave command;
        Configuration configuration;
    };
    // The save prompt of New and Quit; the title is "New File" for both.
    void askToSaveThen(AfterSave command, const QString &prompt);
    void SaveFile_NoLongerShown(bool saved);
    void finishCommandLater(AfterSave command);
    void finishCommand(AfterSave command);

    ActionItem &currentActionItem();
    void redisplay();
    void showCaption();
    // Shows the configuration just read: its lists' selections and item 1.
    void showLoadedConfiguration();
    void showOutcomeMessages(const Document::Outcome &outcome);

    void onUploadSynchronised();
    void onUploadFinished(const UploadOutcome &outcome);
    void showErrorReport(int number, const QString &description);
    void setUploadButtonColour(const QColor &colour);
    void endUpload();

    Document m_document;
    // A child, so that its timer can be found by name.
    Upload m_upload{this};
    int m_currentItem = 1;
    std::uint8_t m_baudRateHigh = 0;
    std::uint8_t m_baudRateLow = 0;
    bool m_created = false;
    bool m_placed = false;
    bool m_uploading = false;
    int m_trackerInterval = 500;
    QPointer<ConfigurationView> m_configurationView;
    QPointer<HelpForm> m_helpForm;
    std::optional<PendingCommand> m_pending;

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
};

} // namespace qx40

#pragma once

#include <QByteArray>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace qx40 {

// The configuration summary window: a snapshot of the configuration as text.
class ConfigurationView : public QWidget
{
    Q_OBJECT

public:
    explicit ConfigurationView(QWidget *parent = nullptr);

    // Replaces the text shown; summary is composeSummary's Latin-1 text with CR LF line ends.
    void setSummary(const QByteArray &summary);
    // The window shown in front, centred the first time.
    void present();

    void CloseButton_Click();

signals:
    // The window is closing, by its button or its close box.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *ConfigText;
    QPushButton *CloseButton;
    bool m_placed = false;
};

} // namespace qx40

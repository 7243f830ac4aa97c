// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace qx40 {

class ClickableLineEdit;
class Document;
class SerialStringEdit;
struct ActionItem;

// The editor of the serial strings: the item list, the string box, Insert Hex and Insert Wait.
class ItemEditor : public QObject
{
    Q_OBJECT

public:
    // The main window's controls that the editor drives.
    struct Controls
    {
        QComboBox *ButtonCombo;
        QLabel *LabelStartupString;
        QComboBox *StartupCondition;
        ClickableLineEdit *HexText;
        QPushButton *HexButton;
        QComboBox *WaitTime;
        QPushButton *WaitButton;
        SerialStringEdit *SerOutText;
        QLabel *StringLengthLbl;
    };

    // window is the parent of the editor's messages.
    ItemEditor(Document &document, const Controls &controls, QWidget *window);

    int currentItem() const { return m_currentItem; }
    // Empties the controls for a fresh configuration, before item 1 is shown.
    void clear();
    // Shows item 1 of the configuration, whether or not it was selected already.
    void showFirstItem();
    // Shows item 1 of a configuration just read, taking in its text as typed.
    void showLoadedItem();

private slots:
    void ButtonCombo_Click();
    void SerOutText_Change();
    void SerOutText_Click();
    void SerOutText_GotFocus();
    void HexText_Change();
    void HexText_Click();
    void HexButton_Click();
    void WaitButton_Click();

private:
    bool SerOutText_KeyDown(int keyCode);
    ActionItem &currentActionItem();
    void redisplay();
    void refuseHexEntry();

    const Controls m_ui;
    Document &m_document;
    QWidget *m_window;
    int m_currentItem = 1;
};

} // namespace qx40

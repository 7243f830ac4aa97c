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
        QComboBox *actionList;
        QLabel *startupConditionCaption;
        QComboBox *startupConditionList;
        ClickableLineEdit *hexEntry;
        QPushButton *insertHexButton;
        QComboBox *waitList;
        QPushButton *insertWaitButton;
        SerialStringEdit *serialString;
        QLabel *stringLengthValue;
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
    void showChosenItem();
    void onSerialStringEdited();
    void onHexEntryEdited();
    void onHexEntryClicked();
    void insertHexByte();
    void insertWait();

private:
    bool handleSerialStringKey(int keyCode);
    ActionItem &currentActionItem();
    void redisplay();
    void refuseHexEntry();

    const Controls m_ui;
    Document &m_document;
    QWidget *m_window;
    int m_currentItem = 1;
};

} // namespace qx40

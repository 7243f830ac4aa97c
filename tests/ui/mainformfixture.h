// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/elements.h"
#include "support/recordingmessageboxes.h"
#include "ui/mainform.h"

#include <QClipboard>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// A shown main window with its controls found by name, and the message boxes recorded.
struct MainFormFixture
{
    RecordingMessageBoxes boxes;
    // The program's own figures unless a test changes them.
    qx40::UploadTimings timings;
    qx40::MainForm form{timings};
    QPlainTextEdit *serOutText = form.findChild<QPlainTextEdit *>("SerOutText");
    QLineEdit *hexText = form.findChild<QLineEdit *>("HexText");
    QPushButton *hexButton = form.findChild<QPushButton *>("HexButton");
    QComboBox *waitTime = form.findChild<QComboBox *>("WaitTime");
    QPushButton *waitButton = form.findChild<QPushButton *>("WaitButton");
    QComboBox *buttonCombo = form.findChild<QComboBox *>("ButtonCombo");
    QComboBox *baudRate = form.findChild<QComboBox *>("BaudRate");
    QComboBox *startupCondition = form.findChild<QComboBox *>("StartupCondition");
    QLabel *stringLengthLbl = form.findChild<QLabel *>("StringLengthLbl");

    MainFormFixture() { form.show(); }

    const qx40::ActionItem &item() const
    {
        return form.document().configuration().table.item(form.currentItem());
    }
    QString display() const { return serOutText->toPlainText(); }

    // Picks entry index of list as the user does, with the keyboard.
    static void pick(QComboBox *list, int index)
    {
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }
    void typeHex(const QString &entry)
    {
        hexText->clear();
        QTest::keyClicks(hexText, entry);
    }
    void insertHex(const QString &entry)
    {
        typeHex(entry);
        QTest::mouseClick(hexButton, Qt::LeftButton);
    }
    void insertWait(int code)
    {
        pick(waitTime, code);
        QTest::mouseClick(waitButton, Qt::LeftButton);
    }
    void paste(QWidget *target, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
};

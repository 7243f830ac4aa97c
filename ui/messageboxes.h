// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace qx40 {

// Every message box of the program goes through here, so that tests can answer them and read
// what was shown.
class MessageBoxes
{
public:
    enum class Buttons { Ok, YesNoCancel };

    struct Box
    {
        QString title;
        QString text;
        Buttons buttons = Buttons::Ok;
    };

    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button pressed (Cancel when the box is closed).
    virtual QMessageBox::StandardButton show(QWidget *parent, const Box &box) = 0;

    // The one in use; the real boxes unless a test installed its own.
    static MessageBoxes &current();
    // Installs boxes (nullptr restores the real ones); the caller keeps ownership.
    static void install(MessageBoxes *boxes);
};

// An OK box; the title defaults to the application title, the model name.
// Gives a box the real boxes' title, plain text, buttons and default: as the user sees it.
void setUpMessageBox(QMessageBox &message, const MessageBoxes::Box &box);

void showMessage(QWidget *parent, const QString &text, const QString &title = QString());
// A Yes/No/Cancel box without icon, Yes the default.
QMessageBox::StandardButton askYesNoCancel(QWidget *parent, const QString &title,
                                           const QString &text);

} // namespace qx40

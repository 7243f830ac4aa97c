// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/messageboxes.h"

#include "model/constants.h"

namespace qx40 {

namespace {

class RealMessageBoxes : public MessageBoxes
{
public:
    QMessageBox::StandardButton show(QWidget *parent, const Box &box) override
    {
        // A modal box on the stack; exec blocks until the user answers.
        QMessageBox message(parent);
        setUpMessageBox(message, box);
        const int answer = message.exec();
        // Any answer other than Yes, No or Ok maps to Cancel, so the Escape key and the close box
        // both give Cancel.
        return answer == QMessageBox::Yes || answer == QMessageBox::No || answer == QMessageBox::Ok
                   ? QMessageBox::StandardButton(answer)
                   : QMessageBox::Cancel;
    }
};

RealMessageBoxes g_real;
// Points at the real boxes until install replaces them.
MessageBoxes *g_current = &g_real;

} // namespace

void setUpMessageBox(QMessageBox &message, const MessageBoxes::Box &box)
{
    message.setWindowTitle(box.title);
    // Names come from the user and the file system: "<b>x" is a name, not markup.
    message.setTextFormat(Qt::PlainText);
    message.setText(box.text);
    message.setIcon(QMessageBox::NoIcon);
    if (box.buttons == MessageBoxes::Buttons::YesNoCancel) {
        message.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Return answers Yes; Escape gives Cancel.
        message.setDefaultButton(QMessageBox::Yes);
        message.setEscapeButton(QMessageBox::Cancel);
    } else {
        message.setStandardButtons(QMessageBox::Ok);
    }
}

MessageBoxes &MessageBoxes::current()
{
    return *g_current;
}

void MessageBoxes::install(MessageBoxes *boxes)
{
    // Null installs the real boxes again.
    g_current = boxes ? boxes : &g_real;
}

void showMessage(QWidget *parent, const QString &text, const QString &title)
{
    // An empty title is replaced by the model name.
    MessageBoxes::current().show(parent, {title.isEmpty() ? QString::fromLatin1(ModelName) : title,
                                          text, MessageBoxes::Buttons::Ok});
}

QMessageBox::StandardButton askYesNoCancel(QWidget *parent, const QString &title,
                                           const QString &text)
{
    return MessageBoxes::current().show(parent, {title, text, MessageBoxes::Buttons::YesNoCancel});
}

} // namespace qx40

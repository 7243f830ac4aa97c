// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/messageboxes.h"

#include <QList>
#include <functional>

// Answers every message box at once and records what was shown, in order. Installs itself
// for its lifetime.
class RecordingMessageBoxes : public qx40::MessageBoxes
{
public:
    RecordingMessageBoxes() { install(this); }
    ~RecordingMessageBoxes() override { install(nullptr); }

    QList<Box> shown;
    // Answers to give, first to last; Ok for an OK box and Cancel otherwise once they run out.
    QList<QMessageBox::StandardButton> answers;
    // Called as each box is shown, before it is answered.
    std::function<void(const Box &)> onShow;

    QMessageBox::StandardButton show(QWidget *, const Box &box) override
    {
        shown.append(box);
        if (onShow)
            onShow(box);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return box.buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    }
};

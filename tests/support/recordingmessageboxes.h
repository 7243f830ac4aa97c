#pragma once

#include "ui/messageboxes.h"

#include <QList>
#include <functional>

// Answers message boxes without showing them and keeps what was asked.
class RecordingMessageBoxes : public qx40::MessageBoxes
{
public:
    QList<Box> shown;
    // Taken in order; when none is left, OK boxes answer Ok and questions Cancel.
    QList<QMessageBox::StandardButton> answers;
    std::function<void(const Box &)> onShow;

    RecordingMessageBoxes() { install(this); }
    ~RecordingMessageBoxes() override { install(nullptr); }

    QMessageBox::StandardButton show(QWidget *, const Box &box) override
    {
        shown << box;
        if (onShow)
            onShow(box);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return box.buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    }
};

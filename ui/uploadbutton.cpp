// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/uploadbutton.h"

#include "ui/captions.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

namespace qx40 {

namespace {

// Windows' own style draws push buttons as the system does and ignores the palette's button
// colour; there a style sheet paints the face, and only while it is coloured. The application's
// style, not the button's: a button with a style sheet has a style of its own.
bool styleIgnoresButtonColour()
{
    return QApplication::style()->name().compare(QLatin1String("windowsvista"),
                                                 Qt::CaseInsensitive) == 0;
}

} // namespace

void showUploadButtonState(QPushButton *button, UploadButtonState state)
{
    // Idle: the button face the style gives, and the tooltip describes the button.
    QPalette palette;
    QString meaning;
    QString faceSheet;
    if (state != UploadButtonState::Idle) {
        const bool failed = state == UploadButtonState::Failed;
        const QColor face = failed ? QColor(255, 0, 0) : QColor(0, 255, 0);
        palette = button->palette();
        palette.setColor(QPalette::Button, face);
        // Both faces are bright on every desktop; a dark desktop's light caption would vanish.
        palette.setColor(QPalette::ButtonText, Qt::black);
        meaning = failed ? QStringLiteral("upload failed") : QStringLiteral("upload in progress");
        if (styleIgnoresButtonColour())
            faceSheet =
                QStringLiteral(
                    "QPushButton { background-color: %1; color: %2; border: 1px solid %3; }")
                    .arg(face.name(), palette.color(QPalette::ButtonText).name(),
                         palette.color(QPalette::Shadow).name());
    }
    setCaption(button, state == UploadButtonState::Idle ? QStringLiteral("Upload")
                                                        : QStringLiteral("Uploading"));
    // Taking a style sheet away puts back the palette the button had when it was set: the
    // palette comes after it.
    button->setStyleSheet(faceSheet);
    button->setPalette(palette);
    // The colour alone would not reach a screen reader.
    button->setAccessibleDescription(meaning);
}

} // namespace qx40

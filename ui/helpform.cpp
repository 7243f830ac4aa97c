// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/helpform.h"

#include "model/constants.h"
#include "ui/backdrop.h"
#include "ui/layout.h"
#include "ui/windowopening.h"

#include <QPlainTextEdit>

namespace qx40 {

// The model name is converted once and spliced into the second, fourth and fifth literal pieces of
// the first and last paragraphs, so each mention reads the same.
QString helpText()
{
    const QString model = QLatin1String(ModelName);
    const QString paragraphs[] = {
        QStringLiteral("This programming interface will allow you to create serial strings that "
                       "will then be transmitted from the ") +
            model +
            QStringLiteral(" to your serial device in order to control the device. This "
                           "programming interface will also allow you to specify the baud rate "
                           "at which these serial strings are transmitted to your device."),
        QStringLiteral(
            "To configure the commands to be transmitted to the device, first select the Action "
            "String you want to edit using the drop down menu. Once you have selected the "
            "command you want to edit you can begin entering the serial commands to issue to the "
            "device for that trigger source choice. To enter ASCII characters, just type "
            "direction into the Serial String textbox. If your device requires hexadecimal "
            "bytes, enter the hex code for the byte necessary into the text box above the "
            "'Insert Hex' button then click 'Insert Hex'."),
        QStringLiteral(
            "If you want to issue multiple serial commands to your device for one action item in "
            "the Action String menu, you may need to include a wait between the commands so the "
            "device has time to process the commands. We recommend a few seconds between "
            "differnt commands. To insert a wait time just select the length of time you wish to "
            "wait from the Insert Wait dropdown menu. You will now see this wait in the Serial "
            "String textbox."),
        QStringLiteral("Connect the ") + model +
            QStringLiteral(" to the PC using the supplied null-modem serial cable. Slide the "
                           "switch below the power LED to PRG. Power on the ") +
            model +
            QStringLiteral(" and then click 'Upload'. All the commands you defined and the baud "
                           "rate for the device will be uploaded and stored in the ") +
            model +
            QStringLiteral(" in non-volatile memory. Slide the switch back to RUN when done."),
    };
    // Copying the array into a QStringList lets join put "\n\n" only between entries: four
    // paragraphs give three blank-line separators and no trailing empty line.
    return QStringList(std::begin(paragraphs), std::end(paragraphs)).join(QStringLiteral("\n\n"));
}

// Qt::Window makes the help a top-level window of its own rather than a child drawn inside the
// parent.
HelpForm::HelpForm(QWidget *parent) : ModelessDialog(parent, Qt::Window)
{
    // The returned backdrop parents the text view, so the view is drawn over the decorative
    // background.
    Backdrop *backdrop = setUpSizableWindow(this, "Help_form", QStringLiteral("Help"), {511, 414});

    // Looks as a label does: no frame, the background picture behind the text. A face wider
    // than the layout's scrolls rather than cutting the text off.
    m_helpText = new QPlainTextEdit(backdrop);
    m_helpText->setObjectName(QStringLiteral("HelpText"));
    m_helpText->setAccessibleName(QStringLiteral("Help text"));
    // 9.75 points is the labels' size, in keeping with the view looking like a label.
    m_helpText->setFont(uiFont(9.75));
    m_helpText->setReadOnly(true);
    // A caret to read by, line by line.
    m_helpText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Tab moves the focus on to the next control instead of being taken by the view, so a keyboard
    // user can leave it.
    m_helpText->setTabChangesFocus(true);
    m_helpText->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar the text wraps to the view's width, leaving only vertical scrolling.
    m_helpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport paints no background of its own, so the backdrop shows through behind the text.
    m_helpText->viewport()->setAutoFillBackground(false);
    // Its text lies on the light backdrop, not on the palette's base.
    QPalette ink = m_helpText->palette();
    ink.setColor(QPalette::Text, Qt::black);
    m_helpText->setPalette(ink);
    // No inner margin, so the text starts at the edge of the rectangle placed below.
    m_helpText->document()->setDocumentMargin(0);
    // The figures are pixels at 96 DPI, scaled by place; at that density the view ends at x 504
    // and y 408, inside the 511 by 414 size given above.
    place(m_helpText, 12, 6, 492, 402);

    m_helpText->setPlainText(helpText());
    // The focus starts in the text, so reading and scrolling begin there at once.
    m_helpText->setFocus();
}

void HelpForm::showEvent(QShowEvent *event)
{
    // This runs on every show, not only the first; ByWindowSystem leaves the position to the
    // window system.
    prepareToOpen(this, Placement::ByWindowSystem);
    // Not QDialog's, which would centre the window.
    QWidget::showEvent(event);
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/configurationview.h"

#include "ui/backdrop.h"
#include "ui/layout.h"
#include "ui/windowlook.h"
#include "ui/windowopening.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace qx40 {

namespace {
// The Close button, from 550 to 573, sits below the text box, which ends at 546 (4 + 542).
constexpr QSize kClientSize(435, 585);
constexpr QRect kCloseButtonRect(176, 550, 67, 24);
} // namespace

// With Qt::Window the view is a top-level window with its own frame, even though it has a parent.
ConfigurationView::ConfigurationView(QWidget *parent) : ModelessDialog(parent, Qt::Window)
{
    Backdrop *backdrop = setUpSizableWindow(this, "Configuration",
                                            QStringLiteral("Current Configuration"), kClientSize);

    m_summaryText = new QPlainTextEdit(backdrop);
    m_summaryText->setObjectName(QStringLiteral("ConfigText"));
    m_summaryText->setAccessibleName(QStringLiteral("Configuration summary"));
    m_summaryText->setFont(uiFont(8.25));
    m_summaryText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_summaryText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_summaryText->setWordWrapMode(QTextOption::WordWrap);
    // Nothing reads the text back, so a tab typed there would only trap the keyboard.
    m_summaryText->setTabChangesFocus(true);
    place(m_summaryText, 5, 4, 421, 542);

    m_closeButton = new QPushButton(QStringLiteral("Close"), backdrop);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setAccessibleName(QStringLiteral("Close"));
    m_closeButton->setFont(uiFont(8.25, true));
    makeWhite(m_closeButton);
    // A default button is drawn as a focused one, so that the focus could not be seen to
    // leave it; Return on it still closes the window (keyPressEvent).
    m_closeButton->setAutoDefault(false);
    placeAt(m_closeButton, kCloseButtonRect);
    connect(m_closeButton, &QPushButton::clicked, this, &ConfigurationView::close);

    // Tab goes from Close to the text and back, and the window opens with the focus on Close.
    setTabOrder(m_closeButton, m_summaryText);
    m_closeButton->setFocus();
}

void ConfigurationView::setSummary(const QByteArray &summary)
{
    // Each byte becomes one character, and each CR LF becomes a single LF, so every line ends in
    // one break.
    QString text = QString::fromLatin1(summary);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_summaryText->setPlainText(text);
}

void ConfigurationView::present()
{
    show();
    raise();
    activateWindow();
}

void ConfigurationView::showEvent(QShowEvent *event)
{
    // fitControlsToHeight reads height(), so it runs after prepareToOpen has placed the window.
    prepareToOpen(this, Placement::Centred);
    fitControlsToHeight();
    ModelessDialog::showEvent(event);
}

void ConfigurationView::fitControlsToHeight()
{
    // At 96 dpi, a window that gets only 545 of its 585 pixels lacks 40. The text box shrinks from
    // 542 to 502, and Close moves up from 550 to 510. std::min keeps the text height from going
    // negative, and starting from layoutRect each time keeps repeated showings from shrinking the
    // controls further.
    const int lacking = scaled(this, kClientSize.height()) - height();
    if (lacking <= 0)
        return;
    const QRect text = layoutRect(m_summaryText);
    m_summaryText->setGeometry(text.adjusted(0, 0, 0, -std::min(lacking, text.height())));
    m_closeButton->setGeometry(layoutRect(m_closeButton).translated(0, -lacking));
}

void ConfigurationView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that modifier is masked out; any other
    // modifier, or focus elsewhere, passes the key on to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        focusWidget() == m_closeButton) {
        m_closeButton->click();
        return;
    }
    ModelessDialog::keyPressEvent(event);
}

void ConfigurationView::closeEvent(QCloseEvent *event)
{
    // closing is sent before the base class handles the close, for both the Close button and the
    // close box.
    emit closing();
    ModelessDialog::closeEvent(event);
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/configurationview.h"

#include "ui/backdrop.h"
#include "ui/layout.h"
#include "ui/windowopening.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace qx40 {

namespace {
constexpr QSize kClientSize(435, 585);
constexpr QRect kCloseButtonRect(176, 550, 67, 24);
} // namespace

ConfigurationView::ConfigurationView(QWidget *parent) : ModelessDialog(parent, Qt::Window)
{
    Backdrop *backdrop = setUpSizableWindow(this, "Configuration",
                                            QStringLiteral("Current Configuration"), kClientSize);

    ConfigText = new QPlainTextEdit(backdrop);
    ConfigText->setObjectName(QStringLiteral("ConfigText"));
    ConfigText->setAccessibleName(QStringLiteral("Configuration summary"));
    ConfigText->setFont(uiFont(8.25));
    ConfigText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ConfigText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ConfigText->setWordWrapMode(QTextOption::WordWrap);
    // Nothing reads the text back, so a tab typed there would only trap the keyboard.
    ConfigText->setTabChangesFocus(true);
    place(ConfigText, 5, 4, 421, 542);

    CloseButton = new QPushButton(QStringLiteral("Close"), backdrop);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAccessibleName(QStringLiteral("Close"));
    CloseButton->setFont(uiFont(8.25, true));
    QPalette white = CloseButton->palette();
    white.setColor(QPalette::Button, Qt::white);
    CloseButton->setPalette(white);
    // A default button is drawn as a focused one, so that the focus could not be seen to
    // leave it; Return on it still closes the window (keyPressEvent).
    CloseButton->setAutoDefault(false);
    placeAt(CloseButton, kCloseButtonRect);
    connect(CloseButton, &QPushButton::clicked, this, &ConfigurationView::CloseButton_Click);

    setTabOrder(CloseButton, ConfigText);
    CloseButton->setFocus();
}

void ConfigurationView::setSummary(const QByteArray &summary)
{
    QString text = QString::fromLatin1(summary);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ConfigText->setPlainText(text);
}

void ConfigurationView::present()
{
    show();
    raise();
    activateWindow();
}

void ConfigurationView::CloseButton_Click()
{
    close();
}

void ConfigurationView::showEvent(QShowEvent *event)
{
    prepareToOpen(this, Placement::Centred);
    fitControlsToHeight();
    ModelessDialog::showEvent(event);
}

void ConfigurationView::fitControlsToHeight()
{
    const int lacking = scaled(this, kClientSize.height()) - height();
    if (lacking <= 0)
        return;
    const QRect text = layoutRect(ConfigText);
    ConfigText->setGeometry(text.adjusted(0, 0, 0, -std::min(lacking, text.height())));
    CloseButton->setGeometry(layoutRect(CloseButton).translated(0, -lacking));
}

void ConfigurationView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        focusWidget() == CloseButton) {
        CloseButton->click();
        return;
    }
    ModelessDialog::keyPressEvent(event);
}

void ConfigurationView::closeEvent(QCloseEvent *event)
{
    emit closing();
    ModelessDialog::closeEvent(event);
}

} // namespace qx40

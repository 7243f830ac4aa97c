#include "ui/configurationview.h"

#include "ui/backdrop.h"
#include "ui/layout.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qx40 {

ConfigurationView::ConfigurationView(QWidget *parent) : QWidget(parent, Qt::Window)
{
    Backdrop *backdrop = setUpSizableWindow(this, "Configuration",
                                            QStringLiteral("Current Configuration"), {435, 585});

    ConfigText = new QPlainTextEdit(backdrop);
    ConfigText->setObjectName(QStringLiteral("ConfigText"));
    ConfigText->setAccessibleName(QStringLiteral("Configuration summary"));
    ConfigText->setFont(uiFont(8.25));
    ConfigText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ConfigText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ConfigText->setWordWrapMode(QTextOption::WordWrap);
    place(ConfigText, 5, 4, 421, 542);

    CloseButton = new QPushButton(QStringLiteral("Close"), backdrop);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAccessibleName(QStringLiteral("Close"));
    CloseButton->setFont(uiFont(8.25, true));
    QPalette white = CloseButton->palette();
    white.setColor(QPalette::Button, Qt::white);
    CloseButton->setPalette(white);
    place(CloseButton, 176, 550, 67, 24);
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
    if (!m_placed) {
        centreOnScreen(this);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void ConfigurationView::CloseButton_Click()
{
    close();
}

void ConfigurationView::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's controls, menu, toolbar and tab order.
#include "ui/mainform.h"

#include "ui/backdrop.h"
#include "ui/clickablelineedit.h"
#include "ui/layout.h"
#include "ui/serialstringedit.h"
#include "ui/toolbaricons.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace qx40 {

namespace {
const QColor kWindowGrey(224, 224, 224);
constexpr qreal kNamePoints = 12.0;

void name(QWidget *control, const char *objectName, const QString &accessibleName)
{
    control->setObjectName(QLatin1String(objectName));
    control->setAccessibleName(accessibleName);
}

QLabel *makeLabel(QWidget *parent, const char *objectName, const QString &text, const QFont &font,
                  const QColor &background)
{
    auto *label = new QLabel(text, parent);
    name(label, objectName, text);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
    return label;
}

QComboBox *makeList(QWidget *parent, const char *objectName, const QString &accessibleName,
                    const QString &toolTip = QString())
{
    auto *list = new QComboBox(parent);
    name(list, objectName, accessibleName);
    list->setEditable(false);
    list->setFont(uiFont(kControlPoints, true));
    list->setToolTip(toolTip);
    return list;
}

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &text,
                        const QString &toolTip = QString())
{
    auto *button = new QPushButton(text, parent);
    name(button, objectName, text);
    button->setFont(uiFont(kControlPoints, true));
    button->setToolTip(toolTip);
    return button;
}
} // namespace

void MainForm::buildControls()
{
    m_backdrop = new Backdrop(this);
    m_backdrop->setObjectName(QStringLiteral("Image1"));
    m_backdrop->setBaseColour(kWindowGrey);
    m_backdrop->setPictureRect(QRect(0, 24, 640, 480));
    m_backdrop->setFrame(QRect(QPoint(23, 161), QPoint(598, 413)));
    m_backdrop->setFixedSize(scaled(this, 640), scaled(this, 504));
    setCentralWidget(m_backdrop);
    QWidget *area = m_backdrop;

    const QFont labelFont = uiFont(kLabelPoints, true);
    // Form_Load gives the value labels their captions.
    NameLabel = makeLabel(area, "NameLabel", QString(), uiFont(kNamePoints, true), kWindowGrey);
    place(NameLabel, 16, 72, 111, 20);
    VersionLabel = makeLabel(area, "VersionLabel", QString(), QApplication::font(), kWindowGrey);
    place(VersionLabel, 16, 95, 111, 17);

    BaudRateLabel =
        makeLabel(area, "BaudRateLabel", QStringLiteral("Baud Rate"), labelFont, kWindowGrey);
    place(BaudRateLabel, 24, 136, 85, 17);
    BaudRate = makeList(area, "BaudRate", QStringLiteral("Baud Rate"),
                        QStringLiteral("Select the baudrate at which your projector operates"));
    place(BaudRate, 104, 134, 77, 21);
    BaudRateLabel->setBuddy(BaudRate);

    KeypadButtonsLabel = makeLabel(area, "KeypadButtonsLabel", QStringLiteral("Action String"),
                                   labelFont, kWindowGrey);
    place(KeypadButtonsLabel, 40, 176, 88, 16);
    ButtonCombo = makeList(area, "ButtonCombo", QStringLiteral("Action String"),
                           QStringLiteral("Choose the command you want to edit"));
    place(ButtonCombo, 36, 200, 178, 21);
    KeypadButtonsLabel->setBuddy(ButtonCombo);

    LabelStartupString =
        makeLabel(area, "LabelStartupString", QStringLiteral("Send Startup String"), labelFont,
                  QApplication::palette().color(QPalette::Button));
    place(LabelStartupString, 241, 176, 135, 22);
    LabelStartupString->hide();
    StartupCondition = makeList(area, "StartupCondition", QStringLiteral("Send Startup String"));
    place(StartupCondition, 238, 200, 139, 21);
    StartupCondition->hide();
    LabelStartupString->setBuddy(StartupCondition);

    HexText = new ClickableLineEdit(area);
    name(HexText, "HexText", QStringLiteral("Hex entry"));
    HexText->setFont(uiFont(kControlPoints, true));
    place(HexText, 427, 173, 33, 21);
    HexButton = makeButton(area, "HexButton", QStringLiteral("Insert Hex"),
                           QStringLiteral("Enter a hexadecimal number from 0 to FF"));
    place(HexButton, 404, 200, 80, 23);

    // The list's label for assistive technology, named as the help text names the list. It
    // lies under the list and draws nothing: the layout shows no caption there.
    WaitTimeLabel = new QLabel(QStringLiteral("Insert Wait"), area);
    name(WaitTimeLabel, "WaitTimeLabel", WaitTimeLabel->text());
    WaitTimeLabel->setFont(uiFont(kControlPoints, true));
    QPalette unseen = WaitTimeLabel->palette();
    unseen.setColor(QPalette::WindowText, Qt::transparent);
    WaitTimeLabel->setPalette(unseen);
    place(WaitTimeLabel, 511, 173, 73, 21);
    WaitTime = makeList(area, "WaitTime", WaitTimeLabel->text());
    place(WaitTime, 511, 173, 73, 21);
    WaitTimeLabel->setBuddy(WaitTime);
    WaitButton = makeButton(area, "WaitButton", QStringLiteral("Insert Wait"),
                            QStringLiteral("This will insert a wait into the Serial String"));
    place(WaitButton, 508, 200, 80, 23);

    SerOutText = new SerialStringEdit(area);
    name(SerOutText, "SerOutText", QStringLiteral("Serial String"));
    SerOutText->setFont(labelFont);
    SerOutText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SerOutText->setTabChangesFocus(true);
    place(SerOutText, 34, 235, 553, 132);

    QFont boldItalic = uiFont(kLabelPoints, true, true);
    StringLengthLabel = makeLabel(area, "StringLengthLabel", QStringLiteral("String Length:"),
                                  boldItalic, kWindowGrey);
    place(StringLengthLabel, 32, 384, 129, 17);
    StringLengthLbl = makeLabel(area, "StringLengthLbl", QString(), boldItalic, kWindowGrey);
    place(StringLengthLbl, 136, 384, 71, 17);

    PercentLabel =
        makeLabel(area, "PercentLabel", QStringLiteral("Percent Complete"), labelFont, kWindowGrey);
    place(PercentLabel, 24, 440, 127, 22);
    PercentLabel->hide();
    PercentageLabel =
        makeLabel(area, "PercentageLabel", QStringLiteral("0 %"), labelFont, kWindowGrey);
    place(PercentageLabel, 160, 440, 76, 16);
    PercentageLabel->hide();

    ShowConfig = makeButton(area, "ShowConfig", QStringLiteral("Show Config"));
    place(ShowConfig, 506, 432, 83, 23);

    ProgressBar = new QProgressBar(area);
    name(ProgressBar, "ProgressBar", QStringLiteral("Upload progress"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setMinimum(0);
    place(ProgressBar, 24, 464, 392, 18);
    ProgressBar->hide();

    UploadButton =
        makeButton(area, "UploadButton", QStringLiteral("Upload"),
                   QStringLiteral("Upload all the Serial Strings and Baud Rate into the device"));
    place(UploadButton, 506, 464, 83, 23);

    for (QLabel *label : {BaudRateLabel, KeypadButtonsLabel, LabelStartupString, PercentLabel,
                          StringLengthLabel, WaitTimeLabel})
        fitCaption(label);

    UploadTracker = new QTimer(this);
    UploadTracker->setObjectName(QStringLiteral("UploadTracker"));
    UploadTracker->setTimerType(Qt::PreciseTimer);
}

void MainForm::buildMenuAndToolbar()
{
    // Alt+F and Alt+H open the menus. The style decides whether the letters show underlined.
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    const auto addItem = [](QMenu *menu, const char *objectName, const QString &text,
                            const QKeySequence &shortcut) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(objectName));
        action->setShortcut(shortcut);
        return action;
    };
    New = addItem(file, "New", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Load = addItem(file, "Load", QStringLiteral("Load"), QKeySequence(Qt::CTRL | Qt::Key_L));
    Save = addItem(file, "Save", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Quit = addItem(file, "Quit", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    Content = addItem(help, "Content", QStringLiteral("Content"), QKeySequence());

    FileToolbar = new QToolBar(m_backdrop);
    name(FileToolbar, "FileToolbar", QStringLiteral("File toolbar"));
    FileToolbar->setIconSize(QSize(16, 16));
    FileToolbar->setMovable(false);
    place(FileToolbar, 0, 0, 640, 24);
    const struct
    {
        const char *key;
        QString toolTip;
        QIcon icon;
    } buttons[] = {
        {"NewFile", QStringLiteral("New File"), newFileIcon()},
        {"OpenFile", QStringLiteral("Open File"), openFileIcon()},
        {"SaveFile", QStringLiteral("Save File"), saveFileIcon()},
    };
    for (const auto &button : buttons) {
        if (!FileToolbar->actions().isEmpty())
            FileToolbar->addSeparator();
        QAction *action = FileToolbar->addAction(button.icon, button.toolTip);
        action->setObjectName(QLatin1String(button.key));
        action->setData(QLatin1String(button.key));
        action->setToolTip(button.toolTip);
        QWidget *toolButton = FileToolbar->widgetForAction(action);
        toolButton->setObjectName(QLatin1String(button.key));
        toolButton->setAccessibleName(button.toolTip);
        toolButton->setFocusPolicy(Qt::TabFocus);
    }
}

void MainForm::setTabOrderOfControls()
{
    QList<QWidget *> order{UploadButton, ButtonCombo, HexText,    WaitTime,
                           WaitButton,   HexButton,   SerOutText, BaudRate};
    for (QAction *action : FileToolbar->actions()) {
        if (!action->isSeparator())
            order.append(FileToolbar->widgetForAction(action));
    }
    order << ShowConfig << StartupCondition;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    UploadButton->setFocus();
}

} // namespace qx40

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
#include "ui/windowlook.h"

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
// One grey for the backdrop's base and every label's background, so the labels blend into the
// window.
const QColor kWindowGrey(224, 224, 224);
constexpr qreal kNamePoints = 12.0;

// Sets both the object name, by which the form's controls are looked up, and the name assistive
// technology reads out.
void name(QWidget *control, const char *objectName, const QString &accessibleName)
{
    control->setObjectName(QLatin1String(objectName));
    control->setAccessibleName(accessibleName);
}

// The label fills its own background in the window grey instead of letting the backdrop's picture
// show through its rectangle.
QLabel *makeLabel(QWidget *parent, const char *objectName, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    name(label, objectName, text);
    label->setFont(font);
    label->setAutoFillBackground(true);
    setLayoutColour(label, QPalette::Window, kWindowGrey, QPalette::WindowText);
    return label;
}

// Not editable, so the user can only pick one of the entries the program fills in.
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

// The button's caption also serves as its accessible name.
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
    // The backdrop is the central widget and the parent of every control. Its fixed size is 640 by
    // 504, which is the 480-high picture starting at y 24 plus the 24-high toolbar strip above it.
    m_backdrop = new Backdrop(this);
    m_backdrop->setObjectName(QStringLiteral("Image1"));
    m_backdrop->setBaseColour(kWindowGrey);
    m_backdrop->setPictureRect(QRect(0, 24, 640, 480));
    // The frame spans (23, 161) to (598, 413), enclosing the action list, the hex and wait
    // controls, the serial string and the string length line.
    m_backdrop->setFrame(QRect(QPoint(23, 161), QPoint(598, 413)));
    m_backdrop->setFixedSize(scaled(this, 640), scaled(this, 504));
    setCentralWidget(m_backdrop);
    QWidget *area = m_backdrop;

    const QFont labelFont = uiFont(kLabelPoints, true);
    // resetToNewConfiguration gives the value labels their captions.
    m_modelNameLabel = makeLabel(area, "NameLabel", QString(), uiFont(kNamePoints, true));
    place(m_modelNameLabel, 16, 72, 111, 20);
    m_versionLabel = makeLabel(area, "VersionLabel", QString(), QApplication::font());
    place(m_versionLabel, 16, 95, 111, 17);

    m_baudRateCaption = makeLabel(area, "BaudRateLabel", QStringLiteral("Baud Rate"), labelFont);
    place(m_baudRateCaption, 24, 136, 85, 17);
    m_baudRateList =
        makeList(area, "BaudRate", QStringLiteral("Baud Rate"),
                 QStringLiteral("Select the baudrate at which your projector operates"));
    place(m_baudRateList, 104, 134, 77, 21);
    // Pairs the caption with its list, so the caption names the list for assistive technology.
    m_baudRateCaption->setBuddy(m_baudRateList);

    m_actionCaption =
        makeLabel(area, "KeypadButtonsLabel", QStringLiteral("Action String"), labelFont);
    place(m_actionCaption, 40, 176, 88, 16);
    m_actionList = makeList(area, "ButtonCombo", QStringLiteral("Action String"),
                            QStringLiteral("Choose the command you want to edit"));
    place(m_actionList, 36, 200, 178, 21);
    m_actionCaption->setBuddy(m_actionList);

    m_startupConditionCaption =
        makeLabel(area, "LabelStartupString", QStringLiteral("Send Startup String"), labelFont);
    // On the desktop's button face, and so in its ink, whichever palette is current.
    m_startupConditionCaption->setBackgroundRole(QPalette::Button);
    m_startupConditionCaption->setForegroundRole(QPalette::ButtonText);
    place(m_startupConditionCaption, 241, 176, 135, 22);
    // Caption and list stay hidden until ButtonCombo_Click selects the startup item.
    m_startupConditionCaption->hide();
    m_startupConditionList =
        makeList(area, "StartupCondition", QStringLiteral("Send Startup String"));
    place(m_startupConditionList, 238, 200, 139, 21);
    m_startupConditionList->hide();
    m_startupConditionCaption->setBuddy(m_startupConditionList);

    // A ClickableLineEdit, so a click reaches HexText_Click, which clears the placeholder or
    // selects the two digits.
    m_hexEntry = new ClickableLineEdit(area);
    name(m_hexEntry, "HexText", QStringLiteral("Hex entry"));
    m_hexEntry->setFont(uiFont(kControlPoints, true));
    place(m_hexEntry, 427, 173, 33, 21);
    m_insertHexButton = makeButton(area, "HexButton", QStringLiteral("Insert Hex"),
                                   QStringLiteral("Enter a hexadecimal number from 0 to FF"));
    place(m_insertHexButton, 404, 200, 80, 23);

    // The list's label for assistive technology, named as the help text names the list. It
    // lies under the list and draws nothing: the layout shows no caption there.
    m_waitCaption = new QLabel(QStringLiteral("Insert Wait"), area);
    name(m_waitCaption, "WaitTimeLabel", m_waitCaption->text());
    m_waitCaption->setFont(uiFont(kControlPoints, true));
    // Transparent ink: the label keeps its text and size for assistive technology but draws
    // nothing.
    QPalette unseen = m_waitCaption->palette();
    unseen.setColor(QPalette::WindowText, Qt::transparent);
    m_waitCaption->setPalette(unseen);
    place(m_waitCaption, 511, 173, 73, 21);
    m_waitList = makeList(area, "WaitTime", m_waitCaption->text());
    // Same rectangle as the caption; being created later, the list stacks above it and covers it.
    place(m_waitList, 511, 173, 73, 21);
    m_waitCaption->setBuddy(m_waitList);
    m_insertWaitButton =
        makeButton(area, "WaitButton", QStringLiteral("Insert Wait"),
                   QStringLiteral("This will insert a wait into the Serial String"));
    place(m_insertWaitButton, 508, 200, 80, 23);

    m_serialString = new SerialStringEdit(area);
    name(m_serialString, "SerOutText", QStringLiteral("Serial String"));
    m_serialString->setFont(labelFont);
    // The vertical scroll bar is always shown, so the edit's width does not change as the string
    // grows.
    m_serialString->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of inserting a tab character into the serial string.
    m_serialString->setTabChangesFocus(true);
    place(m_serialString, 34, 235, 553, 132);

    QFont boldItalic = uiFont(kLabelPoints, true, true);
    m_stringLengthCaption =
        makeLabel(area, "StringLengthLabel", QStringLiteral("String Length:"), boldItalic);
    place(m_stringLengthCaption, 32, 384, 129, 17);
    m_stringLengthValue = makeLabel(area, "StringLengthLbl", QString(), boldItalic);
    place(m_stringLengthValue, 136, 384, 71, 17);

    m_percentCaption =
        makeLabel(area, "PercentLabel", QStringLiteral("Percent Complete"), labelFont);
    place(m_percentCaption, 24, 440, 127, 22);
    // The percent display and the progress bar stay hidden until UploadButton_Click shows them;
    // endUpload hides them again.
    m_percentCaption->hide();
    m_percentValue = makeLabel(area, "PercentageLabel", QStringLiteral("0 %"), labelFont);
    place(m_percentValue, 160, 440, 76, 16);
    m_percentValue->hide();

    m_showSummaryButton = makeButton(area, "ShowConfig", QStringLiteral("Show Config"));
    place(m_showSummaryButton, 506, 432, 83, 23);

    m_progressBar = new QProgressBar(area);
    name(m_progressBar, "ProgressBar", QStringLiteral("Upload progress"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setMinimum(0);
    place(m_progressBar, 24, 464, 392, 18);
    m_progressBar->hide();

    m_uploadButton =
        makeButton(area, "UploadButton", QStringLiteral("Upload"),
                   QStringLiteral("Upload all the Serial Strings and Baud Rate into the device"));
    place(m_uploadButton, 506, 464, 83, 23);

    // Only the fixed captions are fitted; the value labels, whose text changes at run time, keep
    // their placed sizes.
    for (QLabel *label : {m_baudRateCaption, m_actionCaption, m_startupConditionCaption,
                          m_percentCaption, m_stringLengthCaption, m_waitCaption})
        fitCaption(label);

    m_progressRefreshTimer = new QTimer(this);
    m_progressRefreshTimer->setObjectName(QStringLiteral("UploadTracker"));
    // A precise timer keeps to the millisecond interval given through setUploadTrackerInterval;
    // onUploadSynchronised starts it.
    m_progressRefreshTimer->setTimerType(Qt::PreciseTimer);
}

void MainForm::buildMenuAndToolbar()
{
    // Alt+F and Alt+H open the menus. The style decides whether the letters show underlined.
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // Returns the action so the caller can keep it in its member for connecting later.
    const auto addItem = [](QMenu *menu, const char *objectName, const QString &text,
                            const QKeySequence &shortcut) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(objectName));
        action->setShortcut(shortcut);
        return action;
    };
    m_newAction = addItem(file, "New", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    m_loadAction =
        addItem(file, "Load", QStringLiteral("Load"), QKeySequence(Qt::CTRL | Qt::Key_L));
    m_saveAction =
        addItem(file, "Save", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    m_quitAction =
        addItem(file, "Quit", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    // Content has no shortcut; an empty QKeySequence sets none.
    m_helpContentsAction = addItem(help, "Content", QStringLiteral("Content"), QKeySequence());

    // The toolbar is a child of the backdrop, placed in the 24-pixel strip above the picture,
    // which starts at y 24.
    m_fileToolbar = new QToolBar(m_backdrop);
    name(m_fileToolbar, "FileToolbar", QStringLiteral("File toolbar"));
    m_fileToolbar->setIconSize(QSize(16, 16));
    m_fileToolbar->setMovable(false);
    place(m_fileToolbar, 0, 0, 640, 24);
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
        // The toolbar has actions only after the first button, so a separator goes before every
        // button but the first: New | Open | Save.
        if (!m_fileToolbar->actions().isEmpty())
            m_fileToolbar->addSeparator();
        QAction *action = m_fileToolbar->addAction(button.icon, button.toolTip);
        action->setObjectName(QLatin1String(button.key));
        action->setData(QLatin1String(button.key));
        action->setToolTip(button.toolTip);
        QWidget *toolButton = m_fileToolbar->widgetForAction(action);
        toolButton->setObjectName(QLatin1String(button.key));
        toolButton->setAccessibleName(button.toolTip);
        // TabFocus lets the buttons be reached with Tab but not take focus when clicked.
        toolButton->setFocusPolicy(Qt::TabFocus);
    }
}

void MainForm::setTabOrderOfControls()
{
    // Tab goes through these controls in this order, and the toolbar buttons follow the baud rate
    // list before Show Config and the startup list.
    QList<QWidget *> order{m_uploadButton,     m_actionList,      m_hexEntry,     m_waitList,
                           m_insertWaitButton, m_insertHexButton, m_serialString, m_baudRateList};
    for (QAction *action : m_fileToolbar->actions()) {
        // Separators have widgets too; skipping them keeps the tab order to the buttons.
        if (!action->isSeparator())
            order.append(m_fileToolbar->widgetForAction(action));
    }
    order << m_showSummaryButton << m_startupConditionList;
    // Links each control to the next, so Tab goes from Upload to the action list, then to the hex
    // entry, and so on to the startup list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Focus starts on Upload, the first control in the order.
    m_uploadButton->setFocus();
}

} // namespace qx40

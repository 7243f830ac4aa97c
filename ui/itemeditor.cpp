// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/itemeditor.h"

#include "config/document.h"
#include "model/editing.h"
#include "model/elements.h"
#include "ui/captions.h"
#include "ui/clickablelineedit.h"
#include "ui/keycodes.h"
#include "ui/quietlist.h"
#include "ui/serialstringedit.h"
#include "ui/usermessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace qx40 {

namespace {
// The last item is the one sent at power-on or on CTS assertion.
constexpr int kStartupItem = kItemCount;
constexpr ushort kLastLatin1 = 0xFF;
} // namespace

ItemEditor::ItemEditor(Document &document, const Controls &controls, QWidget *window)
    : QObject(window), m_ui(controls), m_document(document), m_window(window)
{
    connect(m_ui.ButtonCombo, &QComboBox::currentIndexChanged, this,
            &ItemEditor::ButtonCombo_Click);
    connect(m_ui.SerOutText, &QPlainTextEdit::textChanged, this, &ItemEditor::SerOutText_Change);
    m_ui.SerOutText->setKeyDownHandler(
        [this](const QKeyEvent &event) { return SerOutText_KeyDown(virtualKeyFor(event)); });
    connect(m_ui.SerOutText, &SerialStringEdit::clicked, this, &ItemEditor::SerOutText_Click);
    connect(m_ui.SerOutText, &SerialStringEdit::gotFocus, this, &ItemEditor::SerOutText_GotFocus);
    connect(m_ui.HexText, &QLineEdit::textChanged, this, &ItemEditor::HexText_Change);
    connect(m_ui.HexText, &ClickableLineEdit::clicked, this, &ItemEditor::HexText_Click);
    // Return in the entry is the button's own key, as in a dialog with a default button.
    connect(m_ui.HexText, &QLineEdit::returnPressed, m_ui.HexButton, &QPushButton::click);
    connect(m_ui.HexButton, &QPushButton::clicked, this, &ItemEditor::HexButton_Click);
    connect(m_ui.WaitButton, &QPushButton::clicked, this, &ItemEditor::WaitButton_Click);
}

void ItemEditor::clear()
{
    m_currentItem = 1;
    fillQuietly(m_ui.ButtonCombo, itemNames(), countingFrom(1, kItemCount));
    m_ui.SerOutText->setText(QString());
    setCaption(m_ui.StringLengthLbl, QStringLiteral("0"));
    // An entry's wait code is its position.
    fillQuietly(m_ui.WaitTime, waitEntries(), countingFrom(0, kWaitCodeCount));
}

void ItemEditor::showFirstItem()
{
    selectQuietly(m_ui.ButtonCombo, 0);
    ButtonCombo_Click();
}

void ItemEditor::showLoadedItem()
{
    showFirstItem();
    SerOutText_Change();
}

ActionItem &ItemEditor::currentActionItem()
{
    return m_document.configuration().table.item(m_currentItem);
}

void ItemEditor::redisplay()
{
    const ActionItem &item = currentActionItem();
    m_ui.SerOutText->setText(QString::fromLatin1(composeDisplayText(item)));
    m_ui.SerOutText->moveCaretToEnd();
    setCaption(m_ui.StringLengthLbl, QString::number(item.stringLength));
}

void ItemEditor::ButtonCombo_Click()
{
    const QVariant item = m_ui.ButtonCombo->currentData();
    if (item.isValid())
        m_currentItem = item.toInt();
    const bool startup = m_currentItem == kStartupItem;
    m_ui.StartupCondition->setVisible(startup);
    m_ui.LabelStartupString->setVisible(startup);
    redisplay();
    m_ui.HexText->clear();
}

void ItemEditor::SerOutText_Change()
{
    m_ui.SerOutText->moveCaretToEnd();
    ActionItem &item = currentActionItem();
    const QString text = m_ui.SerOutText->text();
    // A character with no one-byte code cannot be sent; it is dropped like one typed at
    // capacity.
    const bool typedOutsideLatin1 =
        text.size() == item.displayLength + 1 && text.back().unicode() > kLastLatin1;
    if (!typedOutsideLatin1)
        applyTextChange(item, text.toLatin1());
    redisplay();
}

bool ItemEditor::SerOutText_KeyDown(int keyCode)
{
    m_ui.SerOutText->moveCaretToEnd();
    ActionItem &item = currentActionItem();
    switch (decideKey(item, keyCode)) {
    case KeyDecision::Swallow:
        return true;
    case KeyDecision::CarriageReturn:
        appendElement(item, carriageReturnElement());
        redisplay();
        return true;
    case KeyDecision::Pass:
        break;
    }
    return false;
}

void ItemEditor::SerOutText_Click()
{
    m_ui.SerOutText->moveCaretToEnd();
}

void ItemEditor::SerOutText_GotFocus()
{
    m_ui.SerOutText->moveCaretToEnd();
}

void ItemEditor::HexText_Change()
{
    m_ui.HexText->setCursorPosition(int(m_ui.HexText->text().size()));
    const QString upper = m_ui.HexText->text().toUpper();
    if (upper != m_ui.HexText->text())
        m_ui.HexText->setText(upper); // runs this handler again, which checks the new text
    const QString entry = m_ui.HexText->text();
    // A character outside Latin-1 becomes '?', which is refused like any other non-digit.
    if (!hexEntryAcceptableWhileTyping(entry.toLatin1())) {
        refuseHexEntry();
    }
}

void ItemEditor::refuseHexEntry()
{
    showInvalidHex(m_window);
    m_ui.HexText->clear();
    m_ui.HexText->setFocus();
}

void ItemEditor::HexText_Click()
{
    if (m_ui.HexText->text() == QLatin1String("XX"))
        m_ui.HexText->clear();
    else
        m_ui.HexText->setSelection(0, 2);
}

void ItemEditor::HexButton_Click()
{
    ActionItem &item = currentActionItem();
    if (!acceptsHexByte(item))
        return;
    const QByteArray entry = m_ui.HexText->text().toUpper().toLatin1();
    switch (decideHexInsert(entry)) {
    case HexInsert::Invalid:
        refuseHexEntry();
        return;
    case HexInsert::Empty:
        // No byte to append, and nothing wrong to report.
        return;
    case HexInsert::Append:
        appendElement(item, hexElement(entry));
        break;
    }
    redisplay();
    m_ui.SerOutText->setFocus();
}

void ItemEditor::WaitButton_Click()
{
    ActionItem &item = currentActionItem();
    bool selected = false;
    const int code = m_ui.WaitTime->currentData().toInt(&selected);
    if (!acceptsWait(item) || !selected)
        return;
    appendElement(item, waitElement(code));
    redisplay();
    m_ui.SerOutText->setFocus();
}

} // namespace qx40

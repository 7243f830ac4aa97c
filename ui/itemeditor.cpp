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
    connect(m_ui.actionList, &QComboBox::currentIndexChanged, this, &ItemEditor::showChosenItem);
    connect(m_ui.serialString, &QPlainTextEdit::textChanged, this,
            &ItemEditor::onSerialStringEdited);
    m_ui.serialString->setKeyDownHandler(
        [this](const QKeyEvent &event) { return handleSerialStringKey(virtualKeyFor(event)); });
    // The editing rules act at the end of the string: a click or the focus arriving puts the
    // caret back there.
    connect(m_ui.serialString, &SerialStringEdit::clicked, m_ui.serialString,
            &SerialStringEdit::moveCaretToEnd);
    connect(m_ui.serialString, &SerialStringEdit::gotFocus, m_ui.serialString,
            &SerialStringEdit::moveCaretToEnd);
    connect(m_ui.hexEntry, &QLineEdit::textChanged, this, &ItemEditor::onHexEntryEdited);
    connect(m_ui.hexEntry, &ClickableLineEdit::clicked, this, &ItemEditor::onHexEntryClicked);
    // Return in the entry is the button's own key, as in a dialog with a default button.
    connect(m_ui.hexEntry, &QLineEdit::returnPressed, m_ui.insertHexButton, &QPushButton::click);
    connect(m_ui.insertHexButton, &QPushButton::clicked, this, &ItemEditor::insertHexByte);
    connect(m_ui.insertWaitButton, &QPushButton::clicked, this, &ItemEditor::insertWait);
}

void ItemEditor::clear()
{
    m_currentItem = 1;
    fillQuietly(m_ui.actionList, itemNames(), countingFrom(1, kItemCount));
    m_ui.serialString->setText(QString());
    setCaption(m_ui.stringLengthValue, QStringLiteral("0"));
    // An entry's wait code is its position.
    fillQuietly(m_ui.waitList, waitEntries(), countingFrom(0, kWaitCodeCount));
}

void ItemEditor::showFirstItem()
{
    selectQuietly(m_ui.actionList, 0);
    showChosenItem();
}

void ItemEditor::showLoadedItem()
{
    showFirstItem();
    onSerialStringEdited();
}

ActionItem &ItemEditor::currentActionItem()
{
    return m_document.configuration().table.item(m_currentItem);
}

void ItemEditor::redisplay()
{
    const ActionItem &item = currentActionItem();
    m_ui.serialString->setText(QString::fromLatin1(composeDisplayText(item)));
    m_ui.serialString->moveCaretToEnd();
    setCaption(m_ui.stringLengthValue, QString::number(item.stringLength));
}

void ItemEditor::showChosenItem()
{
    const QVariant item = m_ui.actionList->currentData();
    if (item.isValid())
        m_currentItem = item.toInt();
    const bool startup = m_currentItem == kStartupItem;
    m_ui.startupConditionList->setVisible(startup);
    m_ui.startupConditionCaption->setVisible(startup);
    redisplay();
    m_ui.hexEntry->clear();
}

void ItemEditor::onSerialStringEdited()
{
    m_ui.serialString->moveCaretToEnd();
    ActionItem &item = currentActionItem();
    const QString text = m_ui.serialString->text();
    // A character with no one-byte code cannot be sent; it is dropped like one typed at
    // capacity.
    const bool typedOutsideLatin1 =
        text.size() == item.displayLength + 1 && text.back().unicode() > kLastLatin1;
    if (!typedOutsideLatin1)
        applyTextChange(item, text.toLatin1());
    redisplay();
}

bool ItemEditor::handleSerialStringKey(int keyCode)
{
    m_ui.serialString->moveCaretToEnd();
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

void ItemEditor::onHexEntryEdited()
{
    m_ui.hexEntry->setCursorPosition(int(m_ui.hexEntry->text().size()));
    const QString upper = m_ui.hexEntry->text().toUpper();
    if (upper != m_ui.hexEntry->text())
        m_ui.hexEntry->setText(upper); // runs this handler again, which checks the new text
    const QString entry = m_ui.hexEntry->text();
    // A character outside Latin-1 becomes '?', which is refused like any other non-digit.
    if (!hexEntryAcceptableWhileTyping(entry.toLatin1())) {
        refuseHexEntry();
    }
}

void ItemEditor::refuseHexEntry()
{
    showInvalidHex(m_window);
    m_ui.hexEntry->clear();
    m_ui.hexEntry->setFocus();
}

void ItemEditor::onHexEntryClicked()
{
    if (m_ui.hexEntry->text() == QLatin1String("XX"))
        m_ui.hexEntry->clear();
    else
        m_ui.hexEntry->setSelection(0, 2);
}

void ItemEditor::insertHexByte()
{
    ActionItem &item = currentActionItem();
    if (!acceptsHexByte(item))
        return;
    const QByteArray entry = m_ui.hexEntry->text().toUpper().toLatin1();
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
    m_ui.serialString->setFocus();
}

void ItemEditor::insertWait()
{
    ActionItem &item = currentActionItem();
    bool selected = false;
    const int code = m_ui.waitList->currentData().toInt(&selected);
    if (!acceptsWait(item) || !selected)
        return;
    appendElement(item, waitElement(code));
    redisplay();
    m_ui.serialString->setFocus();
}

} // namespace qx40

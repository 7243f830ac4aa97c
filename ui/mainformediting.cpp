// The editing commands: the item list, the serial string box, Insert Hex and Insert Wait.
#include "ui/mainform.h"

#include "model/editing.h"
#include "model/elements.h"
#include "ui/clickablelineedit.h"
#include "ui/messageboxes.h"
#include "ui/serialstringedit.h"

#include <QComboBox>
#include <QLabel>

namespace qx40 {

namespace {
constexpr char kInvalidHex[] = "Invalid Hex number. Hex numbers must be between 00 and FF";
constexpr char kStartupItem[] = "Startup String";
constexpr ushort kLastLatin1 = 0xFF;
} // namespace

// Looks up the item selected in the action list; m_currentItem is set by ButtonCombo_Click and
// counts from 1.
ActionItem &MainForm::currentActionItem()
{
    return m_document.configuration().table.item(m_currentItem);
}

void MainForm::redisplay()
{
    const ActionItem &item = currentActionItem();
    SerOutText->setText(QString::fromLatin1(composeDisplayText(item)));
    SerOutText->moveCaretToEnd();
    StringLengthLbl->setText(QString::number(item.stringLength));
}

void MainForm::ButtonCombo_Click()
{
    const QString text = ButtonCombo->currentText();
    const ActionTable &table = m_document.configuration().table;
    // Items are numbered 1 to kItemCount and the first whose name equals the list's text is taken;
    // when no name matches, m_currentItem keeps its previous value.
    for (int n = 1; n <= kItemCount; ++n) {
        if (table.item(n).name == text) {
            m_currentItem = n;
            break;
        }
    }
    // Only the startup item shows the startup condition list and its caption; every other item
    // hides both.
    const bool startup = text == QLatin1String(kStartupItem);
    StartupCondition->setVisible(startup);
    LabelStartupString->setVisible(startup);
    redisplay();
    // Clears any half-typed byte so it cannot be inserted into the newly chosen item.
    HexText->clear();
}

void MainForm::SerOutText_Change()
{
    SerOutText->moveCaretToEnd();
    ActionItem &item = currentActionItem();
    const QString text = SerOutText->text();
    // A character with no one-byte code cannot be sent; it is dropped like one typed at
    // capacity.
    const bool typedOutsideLatin1 =
        text.size() == item.displayLength + 1 && text.back().unicode() > kLastLatin1;
    if (!typedOutsideLatin1)
        applyTextChange(item, text.toLatin1());
    redisplay();
}

bool MainForm::SerOutText_KeyDown(int keyCode)
{
    // The caret is kept at the end, so keys always act on the end of the string.
    SerOutText->moveCaretToEnd();
    ActionItem &item = currentActionItem();
    // Returning true tells the caller the key was handled and must not reach the edit; Pass
    // returns false so the edit processes the key itself.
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

void MainForm::SerOutText_Click()
{
    SerOutText->moveCaretToEnd();
}

void MainForm::SerOutText_GotFocus()
{
    SerOutText->moveCaretToEnd();
}

void MainForm::HexText_Change()
{
    // Keeps the cursor after the last character, so each keystroke adds to the end.
    HexText->setCursorPosition(int(HexText->text().size()));
    const QString upper = HexText->text().toUpper();
    if (upper != HexText->text())
        HexText->setText(upper); // runs this handler again, which checks the new text
    const QString entry = HexText->text();
    // A character outside Latin-1 becomes '?', which is refused like any other non-digit.
    if (!hexEntryAcceptableWhileTyping(entry.toLatin1())) {
        // A refused entry is reported, emptied and refocused, so the user types the byte again
        // from the start.
        showMessage(this, QLatin1String(kInvalidHex));
        HexText->clear();
        HexText->setFocus();
    }
}

void MainForm::HexText_Click()
{
    // The "XX" placeholder is removed on click; any other text is selected whole, so the next
    // keystroke replaces both digits.
    if (HexText->text() == QLatin1String("XX"))
        HexText->clear();
    else
        HexText->setSelection(0, 2);
}

void MainForm::HexButton_Click()
{
    ActionItem &item = currentActionItem();
    // Returns without a message when the item has no room for another hex byte.
    if (!acceptsHexByte(item))
        return;
    // Uppercased and turned into Latin-1 bytes before it is judged, as HexText_Change does.
    const QByteArray entry = HexText->text().toUpper().toLatin1();
    switch (decideHexInsert(entry)) {
    case HexInsert::Invalid:
        showMessage(this, QLatin1String(kInvalidHex));
        HexText->clear();
        HexText->setFocus();
        return;
    case HexInsert::Empty:
        // No byte to append, and nothing wrong to report.
        return;
    case HexInsert::Append:
        appendElement(item, hexElement(entry));
        break;
    }
    redisplay();
    SerOutText->setFocus();
}

void MainForm::WaitButton_Click()
{
    ActionItem &item = currentActionItem();
    const int code = WaitTime->currentIndex();
    // currentIndex is -1 when the list has no selection; the range check keeps waitElement to
    // codes 0 through kWaitCodeCount - 1.
    if (!acceptsWait(item) || code < 0 || code >= kWaitCodeCount)
        return;
    appendElement(item, waitElement(code));
    redisplay();
    // Focus returns to the serial string, so typing continues after the inserted wait.
    SerOutText->setFocus();
}

} // namespace qx40

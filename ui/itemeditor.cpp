#include "ui/itemeditor.h"

#include "config/document.h"
#include "model/editing.h"
#include "model/elements.h"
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
constexpr char kStartupItem[] = "Startup String";
constexpr ushort kLastLatin1 = 0xFF;
} // namespace

ItemEditor::ItemEditor(Document &document, const Controls &controls, QWidget *window)
    : QObject(window), ItemEditorControls(controls), m_document(document), m_window(window)
{
    connect(ButtonCombo, &QComboBox::currentIndexChanged, this, &ItemEditor::ButtonCombo_Click);
    connect(SerOutText, &QPlainTextEdit::textChanged, this, &ItemEditor::SerOutText_Change);
    SerOutText->setKeyDownHandler(
        [this](const QKeyEvent &event) { return SerOutText_KeyDown(virtualKeyFor(event)); });
    connect(SerOutText, &SerialStringEdit::clicked, this, &ItemEditor::SerOutText_Click);
    connect(SerOutText, &SerialStringEdit::gotFocus, this, &ItemEditor::SerOutText_GotFocus);
    connect(HexText, &QLineEdit::textChanged, this, &ItemEditor::HexText_Change);
    connect(HexText, &ClickableLineEdit::clicked, this, &ItemEditor::HexText_Click);
    connect(HexButton, &QPushButton::clicked, this, &ItemEditor::HexButton_Click);
    connect(WaitButton, &QPushButton::clicked, this, &ItemEditor::WaitButton_Click);
}

void ItemEditor::clear()
{
    m_currentItem = 1;
    fillQuietly(ButtonCombo, itemNames());
    SerOutText->setText(QString());
    StringLengthLbl->setText(QStringLiteral("0"));
    fillQuietly(WaitTime, waitEntries());
}

void ItemEditor::showFirstItem()
{
    selectQuietly(ButtonCombo, 0);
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
    SerOutText->setText(QString::fromLatin1(composeDisplayText(item)));
    SerOutText->moveCaretToEnd();
    StringLengthLbl->setText(QString::number(item.stringLength));
}

void ItemEditor::ButtonCombo_Click()
{
    const QString text = ButtonCombo->currentText();
    const ActionTable &table = m_document.configuration().table;
    for (int n = 1; n <= kItemCount; ++n) {
        if (table.item(n).name == text) {
            m_currentItem = n;
            break;
        }
    }
    const bool startup = text == QLatin1String(kStartupItem);
    StartupCondition->setVisible(startup);
    LabelStartupString->setVisible(startup);
    redisplay();
    HexText->clear();
}

void ItemEditor::SerOutText_Change()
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

bool ItemEditor::SerOutText_KeyDown(int keyCode)
{
    SerOutText->moveCaretToEnd();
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
    SerOutText->moveCaretToEnd();
}

void ItemEditor::SerOutText_GotFocus()
{
    SerOutText->moveCaretToEnd();
}

void ItemEditor::HexText_Change()
{
    HexText->setCursorPosition(int(HexText->text().size()));
    const QString upper = HexText->text().toUpper();
    if (upper != HexText->text())
        HexText->setText(upper); // runs this handler again, which checks the new text
    const QString entry = HexText->text();
    // A character outside Latin-1 becomes '?', which is refused like any other non-digit.
    if (!hexEntryAcceptableWhileTyping(entry.toLatin1())) {
        refuseHexEntry();
    }
}

void ItemEditor::refuseHexEntry()
{
    showInvalidHex(m_window);
    HexText->clear();
    HexText->setFocus();
}

void ItemEditor::HexText_Click()
{
    if (HexText->text() == QLatin1String("XX"))
        HexText->clear();
    else
        HexText->setSelection(0, 2);
}

void ItemEditor::HexButton_Click()
{
    ActionItem &item = currentActionItem();
    if (!acceptsHexByte(item))
        return;
    const QByteArray entry = HexText->text().toUpper().toLatin1();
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
    SerOutText->setFocus();
}

void ItemEditor::WaitButton_Click()
{
    ActionItem &item = currentActionItem();
    const int code = WaitTime->currentIndex();
    if (!acceptsWait(item) || code < 0 || code >= kWaitCodeCount)
        return;
    appendElement(item, waitElement(code));
    redisplay();
    SerOutText->setFocus();
}

} // namespace qx40

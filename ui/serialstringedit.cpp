// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/serialstringedit.h"

#include <QTextDocument>

namespace qx40 {

namespace {
// The document turns a carriage return into a line break and joins it with a following line
// feed, so a token holding the byte 13 would never read back as given. It shows as the symbol
// for a carriage return instead: one character for one, so the lengths the editor compares stay
// true.
constexpr char16_t kCarriageReturnSymbol = 0x240D;

QString shownForm(QString text)
{
    text.replace(QLatin1Char('\r'), QChar(kCarriageReturnSymbol));
    return text;
}
} // namespace

SerialStringEdit::SerialStringEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void SerialStringEdit::setKeyDownHandler(KeyDownHandler handler)
{
    m_keyDown = std::move(handler);
}

QString SerialStringEdit::text() const
{
    // toPlainText() would turn a typed non-breaking space into a blank.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

void SerialStringEdit::setText(const QString &text)
{
    const QString shown = shownForm(text);
    if (shown != this->text())
        setPlainText(shown);
}

void SerialStringEdit::moveCaretToEnd()
{
    moveCursor(QTextCursor::End);
}

void SerialStringEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_keyDown && m_keyDown(*event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SerialStringEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit clicked();
}

void SerialStringEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    emit gotFocus();
}

} // namespace qx40

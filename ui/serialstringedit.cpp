#include "ui/serialstringedit.h"

#include <QTextDocument>

namespace qx40 {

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
    if (text != this->text())
        setPlainText(text);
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

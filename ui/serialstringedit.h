// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace qx40 {

// The serial string box: a multi-line text box whose owner sees every key before the box does
// and may swallow it, and hears of clicks and of the focus arriving after the box has handled
// them, so that it can put the caret back at the end.
class SerialStringEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Returns true to swallow the key.
    using KeyDownHandler = std::function<bool(const QKeyEvent &)>;

    explicit SerialStringEdit(QWidget *parent = nullptr);

    void setKeyDownHandler(KeyDownHandler handler);

    // The text as the user sees it: line breaks as line feeds, every other character as it is.
    QString text() const;
    // Replaces the text unless the box already shows it, so that textChanged runs only on a
    // change. A carriage return shows as its symbol, which text() then gives back.
    void setText(const QString &text);
    void moveCaretToEnd();

signals:
    void clicked();
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    KeyDownHandler m_keyDown;
};

} // namespace qx40

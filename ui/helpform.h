// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/modelessdialog.h"

#include <QString>

class QPlainTextEdit;

namespace qx40 {

// The four paragraphs of operating instructions, separated by empty lines.
QString helpText();

// The help window: the help text over the decorative background, in a read-only view that
// takes the focus, so that it can be read and scrolled with the keyboard and a screen reader.
class HelpForm : public ModelessDialog
{
    Q_OBJECT

public:
    explicit HelpForm(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_helpText;
};

} // namespace qx40

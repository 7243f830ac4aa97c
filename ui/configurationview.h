// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/modelessdialog.h"

#include <QByteArray>

class QPlainTextEdit;
class QPushButton;

namespace qx40 {

// The configuration summary window: a snapshot of the configuration as text.
class ConfigurationView : public ModelessDialog
{
    Q_OBJECT

public:
    explicit ConfigurationView(QWidget *parent = nullptr);

    // Replaces the text shown; summary is composeSummary's Latin-1 text with CR LF line ends.
    void setSummary(const QByteArray &summary);
    // The window shown in front.
    void present();

signals:
    // The window is closing, by its button or its close box.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A screen too small for the window: the text box gives up the height the window lacks,
    // so that the Close button stays in reach.
    void fitControlsToHeight();

    QPlainTextEdit *m_summaryText;
    QPushButton *m_closeButton;
};

} // namespace qx40

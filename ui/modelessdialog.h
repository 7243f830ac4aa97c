// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCloseEvent>
#include <QDialog>

namespace qx40 {

// A window of its own beside the main window, never modal, which assistive technology
// announces as a dialog. Escape closes it as its close box does.
class ModelessDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void reject() override { close(); }

protected:
    // QDialog's own would reject, and so close, a second time, and then refuse to close.
    void closeEvent(QCloseEvent *event) override { event->accept(); }
};

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/document.h"

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace qx40 {

struct Listing;
struct UploadOutcome;

// Which failure or outcome shows which message boxes; the texts themselves are in
// texts/usertexts.h, which the command line shares.

// The prompt of New and of Quit, both titled "New File".
enum class SavePrompt { New, Quit };
QMessageBox::StandardButton askToSaveFirst(QWidget *window, SavePrompt prompt);
QMessageBox::StandardButton askToOverwrite(QWidget *window, const QString &name);

void showInvalidHex(QWidget *window);
void showChooseAvailablePort(QWidget *window);
void showNameMissing(QWidget *window);

// The folder's failure, if it could not be listed.
void showListingFailure(QWidget *window, const Listing &listing);
// True when name cannot be a configuration's name; the reason has been shown.
bool refuseName(QWidget *window, const QString &name);
// The messages of a load or a save, in order.
void showDocumentOutcome(QWidget *window, const Document::Outcome &outcome);
// The save of the current file before an upload: a failure shows its number and description
// apart. True when the file was written.
bool showSaveBeforeUpload(QWidget *window, const Document::Outcome &outcome);
// The end of an upload. markFailed runs where the failure shows on the window, between boxes.
void showUploadOutcome(QWidget *window, const UploadOutcome &outcome,
                       const std::function<void()> &markFailed);

} // namespace qx40

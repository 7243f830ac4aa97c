// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/usermessages.h"

#include "config/library.h"
#include "link/uploadoutcome.h"
#include "texts/filetexts.h"
#include "texts/uploadmessages.h"
#include "texts/usertexts.h"
#include "ui/messageboxes.h"

namespace qx40 {

namespace {

// Any other port or file error: its number, then its description, in two boxes.
void showErrorReport(QWidget *window, int number, const QString &description)
{
    // The number comes first and the description after it, in separate boxes.
    showMessage(window, errorNumberText(number));
    showMessage(window, errorMsgText(description));
}

} // namespace

QMessageBox::StandardButton askToSaveFirst(QWidget *window, SavePrompt prompt)
{
    // Only the text differs between New and Quit; the title is the same.
    return askYesNoCancel(window, savePromptTitle(),
                          prompt == SavePrompt::New ? newPromptText() : quitPromptText());
}

QMessageBox::StandardButton askToOverwrite(QWidget *window, const QString &name)
{
    return askYesNoCancel(window, overwriteTitle(), overwriteText(name));
}

void showInvalidHex(QWidget *window)
{
    showMessage(window, invalidHexText());
}

void showChooseAvailablePort(QWidget *window)
{
    showMessage(window, chooseAvailablePortText());
}

void showNameMissing(QWidget *window)
{
    showMessage(window, nameMissingText());
}

void showListingFailure(QWidget *window, const Listing &listing)
{
    // Nothing is shown when the folder was listed.
    if (listing.failure)
        showMessage(window, folderFailureText(*listing.failure));
}

bool refuseName(QWidget *window, const QString &name)
{
    const std::optional<NameRefusal> refusal = nameRefusal(name);
    // At most one box is shown; nameRefusal decides the reason.
    if (refusal)
        showMessage(window, nameRefusalText(*refusal));
    return refusal.has_value();
}

void showDocumentOutcome(QWidget *window, const Document::Outcome &outcome)
{
    // One box for each message, in order; no messages shows nothing.
    for (const QString &message : documentMessages(outcome))
        showMessage(window, message);
}

bool showSaveBeforeUpload(QWidget *window, const Document::Outcome &outcome)
{
    // The result comes from outcome.ok(), apart from whether documentFailure found anything to
    // show.
    if (const std::optional<Failure> failure = documentFailure(outcome))
        showErrorReport(window, failure->number, failure->description);
    return outcome.ok();
}

void showUploadOutcome(QWidget *window, const UploadOutcome &outcome,
                       const std::function<void()> &markFailed)
{
    const UploadReport report = uploadReport(outcome);
    // markFailed runs just before the message at failedBefore. If that index lies outside the
    // messages, it never runs. Example: failedBefore 1 with three messages shows box 0, turns the
    // button red, then shows boxes 1 and 2.
    for (int i = 0; i < report.messages.size(); ++i) {
        if (i == report.failedBefore)
            markFailed();
        showMessage(window, report.messages.at(i).text, report.messages.at(i).title);
    }
}

} // namespace qx40

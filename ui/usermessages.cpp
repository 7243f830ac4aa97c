#include "ui/usermessages.h"

#include "config/library.h"
#include "link/uploadoutcome.h"
#include "ui/messageboxes.h"
#include "ui/texts/usertexts.h"

namespace qx40 {

namespace {

// Message A: the box is not answering at all, or stopped answering.
void showCannotCommunicate(QWidget *window)
{
    showMessage(window, cannotCommunicateText(), cannotCommunicateTitle());
}

// Message B: a byte went unacknowledged.
void showProblemSending(QWidget *window)
{
    showMessage(window, problemSendingText(), problemSendingTitle());
}

// Any other port or file error: its number, then its description, in two boxes.
void showErrorReport(QWidget *window, int number, const QString &description)
{
    showMessage(window, errorNumberText(number));
    showMessage(window, errorMsgText(description));
}

} // namespace

QMessageBox::StandardButton askToSaveFirst(QWidget *window, SavePrompt prompt)
{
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
    if (listing.failure)
        showMessage(window, listing.failure->description);
}

bool refuseName(QWidget *window, const QString &name)
{
    const std::optional<Failure> refusal = nameRefusal(name);
    if (refusal)
        showMessage(window, refusal->description);
    return refusal.has_value();
}

void showDocumentOutcome(QWidget *window, const Document::Outcome &outcome)
{
    for (const QString &message : documentMessages(outcome))
        showMessage(window, message);
}

bool showSaveBeforeUpload(QWidget *window, const Document::Outcome &outcome)
{
    if (!outcome.ok())
        showErrorReport(window, outcome.failure->number, outcome.failure->description);
    return outcome.ok();
}

void showUploadOutcome(QWidget *window, const UploadOutcome &outcome,
                       const std::function<void()> &markFailed)
{
    switch (outcome.kind) {
    case UploadOutcome::Kind::Success:
        showMessage(window, uploadSucceededText());
        break;
    case UploadOutcome::Kind::NoSync:
        markFailed();
        showCannotCommunicate(window);
        break;
    case UploadOutcome::Kind::Unacknowledged:
        showProblemSending(window);
        markFailed();
        showCannotCommunicate(window);
        break;
    case UploadOutcome::Kind::PortBusy:
        showMessage(window, portNotAvailableText(), portNotAvailableTitle());
        break;
    case UploadOutcome::Kind::Error:
        showErrorReport(window, outcome.failure ? outcome.failure->number : 0,
                        outcome.failure ? outcome.failure->description : QString());
        break;
    case UploadOutcome::Kind::Aborted:
        break;
    }
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/uploadmessages.h"

#include "texts/usertexts.h"

namespace qx40 {

UploadReport uploadReport(const UploadOutcome &outcome)
{
    UploadReport report;
    // Built once, because message A ends both the no-sync report and the unacknowledged report.
    const UploadMessage messageA{cannotCommunicateText(), cannotCommunicateTitle()};
    switch (outcome.kind) {
    case UploadOutcome::Kind::Success:
        report.messages = {{uploadSucceededText(), {}}};
        break;
    case UploadOutcome::Kind::NoSync:
        report.messages = {messageA};
        // failedBefore 0 puts the red button before the first box. The unacknowledged case uses 1,
        // so box B shows first and the button comes before A.
        report.failedBefore = 0;
        break;
    case UploadOutcome::Kind::Unacknowledged:
        // Message B, then A over the red button.
        report.messages = {{problemSendingText(), problemSendingTitle()}, messageA};
        report.failedBefore = 1;
        break;
    case UploadOutcome::Kind::PortBusy:
        report.messages = {{portNotAvailableText(), portNotAvailableTitle()}};
        break;
    case UploadOutcome::Kind::Error:
        report.messages = {
            {errorNumberText(outcome.failure ? outcome.failure->number : 0), {}},
            {errorMsgText(outcome.failure ? outcome.failure->description : QString()), {}}};
        break;
    case UploadOutcome::Kind::Aborted:
        // Aborted leaves both fields at their defaults: no messages and failedBefore -1.
        break;
    }
    return report;
}

} // namespace qx40

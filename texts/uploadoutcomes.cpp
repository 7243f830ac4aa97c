// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/uploadoutcomes.h"

#include "texts/exitstatuses.h"
#include "texts/porttexts.h"
#include "texts/usertexts.h"

#include <iterator>

namespace qx40 {

namespace {

using Kind = UploadOutcome::Kind;

UploadMessage cannotCommunicate()
{
    return {cannotCommunicateText(), cannotCommunicateTitle()};
}

UploadReport succeeded(const UploadOutcome &)
{
    // -1, since a success did not fail at the box and there is no red button.
    return {{{uploadSucceededText(), {}}}, -1};
}

UploadReport noSync(const UploadOutcome &)
{
    return {{cannotCommunicate()}, 0};
}

// Message B, then A over the red button.
UploadReport unacknowledged(const UploadOutcome &)
{
    return {{{problemSendingText(), problemSendingTitle()}, cannotCommunicate()}, 1};
}

UploadReport portBusy(const UploadOutcome &)
{
    return {{{portNotAvailableText(), portNotAvailableTitle()}}, -1};
}

UploadReport portError(const UploadOutcome &outcome)
{
    // The description goes through portFailureText, so a lost line or an unknown baud rate is
    // worded and any other failure shows as reported. Without a failure, the boxes show number 0
    // and an empty text.
    return {{{errorNumberText(outcome.failure ? outcome.failure->number : 0), {}},
             {errorMsgText(outcome.failure ? portFailureText(*outcome.failure) : QString()), {}}},
            -1};
}

// Whoever stopped the upload says so.
UploadReport aborted(const UploadOutcome &)
{
    // Value-initialised: no messages, and failedBefore keeps its default of -1.
    return {};
}

// In the order of the kinds.
constexpr UploadOutcomeRow kRows[] = {
    {Kind::Success, "success", kSuccess, WaitingRetries::Never, succeeded},
    {Kind::NoSync, "no-sync", kNoSync, WaitingRetries::Always, noSync},
    {Kind::Unacknowledged, "unacknowledged", kUnacknowledged, WaitingRetries::Never,
     unacknowledged},
    {Kind::PortBusy, "port-not-available", kPortNotAvailable, WaitingRetries::WhenHeldByAnother,
     portBusy},
    {Kind::Error, "port-error", kPortError, WaitingRetries::WhenDeviceAway, portError},
    // The signal's own status replaces it.
    {Kind::Aborted, "interrupted", kInterrupted, WaitingRetries::Never, aborted},
};
constexpr bool oneRowPerKindInOrder()
{
    // Row i must hold the kind whose value is i, and the row count must equal Aborted's value plus
    // one. That lets outcomeRow index by kind without searching, and a missing, extra or misplaced
    // row fails the static_assert at compile time.
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (std::size_t(kRows[i].kind) != i)
            return false;
    }
    return std::size(kRows) == std::size_t(Kind::Aborted) + 1;
}
static_assert(oneRowPerKindInOrder(), "one row for every kind, in the kinds' order");

} // namespace

const UploadOutcomeRow &outcomeRow(UploadOutcome::Kind kind)
{
    // A direct index, valid because the static_assert ties each kind's value to its row.
    return kRows[std::size_t(kind)];
}

UploadReport uploadReport(const UploadOutcome &outcome)
{
    // Each kind's report function does the wording, so this dispatch needs no switch.
    return outcomeRow(outcome.kind).report(outcome);
}

} // namespace qx40

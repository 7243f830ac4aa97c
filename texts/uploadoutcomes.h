// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/uploadoutcome.h"
#include "texts/uploadmessages.h"

namespace qx40 {

// Whether a batch waiting for its next box tries again after this ending rather than count a
// box: nothing on the line yet, an adapter not plugged in yet, another program holding the port.
enum class WaitingRetries { Never, Always, WhenDeviceAway, WhenHeldByAnother };

// Everything the programs make of one kind of upload ending, in one row, so that a new kind is
// one row: the JSON name, qx40-cli's exit status, whether a waiting batch retries it, and what
// the user is told.
struct UploadOutcomeRow
{
    UploadOutcome::Kind kind;
    const char *jsonName;
    int exitStatus;
    WaitingRetries retries;
    UploadReport (*report)(const UploadOutcome &outcome);
};

const UploadOutcomeRow &outcomeRow(UploadOutcome::Kind kind);

} // namespace qx40

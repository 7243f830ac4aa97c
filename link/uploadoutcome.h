// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/failure.h"

#include <QMetaType>
#include <QString>
#include <optional>

namespace qx40 {

// How an upload ended; the main window turns it into its messages.
struct UploadOutcome
{
    enum class Kind {
        Success,
        NoSync,         // no 10 in answer to the sync byte 170
        Unacknowledged, // a header, length or string byte went unanswered
        PortBusy,       // the port is held (8005) or was not open when used (8012)
        Error,          // any other port error; the failure says which
        Aborted,        // stopped by abort(): nothing is reported to the user
    };
    enum class Stage { Sync, BaudRate, Startup, Length, String };

    Kind kind = Kind::Success;
    Stage stage = Stage::Sync;
    int item = 0; // 1 to 33 at the length and string stages
    // The byte of its stage that was under way: 1 to byteCount (the baud rate has two, an item's
    // string its length, every other stage one).
    int byte = 0;
    int byteCount = 0;
    // Set for PortBusy and Error.
    std::optional<Failure> failure;
};

} // namespace qx40

Q_DECLARE_METATYPE(qx40::UploadOutcome)

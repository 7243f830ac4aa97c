// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/uploadoutcome.h"

#include <QList>
#include <QString>

namespace qx40 {

// One box of an upload's ending; an empty title is the program's own.
struct UploadMessage
{
    QString text;
    QString title;
};

// What the user is told when an upload ends, in order: the window shows each as a box, the
// command line prints each as a line.
struct UploadReport
{
    QList<UploadMessage> messages;
    // The failure shows on the window (the red button) before the message at this index; -1
    // when the upload did not fail at the box.
    int failedBefore = -1;
};

// Nothing for an upload that was aborted: whoever stopped it says so.
UploadReport uploadReport(const UploadOutcome &outcome);

} // namespace qx40

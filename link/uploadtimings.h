// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace qx40 {

// How long an upload waits for each reply, and how often the window refreshes its progress.
// Whoever owns an upload hands these in and keeps them alive as long as it runs; the upload
// reads them at every wait, so that a change reaches an upload under way.
struct UploadTimings
{
    int replyTimeoutMs = 500;
    int progressRefreshMs = 500;
    // Between boxes (link/boxwatch.h): how many checks in a row must go unanswered, over how
    // long a silence, before the box just programmed counts as gone, and how many checks it may
    // answer before the watch gives up.
    int boxGoneMissedChecks = 3;
    int boxGoneSilenceMs = 1000;
    int boxWatchChecks = 2000;
};

// The program's own figures.
inline const UploadTimings &defaultUploadTimings()
{
    static const UploadTimings timings;
    return timings;
}

} // namespace qx40

#pragma once

namespace qx40 {

// How long an upload waits for each reply, and how often the window refreshes its progress.
// Whoever owns an upload hands these in and keeps them alive as long as it runs; the upload
// reads them at every wait, so that a change reaches an upload under way.
struct UploadTimings
{
    int replyTimeoutMs = 500;
    int progressRefreshMs = 500;
};

// The program's own figures.
inline const UploadTimings &defaultUploadTimings()
{
    static const UploadTimings timings;
    return timings;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace qx40::cli {

// What one lane (a port) has done so far, over every start.
struct BatchTally
{
    int succeeded = 0;
    int failed = 0;
    // The worst status of its boxes and of its problems between them.
    int worst = 0;
    // The status of its last failed box, 0 while none failed.
    int lastFailure = 0;

    int boxes() const { return succeeded + failed; }
    void addBox(bool succeeded, int status);
    void addProblem(int status);
};

// How boxes follow one another on a lane, and the status a batch ends with. Every lane of an
// upload runs the same policy.
class BatchPolicy
{
public:
    enum class Next {
        None,        // one box
        OnEnter,     // --repeat: the user says when the next box is connected
        WhenBoxGone, // --wait: hands-free, once the box just programmed has gone
    };

    BatchPolicy() = default;
    BatchPolicy(Next next, int count) : m_next(next), m_count(count) {}

    Next next() const { return m_next; }
    bool isHandsFree() const { return m_next == Next::WhenBoxGone; }
    bool asksForEachBox() const { return m_next == Next::OnEnter; }
    bool isBatch() const { return m_next != Next::None; }
    // 0: until stopped.
    int count() const { return m_count; }

    // After a box that was reached: does the lane go on by itself?
    bool goesOn(const BatchTally &tally) const;
    // The lane's status: with --repeat that of its last failure (a box programmed again after a
    // failure has been dealt with), else the worst.
    int status(const BatchTally &tally) const;

private:
    Next m_next = Next::None;
    int m_count = 0;
};

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batchpolicy.h"

#include <algorithm>

namespace qx40::cli {

// A failed box also records its status as the last failure. worst takes the larger status either
// way, so it never goes down: statuses 3 and then 0 leave worst at 3.
void BatchTally::addBox(bool ok, int status)
{
    if (ok) {
        ++succeeded;
    } else {
        ++failed;
        lastFailure = status;
    }
    worst = std::max(worst, status);
}

void BatchTally::addProblem(int status)
{
    worst = std::max(worst, status);
}

bool BatchPolicy::goesOn(const BatchTally &tally) const
{
    // A count of 0 means no limit. With a count of 5, the lane stops once five boxes are tallied,
    // whether they succeeded or failed.
    return isHandsFree() && (m_count == 0 || tally.boxes() < m_count);
}

int BatchPolicy::status(const BatchTally &tally) const
{
    return asksForEachBox() ? tally.lastFailure : tally.worst;
}

} // namespace qx40::cli

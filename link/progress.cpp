// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/progress.h"

#include "link/protocol.h"

namespace qx40 {

namespace {

// The header's bytes and one length byte per item.
constexpr int kHeaderAndLengthBytes = kHeaderSize + kItemCount;

} // namespace

int progressTotalFor(const Configuration &configuration)
{
    return configuration.table.totalStringLength() + kHeaderAndLengthBytes;
}

} // namespace qx40

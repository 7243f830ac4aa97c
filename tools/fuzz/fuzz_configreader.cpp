// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes must read without a fault, and whatever reads must write back and read again to
// the same configuration and the same file.
#include "config/configfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qx40::ReadOutcome first = qx40::readConfiguration(input);
    if (first.status != qx40::ReadOutcome::Status::Ok)
        return 0;
    const QByteArray written = qx40::writeConfiguration(first.configuration);
    const qx40::ReadOutcome second = qx40::readConfiguration(written);
    if (second.status != qx40::ReadOutcome::Status::Ok || second.olderLayout ||
        second.mayNotBeCompatible || second.failure ||
        second.configuration != first.configuration ||
        qx40::writeConfiguration(second.configuration) != written)
        std::abort();
    return 0;
}

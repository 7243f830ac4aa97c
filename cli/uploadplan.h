// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"

#include <QString>

namespace qx40::cli {

// "AA", as -v shows a byte sent or received.
QString hexByte(quint8 byte);

// The bytes each stage of an upload sends, a line each: the sync byte, the baud rate, the
// startup condition, then each item's length and string.
QString uploadPlanText(const Configuration &configuration);

// Every byte of an upload is one exchange: sent, then acknowledged.
int uploadExchanges(const Configuration &configuration);

// How long exchanges take at 9600 8N1: each byte out and its one-byte answer back, the answer
// held by the adapter for latencyMs.
double uploadSeconds(int exchanges, int latencyMs);

} // namespace qx40::cli

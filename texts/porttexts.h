// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portprobe.h"

#include <QString>

namespace qx40 {

// What both programs say of a port: the port window's entries and qx40-cli's lines.

// Why a port cannot be opened: held by another program, or no permission and what would give
// it. Each names the device.
QString refusalText(const PortRefusal &refusal);
// The same for device as it stands now.
QString unavailableReason(const QString &device);

// What a port failure's description says to the user: a lost line and an unknown baud rate
// worded here, any other failure's description (the system's words) as it is.
QString portFailureText(const Failure &failure);

// "available" or "(not available)".
QString availabilityText(ProbeResult result);
// A port listed as the system reports it, without opening it.
QString notOpenedText();
// "COM3  available" or "COM4  (not available)".
QString portEntryText(const PortEntry &entry);
// The device of an available port; the reason, which names the device, of one that is not.
QString portEntryDetails(const PortEntry &entry);

} // namespace qx40

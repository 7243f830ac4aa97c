// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portprobe.h"

#include <QList>

// A port list without probing: COM1 and COM12 free, COM3 held by another program.
inline const QList<qx40::PortEntry> kFakePorts = {
    {1, {qx40::ProbeResult::Free, "/dev/ttyS0", std::nullopt}},
    {3,
     {qx40::ProbeResult::InUse, "/dev/ttyS2",
      qx40::PortRefusal{qx40::PortRefusal::Kind::Held, "/dev/ttyS2", {}, {}}}},
    {12, {qx40::ProbeResult::Free, "/dev/ttyUSB0", std::nullopt}},
};

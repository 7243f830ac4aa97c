// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/portprobe.h"

#include <QList>

// A port list without probing: COM1 and COM12 free, COM3 held by another program.
inline const QList<qx40::PortEntry> kFakePorts = {
    {"COM1  available", "/dev/ttyS0"},
    {"COM3  (not available)", "/dev/ttyS2\nheld by another program"},
    {"COM12  available", "/dev/ttyUSB0"},
};

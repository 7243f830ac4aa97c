// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/uploadtimings.h"

namespace qx40 {

class CommPortNum;
class MainForm;

struct StartedWindows
{
    MainForm *mainForm;
    CommPortNum *portWindow;
};

// Opens the port window alone over the hidden main window. Every window deletes itself when
// closed, so the program ends once none is left. timings must outlive the main window.
StartedWindows start(const UploadTimings &timings = defaultUploadTimings());

} // namespace qx40

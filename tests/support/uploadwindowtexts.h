// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

// What the main window shows at an upload's failures, restated here so that a change to the
// program's texts or colours shows in the tests.
namespace uploadwindow {

const QString kMessageA = "Cannot communicate with the QX-40. Cycle power, then check connection "
                          "cable and programming switch.";
const QString kTitleA = "Error With QX-40 communication";
const QString kMessageB =
    "Problem sending data to the QX-40. Cycle power on the QX-40 and re-try operation";
const QString kTitleB = "Error With QX-40";
// The Upload button's face while an upload runs, and from a failed exchange on.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

} // namespace uploadwindow

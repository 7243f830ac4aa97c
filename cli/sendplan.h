// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qx40::cli {

// What the box does with an item's bytes: runs of bytes for the device and the pauses between.
struct SendStep
{
    QByteArray bytes;
    int pauseMs = 0; // after the bytes have left
};

// An escape followed by a wait code is a pause; an escape followed by FF is the single byte
// 1B; an escape before any other byte goes out with it unchanged, as does a lone escape at
// the end.
QList<SendStep> sendPlan(const QByteArray &serialString);

// "10 ms", "1 s", "5 min".
QString durationText(int milliseconds);

// Bytes in hexadecimal then as text, non-printable bytes shown as dots:
// "50 57 52 0D  PWR.".
QString hexAndText(const QByteArray &bytes);

} // namespace qx40::cli

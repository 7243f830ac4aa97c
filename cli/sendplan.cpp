// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sendplan.h"

#include "model/elements.h"

namespace qx40::cli {

// Each decoded run becomes one step, its wait code turned into milliseconds.
QList<SendStep> sendPlan(const QByteArray &serialString)
{
    QList<SendStep> steps;
    for (const StringRun &run : decodeSerialString(serialString))
        steps.append(SendStep{run.bytes, waitMilliseconds(run.waitCode)});
    return steps;
}

// The largest unit that divides exactly is chosen: 1500 gives "1500 ms", 2000 "2 s", 90000 "90 s",
// 300000 "5 min", and 0 "0 ms".
QString durationText(int milliseconds)
{
    if (milliseconds < 1000 || milliseconds % 1000 != 0)
        return QString::number(milliseconds) + QStringLiteral(" ms");
    if (milliseconds < 60000 || milliseconds % 60000 != 0)
        return QString::number(milliseconds / 1000) + QStringLiteral(" s");
    return QString::number(milliseconds / 60000) + QStringLiteral(" min");
}

QString hexAndText(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes)
        text += uchar(c) >= 0x20 && uchar(c) < 0x7F ? QLatin1Char(c) : QLatin1Char('.');
    return QString::fromLatin1(bytes.toHex(' ').toUpper()) + QStringLiteral("  ") + text;
}

} // namespace qx40::cli

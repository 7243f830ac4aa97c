// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/percenttext.h"

namespace qx40 {

QString percentText(int progressCount, int progressTotal)
{
    if (progressTotal <= 0 || progressCount <= 0)
        return QStringLiteral("0");
    // Hundredths of a percent, rounded on the exact quotient so that a tie is a true tie.
    const qint64 numerator = qint64(progressCount) * 10000;
    qint64 hundredths = numerator / progressTotal;
    const qint64 twiceRemainder = 2 * (numerator % progressTotal);
    if (twiceRemainder > progressTotal || (twiceRemainder == progressTotal && hundredths % 2 != 0))
        ++hundredths;

    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    if (fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(2, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

} // namespace qx40

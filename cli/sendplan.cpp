// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sendplan.h"

#include "model/elements.h"

#include <array>

namespace qx40::cli {

namespace {
constexpr std::array<int, kWaitCodeCount> kWaitMs{10,    50,    250,    1000,  5000,
                                                  30000, 60000, 300000, 600000};
} // namespace

int waitMilliseconds(int code)
{
    return code >= 0 && code < kWaitCodeCount ? kWaitMs[std::size_t(code)] : 0;
}

QList<SendStep> sendPlan(const QByteArray &serialString)
{
    QList<SendStep> steps{SendStep()};
    for (qsizetype i = 0; i < serialString.size(); ++i) {
        const char byte = serialString.at(i);
        const bool escaped = byte == kEscapeByte && i + 1 < serialString.size();
        const uchar next = escaped ? uchar(serialString.at(i + 1)) : 0;
        if (escaped && next < kWaitCodeCount) {
            steps.last().pauseMs += waitMilliseconds(next);
            steps.append(SendStep());
            ++i;
        } else if (escaped && next == uchar(kEscapedLiteral)) {
            steps.last().bytes += kEscapeByte;
            ++i;
        } else if (escaped) {
            // Not something the editor makes: the pair goes out unchanged.
            steps.last().bytes += serialString.mid(i, 2);
            ++i;
        } else {
            steps.last().bytes += byte;
        }
    }
    if (steps.last().bytes.isEmpty() && steps.last().pauseMs == 0)
        steps.removeLast();
    return steps;
}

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

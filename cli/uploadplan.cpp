// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploadplan.h"

#include "link/uploadsequence.h"

#include <QStringList>

namespace qx40::cli {

namespace {

// A start bit, eight data bits and a stop bit.
constexpr double kSecondsPerByte = 10.0 / 9600.0;

// Renders each byte as two upper-case hex digits and separates them with single spaces, so bytes
// 0x0A, 0xFF give "0A FF" and an empty array gives an empty string.
QString hexBytes(const QByteArray &bytes)
{
    QStringList shown;
    for (const char byte : bytes)
        shown << hexByte(quint8(byte));
    return shown.join(QLatin1Char(' '));
}

} // namespace

QString hexByte(quint8 byte)
{
    // Pads to width 2 in base 16, then upper-cases, so 10 gives "0A" rather than "a".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString uploadPlanText(const Configuration &configuration)
{
    using Stage = UploadOutcome::Stage;
    QString text;
    QByteArray baudRate;
    for (const UploadStep &step : uploadSteps(configuration)) {
        switch (step.stage) {
        case Stage::Sync:
            text += QStringLiteral("sync: %1\n").arg(hexBytes(step.bytes));
            break;
        case Stage::BaudRate:
            // The baud rate can arrive over more than one step. Its bytes are gathered here, and
            // the line is printed only when exactly two have been gathered.
            baudRate += step.bytes;
            if (baudRate.size() == 2)
                text += QStringLiteral("baud rate: %1\n").arg(hexBytes(baudRate));
            break;
        case Stage::Startup:
            text += QStringLiteral("startup condition: %1\n").arg(hexBytes(step.bytes));
            break;
        case Stage::Length:
            // This line has no newline of its own. The String step that follows ends it, either
            // with ", string …" or with a bare newline when the string is empty.
            text += QStringLiteral("item %1: length %2").arg(step.item).arg(hexBytes(step.bytes));
            break;
        case Stage::String:
            text += step.bytes.isEmpty()
                        ? QStringLiteral("\n")
                        : QStringLiteral(", string %1\n").arg(hexBytes(step.bytes));
            break;
        }
    }
    return text;
}

int uploadExchanges(const Configuration &configuration)
{
    int exchanges = 0;
    for (const UploadStep &step : uploadSteps(configuration))
        exchanges += int(step.bytes.size());
    return exchanges;
}

double uploadSeconds(int exchanges, int latencyMs)
{
    // Each exchange is two bytes on the wire, about 2.08 ms, plus the held reply. For example, 100
    // exchanges at 16 ms give 100 × (0.00208 + 0.016) ≈ 1.81 s.
    return exchanges * (2 * kSecondsPerByte + latencyMs / 1000.0);
}

} // namespace qx40::cli

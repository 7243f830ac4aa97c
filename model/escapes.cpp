// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/escapes.h"

#include <array>

namespace qx40 {

namespace {
// One row per wait code: the text the wait list shows and the box's delay for that code.
struct WaitRow
{
    const char *entry; // as the wait list shows it
    int milliseconds;
};
// By wait code.
constexpr std::array<WaitRow, kWaitCodeCount> kWaits{{{"10  ms", 10},
                                                      {"50  ms", 50},
                                                      {"250 ms", 250},
                                                      {"1   sec", 1000},
                                                      {"5   sec", 5000},
                                                      {"30  sec", 30000},
                                                      {"1   min", 60000},
                                                      {"5   min", 300000},
                                                      {"10  min", 600000}}};
} // namespace

const QStringList &waitEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        for (const WaitRow &wait : kWaits)
            list << QLatin1String(wait.entry);
        return list;
    }();
    return entries;
}

int waitMilliseconds(int code)
{
    // Codes outside 0 to 8, including -1 for a run with no wait, give 0 rather than indexing past
    // the table.
    return code >= 0 && code < kWaitCodeCount ? kWaits[std::size_t(code)].milliseconds : 0;
}

QByteArray escapedWait(int code)
{
    // Two bytes, the escape and then the code itself: code 3 gives 1B 03.
    return QByteArray(1, kEscapeByte) + char(code);
}

QByteArray escapedByte1B()
{
    return QByteArray(1, kEscapeByte) + kEscapedLiteral;
}

QList<StringRun> decodeSerialString(const QByteArray &serialString)
{
    // Starts with one empty run so the first byte has a run to join. Each wait closes the current
    // run and opens the next one.
    QList<StringRun> runs{StringRun()};
    for (qsizetype i = 0; i < serialString.size(); ++i) {
        const char byte = serialString.at(i);
        // An escape counts only when another byte follows it. A final 1B takes the plain branch
        // and stays in the run as data.
        const bool escaped = byte == kEscapeByte && i + 1 < serialString.size();
        const uchar next = escaped ? uchar(serialString.at(i + 1)) : 0;
        // The wait belongs to the run before it: 41 1B 02 42 gives the runs {41, wait 2} and {42,
        // -1}. The i++ skips the code byte.
        if (escaped && next < kWaitCodeCount) {
            runs.last().waitCode = next;
            runs.append(StringRun());
            ++i;
        } else if (escaped && next == uchar(kEscapedLiteral)) {
            runs.last().bytes += kEscapeByte;
            ++i;
        } else if (escaped) {
            // An escape before an unknown byte keeps both bytes in the run, so 1B 41 is sent as 1B
            // 41.
            runs.last().bytes += serialString.mid(i, 2);
            ++i;
        } else {
            runs.last().bytes += byte;
        }
    }
    // A string that ends on a wait leaves an empty last run, which is dropped here, and an empty
    // input gives an empty list. A wait at the very start keeps its empty first run: 1B 02 alone
    // gives {empty, wait 2}.
    if (runs.last().bytes.isEmpty())
        runs.removeLast();
    return runs;
}

} // namespace qx40

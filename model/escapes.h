// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace qx40 {

// The escape grammar of a serial string, written and read in this one place. The escape byte
// 1B starts a wait (then the wait code, 0 to 8) or an escaped 1B (then FF).
inline constexpr char kEscapeByte = 0x1B;
inline constexpr char kEscapedLiteral = char(0xFF);
inline constexpr int kWaitCodeCount = 9;

// The wait list's entries, by wait code, and how long the box waits for each code, in
// milliseconds (0 for no code): one table.
const QStringList &waitEntries();
int waitMilliseconds(int code);

QByteArray escapedWait(int code);
QByteArray escapedByte1B();

// A serial string read by the grammar: runs of bytes for the device, each followed by the wait
// the string asks for there (-1 for none). An escape before any other byte stays in its run
// with that byte, as does a lone escape at the end: the box sends what it does not know.
struct StringRun
{
    QByteArray bytes;
    int waitCode = -1;
};
QList<StringRun> decodeSerialString(const QByteArray &serialString);

} // namespace qx40

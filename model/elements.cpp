// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/elements.h"

namespace qx40 {

Element characterElement(char c)
{
    return {QByteArray(1, c), QByteArray(1, c)};
}

Element carriageReturnElement()
{
    // The box receives only the carriage-return byte. The token is the eight-character " '<CR>' ".
    return {QByteArray(1, '\r'), QByteArrayLiteral(" '<CR>' ")};
}

Element waitElement(int code)
{
    // The token quotes the wait list's entry: code 2 gives " 'WAIT 250 ms' ". The at() call needs
    // a code from 0 to 8.
    return {escapedWait(code), " 'WAIT " + waitEntries().at(code).toLatin1() + "' "};
}

Element hexElement(const QByteArray &entry)
{
    const QByteArray token = " '&h" + entry + "' ";
    bool ok = false;
    const uint value = entry.toUInt(&ok, 16);
    // If toUInt cannot parse the entry, value stays 0 and a zero byte is sent. A value of 1B
    // becomes the two-byte escaped form.
    if (ok && value == uchar(kEscapeByte))
        return {escapedByte1B(), token};
    return {QByteArray(1, char(value)), token};
}

QByteArray composeDisplayText(const ActionItem &item)
{
    QByteArray text;
    text.reserve(item.displayLength > 0 ? item.displayLength : 0);
    // Joins the tokens of elements 1 to nextElement - 1, capped at kSlotCount. Reserving
    // displayLength first avoids regrowing the array when that length matches the joined tokens.
    for (int k = 1; k < item.nextElement && k <= kSlotCount; ++k)
        text += item.token(k);
    return text;
}

void appendElement(ActionItem &item, const Element &element)
{
    item.append(element.bytes, element.token);
}

void removeLastElement(ActionItem &item)
{
    item.removeLast();
}

} // namespace qx40

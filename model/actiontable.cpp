// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/actiontable.h"

namespace qx40 {

QString itemName(int n)
{
    if (n == kItemCount)
        return QStringLiteral("Startup String");
    // (n + 1) / 2 pairs the items by input, so n = 3 and n = 4 both give input 2. An odd n names
    // the falling edge and an even n the rising edge.
    const int input = (n + 1) / 2;
    return QStringLiteral("Input %1 - %2")
        .arg(input)
        .arg(n % 2 ? QStringLiteral("falling edge") : QStringLiteral("rising  edge"));
}

QStringList itemNames()
{
    QStringList names;
    for (int n = 1; n <= kItemCount; ++n)
        names << itemName(n);
    return names;
}

void ActionTable::initialise()
{
    for (int n = 1; n <= kItemCount; ++n) {
        item(n).clear();
        item(n).name = itemName(n);
    }
}

// Adds up the stored stringLength of each of the 33 items. Nothing is recounted from the items'
// bytes.
int ActionTable::totalStringLength() const
{
    int sum = 0;
    for (const ActionItem &it : m_items)
        sum += it.stringLength;
    return sum;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/configurationdiff.h"

namespace qx40 {

// Reads only each item's element count, bytes and tokens. Names and every other field of the item
// play no part.
bool sameElements(const ActionItem &a, const ActionItem &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    // The counts already match, and k also stops at kSlotCount, so at most the first kSlotCount
    // elements are compared.
    for (int k = 1; k <= a.elementCount() && k <= kSlotCount; ++k) {
        if (a.bytes(k) != b.bytes(k) || a.token(k) != b.token(k))
            return false;
    }
    return true;
}

QList<ConfigurationDifference> differences(const Configuration &a, const Configuration &b)
{
    using Field = ConfigurationDifference::Field;
    QList<ConfigurationDifference> found;
    if (a.startup != b.startup)
        found.append({Field::StartupCondition});
    if (a.baudRate != b.baudRate)
        found.append({Field::BaudRate});
    // Items are checked in number order, so Item entries follow any startup or baud entries in
    // ascending order. Identical configurations give an empty list.
    for (int n = 1; n <= kItemCount; ++n) {
        if (!sameElements(a.table.item(n), b.table.item(n)))
            found.append({Field::Item, n});
    }
    return found;
}

} // namespace qx40

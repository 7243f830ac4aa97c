// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"

#include <QList>

namespace qx40 {

// One place where two configurations differ.
struct ConfigurationDifference
{
    enum class Field { StartupCondition, BaudRate, Item };
    Field field;
    // The item's number, 1 to 33, for Field::Item; 0 otherwise.
    int item = 0;

    bool operator==(const ConfigurationDifference &other) const
    {
        return field == other.field && item == other.item;
    }
};

// Whether two items hold the same elements: the same bytes under the same tokens.
bool sameElements(const ActionItem &a, const ActionItem &b);

// The startup condition, the baud rate, then the items that differ, in number order.
QList<ConfigurationDifference> differences(const Configuration &a, const Configuration &b);

} // namespace qx40

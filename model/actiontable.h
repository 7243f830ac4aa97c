// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actionitem.h"

#include <QStringList>
#include <vector>

namespace qx40 {

inline constexpr int kItemCount = 33;

// Name of item n (1 to 33): two edges for each of the sixteen inputs, then the startup string.
QString itemName(int n);
QStringList itemNames();

// The 33 action items, numbered from 1. They live on the heap: the items are about 400 KB,
// too much for a thread's stack wherever a configuration is held by value (1 MiB on Windows).
class ActionTable
{
public:
    ActionTable() : m_items(kItemCount) { initialise(); }

    // Names every item and empties its string.
    void initialise();

    ActionItem &item(int n) { return m_items[std::size_t(n - 1)]; }
    const ActionItem &item(int n) const { return m_items[std::size_t(n - 1)]; }

    // Byte count of the whole table: the sum of the items' string lengths.
    int totalStringLength() const;

    bool operator==(const ActionTable &other) const { return m_items == other.m_items; }
    bool operator!=(const ActionTable &other) const { return !(*this == other); }

private:
    std::vector<ActionItem> m_items;
};

} // namespace qx40

#pragma once

#include "model/actionitem.h"

#include <QStringList>
#include <array>

namespace qx40 {

inline constexpr int kItemCount = 33;

// Name of item n (1 to 33): two edges for each of the sixteen inputs, then the startup string.
QString itemName(int n);
QStringList itemNames();

// The 33 action items, numbered from 1.
class ActionTable
{
public:
    ActionTable() { initialise(); }

    // Names every item and empties its string.
    void initialise();

    ActionItem &item(int n) { return m_items[std::size_t(n - 1)]; }
    const ActionItem &item(int n) const { return m_items[std::size_t(n - 1)]; }

    // Byte count of the whole table: the sum of the items' string lengths.
    int totalStringLength() const;

    bool operator==(const ActionTable &other) const { return m_items == other.m_items; }
    bool operator!=(const ActionTable &other) const { return !(*this == other); }

private:
    std::array<ActionItem, kItemCount> m_items;
};

} // namespace qx40

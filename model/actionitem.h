// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace qx40 {

inline constexpr int kSlotCount = 250;
inline constexpr int kMaxNextElement = kSlotCount + 1;

// One serial string held as elements in three parallel slot arrays. Slots are numbered from 1
// as the element numbers are; slot(k) hides the shift to the arrays' zero base. The counters
// (stringLength, displayLength, nextElement) are read freely but written only by the member
// functions below, which keep them true to the elements.
struct ActionItem
{
    // An element as the item keeps it: the bytes sent and the token shown.
    struct Slot
    {
        QByteArray bytes;
        QByteArray token;
    };

    std::array<QByteArray, kSlotCount> displayTokens;
    std::array<QByteArray, kSlotCount> elementBytes;
    std::uint8_t stringLength = 0;
    std::array<std::int16_t, kSlotCount> elementSizes{};
    std::int16_t displayLength = 0;
    std::uint8_t nextElement = 1;
    QString name;

    int elementCount() const { return nextElement - 1; }

    QByteArray &token(int k) { return displayTokens[std::size_t(k - 1)]; }
    const QByteArray &token(int k) const { return displayTokens[std::size_t(k - 1)]; }
    QByteArray &bytes(int k) { return elementBytes[std::size_t(k - 1)]; }
    const QByteArray &bytes(int k) const { return elementBytes[std::size_t(k - 1)]; }
    std::int16_t &size(int k) { return elementSizes[std::size_t(k - 1)]; }
    std::int16_t size(int k) const { return elementSizes[std::size_t(k - 1)]; }

    // Empties the string; the name stays.
    void clear();

    // The caller makes sure a slot is free and the string stays within its 250 bytes.
    void append(const QByteArray &bytes, const QByteArray &token);
    // Nothing to remove leaves the item empty.
    void removeLast();
    // Replaces the string by elements read from a file when the counts stored with them agree
    // with them; otherwise returns false and leaves the item as it was. At most 250 elements;
    // the name stays.
    bool assign(const QList<Slot> &elements, qint64 stringLength, qint64 displayLength);

    // The bytes that go to the device: the elements' bytes in order.
    QByteArray serialString() const;

    bool operator==(const ActionItem &other) const;
    bool operator!=(const ActionItem &other) const { return !(*this == other); }
};

} // namespace qx40

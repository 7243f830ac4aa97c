#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace qx40 {

inline constexpr int kSlotCount = 250;
inline constexpr int kMaxNextElement = kSlotCount + 1;

// One serial string held as elements in three parallel slot arrays. Slots are numbered from 1
// as the element numbers are; slot(k) hides the shift to the arrays' zero base.
struct ActionItem
{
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

    // The bytes that go to the device: the elements' bytes in order.
    QByteArray serialString() const;

    bool operator==(const ActionItem &other) const;
    bool operator!=(const ActionItem &other) const { return !(*this == other); }
};

} // namespace qx40

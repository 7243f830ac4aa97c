// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/actionitem.h"

namespace qx40 {

void ActionItem::clear()
{
    // All 250 slots are emptied, not just the ones in use, because == compares whole arrays.
    displayTokens.fill(QByteArray());
    elementBytes.fill(QByteArray());
    elementSizes.fill(0);
    stringLength = 0;
    displayLength = 0;
    // nextElement 1 means no elements, since slots are numbered from 1.
    nextElement = 1;
}

void ActionItem::append(const QByteArray &bytes, const QByteArray &token)
{
    const int s = nextElement;
    // The slot written is nextElement, which sits at index nextElement - 1 in the arrays.
    size(s) = std::int16_t(bytes.size());
    this->bytes(s) = bytes;
    this->token(s) = token;
    // The uint8 counter wraps past 255, e.g. 250 + 10 gives 4, which is why the caller keeps
    // within the 250-byte limit.
    stringLength = std::uint8_t(stringLength + bytes.size());
    displayLength = std::int16_t(displayLength + token.size());
    nextElement = std::uint8_t(nextElement + 1);
}

void ActionItem::removeLast()
{
    // Lowering nextElement first turns it into the number of the last element, whose lengths are
    // subtracted before its slot is emptied.
    if (nextElement > 1) {
        nextElement = std::uint8_t(nextElement - 1);
        const int s = nextElement;
        stringLength = std::uint8_t(stringLength - bytes(s).size());
        displayLength = std::int16_t(displayLength - token(s).size());
        size(s) = 0;
        bytes(s).clear();
        token(s).clear();
        return;
    }
    // With no element, the display count and slot 1 are zeroed.
    nextElement = 1;
    displayLength = 0;
    size(1) = 0;
    bytes(1).clear();
    token(1).clear();
}

bool ActionItem::assign(const QList<Slot> &elements, qint64 stringLength, qint64 displayLength)
{
    // Everything is checked before clear(), so a refused list leaves the item untouched.
    if (elements.size() > kSlotCount)
        return false;
    qint64 bytesHeld = 0;
    qint64 tokensHeld = 0;
    for (const Slot &element : elements) {
        bytesHeld += element.bytes.size();
        tokensHeld += element.token.size();
    }
    // Two elements of 3 and 2 bytes pass only with a stringLength of 5.
    if (bytesHeld != stringLength || tokensHeld != displayLength)
        return false;
    clear();
    for (int k = 1; k <= elements.size(); ++k) {
        const Slot &element = elements[k - 1];
        size(k) = std::int16_t(element.bytes.size());
        bytes(k) = element.bytes;
        token(k) = element.token;
    }
    // 250 elements give 251, the same as kMaxNextElement.
    nextElement = std::uint8_t(elements.size() + 1);
    this->stringLength = std::uint8_t(stringLength);
    this->displayLength = std::int16_t(displayLength);
    return true;
}

QByteArray ActionItem::serialString() const
{
    QByteArray out;
    out.reserve(stringLength);
    // Bounded by both nextElement and the slot count, so a nextElement of 251 still stays inside
    // the arrays.
    for (int k = 1; k < nextElement && k <= kSlotCount; ++k)
        out += bytes(k);
    return out;
}

bool ActionItem::operator==(const ActionItem &other) const
{
    // Whole arrays are compared, slots beyond nextElement included, and so is the name.
    return displayTokens == other.displayTokens && elementBytes == other.elementBytes &&
           stringLength == other.stringLength && elementSizes == other.elementSizes &&
           displayLength == other.displayLength && nextElement == other.nextElement &&
           name == other.name;
}

} // namespace qx40

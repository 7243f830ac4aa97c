#include "model/actionitem.h"

namespace qx40 {

void ActionItem::clear()
{
    displayTokens.fill(QByteArray());
    elementBytes.fill(QByteArray());
    elementSizes.fill(0);
    stringLength = 0;
    displayLength = 0;
    nextElement = 1;
}

QByteArray ActionItem::serialString() const
{
    QByteArray out;
    out.reserve(stringLength);
    for (int k = 1; k < nextElement && k <= kSlotCount; ++k)
        out += bytes(k);
    return out;
}

bool ActionItem::operator==(const ActionItem &other) const
{
    return displayTokens == other.displayTokens && elementBytes == other.elementBytes &&
           stringLength == other.stringLength && elementSizes == other.elementSizes &&
           displayLength == other.displayLength && nextElement == other.nextElement &&
           name == other.name;
}

} // namespace qx40

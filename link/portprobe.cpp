#include "link/portprobe.h"

namespace qx40 {

std::int32_t OnlyNumbers(const QString &text)
{
    std::int32_t number = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

} // namespace qx40

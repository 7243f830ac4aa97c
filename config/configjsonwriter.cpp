// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configjson.h"

#include "config/configjsonkeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qx40 {

namespace {
// Name comes from item.name, while length and bytes are derived from the item, so the reader can
// compare them with what the tokens rebuild; bytes come out as upper-case hex pairs with blanks,
// such as "41 0D".
QJsonObject itemJson(int n, const ActionItem &item)
{
    return {
        {QLatin1String(jsonkeys::kNumber), n},
        {QLatin1String(jsonkeys::kName), item.name},
        {QLatin1String(jsonkeys::kLength), int(item.stringLength)},
        {QLatin1String(jsonkeys::kBytes),
         QString::fromLatin1(item.serialString().toHex(' ').toUpper())},
        {QLatin1String(jsonkeys::kTokens), tokensJson(item)},
    };
}
} // namespace

QJsonArray tokensJson(const ActionItem &item)
{
    QJsonArray tokens;
    // Token positions count from 1, and no more than kSlotCount are written even if elementCount
    // reports more.
    for (int k = 1; k <= item.elementCount() && k <= kSlotCount; ++k)
        tokens.append(QString::fromLatin1(item.token(k)));
    return tokens;
}

QByteArray writeConfigurationJson(const Configuration &configuration)
{
    QJsonArray items;
    // Every item from 1 to kItemCount is written, empty ones included, each with its own number
    // once.
    for (int n = 1; n <= kItemCount; ++n)
        items.append(itemJson(n, configuration.table.item(n)));
    const QJsonObject root{
        {QLatin1String(jsonkeys::kStartupCondition), startupConditionText(configuration.startup)},
        {QLatin1String(jsonkeys::kStartupByte), int(startupConditionByte(configuration.startup))},
        {QLatin1String(jsonkeys::kBaudRate), configuration.baudRate},
        {QLatin1String(jsonkeys::kItems), items},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace qx40

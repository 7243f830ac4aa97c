// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/configuration.h"
#include "model/editing.h"
#include "model/elements.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <limits>

// The worked examples kept as files, and the configurations they hold built through the model.
namespace fixtures {

inline QString path(const char *name)
{
    return QStringLiteral(QX40_FIXTURES_DIR "/") + name;
}

inline QByteArray read(const char *name)
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Typed characters appended to an item, one element each.
inline void appendText(qx40::ActionItem &item, const QByteArray &text)
{
    for (const char c : text)
        qx40::appendElement(item, qx40::characterElement(c));
}

// An item filled with count typed characters c.
inline qx40::ActionItem itemWithCharacters(int count, char c = 'a')
{
    qx40::ActionItem item;
    appendText(item, QByteArray(count, c));
    return item;
}

// Items 1 to items each length bytes long: typed characters, a different letter in each item,
// then a wait.
inline qx40::Configuration filledConfiguration(int items, int length)
{
    qx40::Configuration configuration;
    for (int i = 1; i <= items; ++i) {
        qx40::ActionItem &item = configuration.table.item(i);
        appendText(item, QByteArray(length - 2, char('A' + i % 26)));
        qx40::appendElement(item, qx40::waitElement(i % qx40::kWaitCodeCount));
    }
    return configuration;
}

// Item 1 holds the typed characters O and N; CTS assertion; 19200.
inline qx40::Configuration workedExample()
{
    qx40::Configuration configuration;
    qx40::ActionItem &item = configuration.table.item(1);
    qx40::appendElement(item, qx40::characterElement('O'));
    qx40::appendElement(item, qx40::characterElement('N'));
    configuration.startup = qx40::StartupCondition::CtsAssertion;
    configuration.baudRate = QStringLiteral("19200");
    return configuration;
}

// Item 1 holds bytes that end or break lines, NUL, FF, the escaped 1B and a carriage return.
inline qx40::Configuration lineEndBytes()
{
    qx40::Configuration configuration;
    qx40::ActionItem &item = configuration.table.item(1);
    for (const char *entry : {"0D", "0A", "00", "FF", "1B"})
        qx40::appendElement(item, qx40::hexElement(entry));
    qx40::appendElement(item, qx40::carriageReturnElement());
    qx40::appendElement(configuration.table.item(33), qx40::characterElement('Z'));
    configuration.baudRate = QStringLiteral("57600");
    return configuration;
}

// The version 1.1 file: item 1 holds A and a one-second wait, item 20 the hex byte 7F.
inline qx40::Configuration version11()
{
    qx40::Configuration configuration;
    qx40::appendElement(configuration.table.item(1), qx40::characterElement('A'));
    qx40::appendElement(configuration.table.item(1), qx40::waitElement(3));
    qx40::appendElement(configuration.table.item(20), qx40::hexElement("7F"));
    configuration.startup = qx40::StartupCondition::CtsAssertion;
    configuration.baudRate = QStringLiteral("4800");
    return configuration;
}

// The largest the editor can make: in every item, eight-digit hex entries for as long as
// Insert Hex takes them, then waits with the longest token for as long as Insert Wait does;
// the longer startup line and baud rate.
inline qx40::Configuration largestConfiguration()
{
    qx40::Configuration configuration;
    for (int n = 1; n <= qx40::kItemCount; ++n) {
        qx40::ActionItem &item = configuration.table.item(n);
        while (qx40::acceptsHexByte(item))
            qx40::appendElement(item, qx40::hexElement("000000FF"));
        while (qx40::acceptsWait(item))
            qx40::appendElement(item, qx40::waitElement(5));
    }
    configuration.baudRate = QStringLiteral("57600");
    return configuration;
}

// The largest the reader accepts: in every item all its slots, the most bytes its count holds
// (the first slots take two) and tokens as long in all as the display count holds; the longer
// startup line and baud rate.
inline qx40::Configuration largestReadableConfiguration()
{
    constexpr int kBytes = std::numeric_limits<std::uint8_t>::max();
    constexpr int kTokens = std::numeric_limits<std::int16_t>::max();
    QList<qx40::ActionItem::Slot> elements;
    for (int k = 1; k <= qx40::kSlotCount; ++k) {
        const bool twoBytes = k <= kBytes - qx40::kSlotCount;
        const int tokenLength = k == 1 ? kTokens - (qx40::kSlotCount - 1) : 1;
        elements.append({QByteArray(twoBytes ? 2 : 1, 'b'), QByteArray(tokenLength, 't')});
    }
    qx40::Configuration configuration;
    for (int n = 1; n <= qx40::kItemCount; ++n)
        configuration.table.item(n).assign(elements, kBytes, kTokens);
    configuration.startup = qx40::StartupCondition::PowerOn;
    configuration.baudRate = QStringLiteral("57600");
    return configuration;
}

// Every item one typed character shown by a token of tokenLength characters, as a file from
// another writer may hold.
inline qx40::Configuration longTokenConfiguration(int tokenLength)
{
    qx40::Configuration configuration;
    for (int n = 1; n <= qx40::kItemCount; ++n)
        configuration.table.item(n).assign({{"A", QByteArray(tokenLength, 'A')}}, 1, tokenLength);
    return configuration;
}

// Lines of a file without raw line-end bytes in its elements, numbered from 1.
inline QList<QByteArray> lines(const QByteArray &data)
{
    QList<QByteArray> result = data.split('\n');
    result.removeLast();
    for (QByteArray &line : result)
        line.chop(1);
    return result;
}

inline QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray data;
    for (const QByteArray &line : lines)
        data += line + "\r\n";
    return data;
}

inline QByteArray withLine(const QByteArray &data, int number, const QByteArray &text)
{
    QList<QByteArray> all = lines(data);
    all[number - 1] = text;
    return joined(all);
}

inline QByteArray firstLines(const QByteArray &data, int count)
{
    return joined(lines(data).mid(0, count));
}

} // namespace fixtures

Q_DECLARE_METATYPE(qx40::Configuration)

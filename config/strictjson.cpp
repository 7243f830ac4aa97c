// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/strictjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

namespace qx40 {

namespace {

// One open object or list, and where the scan stands in it.
struct Level
{
    // True for an object, false for a list.
    bool object = false;
    // Set when an object opens and after each of its commas: the next text read is then its key.
    bool expectingKey = false;
    QSet<QString> keys;
    // The last key read; null until the first, so placeOf() leaves that object out.
    QString key;
    // Counts commas, so in a list it is the current item's position from 0.
    qsizetype index = 0;
};

// Joins each level's part from the outermost in: levels for key "items", item 12, key "tokens",
// item 3 give "items[12].tokens[3]"; a dot goes only before a key that follows something.
QString placeOf(const QList<Level> &levels)
{
    QString place;
    for (const Level &level : levels) {
        if (!level.object)
            place += QStringLiteral("[%1]").arg(level.index);
        else if (!level.key.isNull())
            place += (place.isEmpty() ? QString() : QStringLiteral(".")) + level.key;
    }
    return place;
}

QString positionText(const QByteArray &data, qsizetype offset)
{
    const QByteArray before = data.left(offset);
    return QStringLiteral("line %1, column %2")
        .arg(before.count('\n') + 1)
        .arg(offset - (before.lastIndexOf('\n') + 1) + 1);
}

QString escapedForm(uchar c)
{
    switch (c) {
    case '\b':
        return QStringLiteral("\\b");
    case '\f':
        return QStringLiteral("\\f");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    }
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

std::optional<JsonLaxity> findJsonLaxity(const QByteArray &document)
{
    QList<Level> levels;
    const qsizetype size = document.size();
    // Only brackets, commas and quotes matter; the string loop consumes each text whole, so a
    // brace or comma inside one is never taken for structure.
    for (qsizetype i = 0; i < size; ++i) {
        const char c = document.at(i);
        switch (c) {
        case '{':
            levels.append({true, true, {}, {}, 0});
            break;
        case '[':
            levels.append({false, false, {}, {}, 0});
            break;
        case '}':
        case ']':
            if (!levels.isEmpty())
                levels.removeLast();
            break;
        case ',':
            if (!levels.isEmpty()) {
                ++levels.last().index;
                levels.last().expectingKey = levels.last().object;
            }
            break;
        case '"': {
            const qsizetype start = i;
            bool escaped = false;
            for (++i; i < size && document.at(i) != '"'; ++i) {
                const uchar inside = uchar(document.at(i));
                if (inside < 0x20)
                    return JsonLaxity{JsonLaxity::Kind::RawControl, positionText(document, i),
                                      QStringLiteral("not JSON: a control character (U+%1) "
                                                     "stands raw in a text; JSON writes it "
                                                     "escaped, \"%2\"")
                                          .arg(QString::number(inside, 16)
                                                   .toUpper()
                                                   .rightJustified(4, QLatin1Char('0')),
                                               escapedForm(inside))};
                // A backslash skips the byte after it, so an escaped quote does not end the text.
                if (inside == '\\') {
                    escaped = true;
                    ++i;
                }
            }
            if (levels.isEmpty() || !levels.last().expectingKey)
                break;
            const QByteArray quoted = document.mid(start, i + 1 - start);
            const QString key =
                escaped ? QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString()
                        : QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
            Level &level = levels.last();
            level.expectingKey = false;
            level.key = key;
            // The place is taken after the key is set, so it ends with the repeated key.
            if (level.keys.contains(key))
                return JsonLaxity{JsonLaxity::Kind::DuplicateKey, placeOf(levels),
                                  QStringLiteral("given twice in one object; each key is given "
                                                 "once")};
            level.keys.insert(key);
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace qx40

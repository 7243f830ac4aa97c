// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configjson.h"

#include "config/configjsonkeys.h"
#include "config/strictjson.h"
#include "model/tokenelements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

namespace qx40 {

namespace {

// Where a value stands in the document, as a JSON path ("items[12].tokens[3]"), and why it was
// refused.
struct Refusal
{
    // A JSON path such as "items[12].tokens[3]", or the bare key at the top level such as
    // "baud_rate"; the reader prints it before the reason, as "place: reason".
    QString place;
    QString reason;
};
using Refused = std::optional<Refusal>;

// A refused value is named in the message; one of megabytes is cut to its two ends, which
// still tell it, and the reason after it stays whole.
QString cutLongText(const QString &text)
{
    constexpr qsizetype kKeptAtStart = 100;
    constexpr qsizetype kKeptAtEnd = 300;
    constexpr qsizetype kLongest = 2 * (kKeptAtStart + kKeptAtEnd);
    // Texts up to 800 characters, twice the 100 + 300 kept, come back whole. For 1000 characters
    // end is 700 and start 100, giving the first 100, a note that 600 were left out, and the last
    // 300.
    if (text.size() <= kLongest)
        return text;
    qsizetype end = text.size() - kKeptAtEnd;
    // A low surrogate at end pairs with the high one at end - 1, which falls in the part left out;
    // stepping past it drops the pair whole.
    if (text.at(end).isLowSurrogate())
        ++end;
    qsizetype start = kKeptAtStart;
    // A low surrogate at start pairs with the high one kept just before it, so it is kept as well.
    if (text.at(start).isLowSurrogate())
        ++start;
    return text.left(start) + QStringLiteral("[... %1 characters left out ...]").arg(end - start) +
           text.mid(end);
}

// Every refusal, NotProper or Failed, leaves with failure number 0 and a default configuration;
// the description is the place and reason joined, cut when long.
ReadOutcome refusedOutcome(ReadOutcome::Status status, const QString &description)
{
    ReadOutcome outcome;
    outcome.status = status;
    outcome.failure = Failure{0, cutLongText(description)};
    return outcome;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString listed(const QStringList &texts)
{
    QStringList shown;
    for (const QString &text : texts)
        shown << quoted(text);
    return shown.join(QStringLiteral(", "));
}

// "line 4, column 7" for a byte offset into the document.
QString positionText(const QByteArray &data, int offset)
{
    // Qt's offset stands just past the character the parser stopped at.
    const QByteArray before = data.left(qMax(0, offset - 1));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return QStringLiteral("line %1, column %2")
        .arg(before.count('\n') + 1)
        .arg(before.size() - lineStart + 1);
}

// Returns at the first key not among known; its place is place, a dot and the key, or the key
// alone where place is empty, and the reason lists every known key in the order given.
Refused unknownKeys(const QJsonObject &object, const QString &place,
                    std::initializer_list<const char *> known)
{
    for (const QString &key : object.keys()) {
        bool isKnown = false;
        for (const char *name : known)
            isKnown = isKnown || key == QLatin1String(name);
        if (!isKnown) {
            QStringList names;
            for (const char *name : known)
                names << QLatin1String(name);
            return Refusal{place.isEmpty() ? key : place + QLatin1Char('.') + key,
                           QStringLiteral("unknown key; the keys here are ") +
                               names.join(QStringLiteral(", "))};
        }
    }
    return std::nullopt;
}

// Only JSON numbers with no fractional part and at most 1e15 in size pass, where a double holds
// every whole number exactly: 3.0 gives 3, while 3.5, "3" and true give nothing, which never
// equals any expected value.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

// QJsonDocument writes only arrays and objects, so the value is wrapped in a one-element array and
// the brackets cut off: 12.5 gives 12.5, null gives null, an object its compact text.
QString describe(const QJsonValue &value)
{
    if (value.isString())
        return quoted(value.toString());
    QJsonArray wrapped{value};
    const QByteArray text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Bytes written as show writes them: two hexadecimal digits a byte, blanks between.
std::optional<QByteArray> hexBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = piece.toUInt(&ok, 16);
        // Each piece must be exactly two hex digits, either case, so at most 0xFF; toUInt would
        // read "+F" as 15, hence the sign is refused apart. "0D 41" gives 0x0D 0x41, while "D 41"
        // is refused.
        if (piece.size() != 2 || !ok || piece.startsWith(QLatin1Char('+')))
            return std::nullopt;
        bytes.append(char(value));
    }
    return bytes;
}

Refused readStartup(const QJsonObject &root, Configuration &configuration)
{
    const QString place = QLatin1String(jsonkeys::kStartupCondition);
    const QJsonValue text = root.value(place);
    if (text.isUndefined())
        return Refusal{place,
                       QStringLiteral("missing; it is one of ") + listed(startupConditionTexts())};
    const auto condition = text.isString() ? startupConditionFromText(text.toString())
                                           : std::optional<StartupCondition>();
    if (!condition)
        return Refusal{place, describe(text) + QStringLiteral(" is not offered; it is one of ") +
                                  listed(startupConditionTexts())};
    configuration.startup = *condition;

    const QString bytePlace = QLatin1String(jsonkeys::kStartupByte);
    const QJsonValue byte = root.value(bytePlace);
    const int expected = startupConditionByte(*condition);
    // startup_byte may be left out; given, it must be a whole number equal to the condition's
    // byte, and anything else, a text included, is refused as disagreeing.
    if (!byte.isUndefined() && wholeNumber(byte) != expected)
        return Refusal{bytePlace, describe(byte) + QStringLiteral(" disagrees with the startup "
                                                                  "condition, which sends %1")
                                                       .arg(expected)};
    return std::nullopt;
}

Refused readBaudRate(const QJsonObject &root, Configuration &configuration)
{
    const QString place = QLatin1String(jsonkeys::kBaudRate);
    const QJsonValue value = root.value(place);
    if (value.isUndefined())
        return Refusal{place, QStringLiteral("missing; it is one of ") + listed(baudRateTexts())};
    // A spreadsheet may well write the rate as a number.
    const std::optional<qint64> number = wholeNumber(value);
    const QString text = number ? QString::number(*number) : value.toString();
    // A whole number becomes its decimal text, 9600 giving "9600", so both forms meet the same
    // list and are kept as text; a value that is neither a string nor a whole number is refused
    // before its text is looked at.
    if (!(value.isString() || number) || !baudRateTexts().contains(text))
        return Refusal{place, describe(value) + QStringLiteral(" is not offered; it is one of ") +
                                  listed(baudRateTexts())};
    configuration.baudRate = text;
    return std::nullopt;
}

Refused readTokens(const QJsonValue &value, const QString &place, ActionItem &item)
{
    // With no tokens given, the item is left as it is.
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        return Refusal{place, QStringLiteral("not a list of tokens")};
    const QJsonArray tokens = value.toArray();
    // Tokens are taken in order and each is appended before the next is checked, so the capacity
    // check sees the bytes of all earlier tokens; the first bad token stops the whole read.
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const QString tokenPlace = place + QStringLiteral("[%1]").arg(k);
        if (!tokens.at(k).isString())
            return Refusal{tokenPlace, describe(tokens.at(k)) + QStringLiteral(" is not a token")};
        const QString text = tokens.at(k).toString();
        for (const QChar c : text) {
            // A character past U+00FF is named by its code in at least four upper-case hex digits,
            // such as U+0100 or U+20AC.
            if (c.unicode() > 0xFF)
                return Refusal{tokenPlace,
                               QStringLiteral("U+%1 is not a character of one byte (tokens are "
                                              "Latin-1)")
                                   .arg(QString::number(c.unicode(), 16)
                                            .toUpper()
                                            .rightJustified(4, QLatin1Char('0')))};
        }
        // The editor makes Enter a carriage return of its own token; a file with a typed one
        // is no file the window could have saved.
        if (text == QLatin1String("\r"))
            return Refusal{tokenPlace, QStringLiteral("a typed character is never a carriage "
                                                      "return; a carriage return is \" '<CR>' \"")};
        const auto element = elementForToken(text.toLatin1());
        if (const QString *reason = std::get_if<QString>(&element))
            return Refusal{tokenPlace, *reason};
        const TokenElement &made = std::get<TokenElement>(element);
        // acceptsElement judges the new kind against what the item already holds; the refusal
        // gives the byte count so far with capacityText for that kind.
        if (!acceptsElement(item, made.kind))
            return Refusal{tokenPlace, QStringLiteral("the item already holds %1 bytes, and %2")
                                           .arg(item.stringLength)
                                           .arg(capacityText(made.kind))};
        appendElement(item, made.element);
    }
    return std::nullopt;
}

// What may be left out of an item follows from its tokens; what is given must agree with them.
Refused checkDerived(const QJsonObject &object, const QString &place, int n, const ActionItem &item)
{
    const QJsonValue name = object.value(QLatin1String(jsonkeys::kName));
    // QJsonValue equality needs a string of exactly itemName(n); any other type or text is
    // refused.
    if (!name.isUndefined() && name != QJsonValue(itemName(n)))
        return Refusal{
            place + QLatin1Char('.') + QLatin1String(jsonkeys::kName),
            describe(name) +
                QStringLiteral(" is not the name of item %1, %2").arg(n).arg(quoted(itemName(n)))};
    const QJsonValue length = object.value(QLatin1String(jsonkeys::kLength));
    if (!length.isUndefined() && wholeNumber(length) != qint64(item.stringLength))
        return Refusal{place + QLatin1Char('.') + QLatin1String(jsonkeys::kLength),
                       describe(length) + QStringLiteral(" disagrees with the tokens, which give "
                                                         "%1 bytes")
                                              .arg(item.stringLength)};
    const QJsonValue bytes = object.value(QLatin1String(jsonkeys::kBytes));
    const QByteArray made = item.serialString();
    // Lower-case hex passes, since hexBytes reads either case: for tokens giving 0x41 0x0D, "41
    // 0d" agrees, and a refusal would show "41 0D". A bytes value that is no string, or not hex
    // pairs, is refused.
    if (!bytes.isUndefined() && (!bytes.isString() || hexBytes(bytes.toString()) != made))
        return Refusal{place + QLatin1Char('.') + QLatin1String(jsonkeys::kBytes),
                       describe(bytes) +
                           QStringLiteral(" disagrees with the tokens, which give "
                                          "%1")
                               .arg(quoted(QString::fromLatin1(made.toHex(' ').toUpper())))};
    return std::nullopt;
}

Refused readItems(const QJsonObject &root, Configuration &configuration)
{
    const QString place = QLatin1String(jsonkeys::kItems);
    const QJsonValue value = root.value(place);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        return Refusal{place, QStringLiteral("not a list of items")};
    const QJsonArray items = value.toArray();
    // Where each number was given first, to name it when it comes again.
    QList<qsizetype> givenAt(kItemCount + 1, -1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString itemPlace = place + QStringLiteral("[%1]").arg(i);
        if (!items.at(i).isObject())
            return Refusal{itemPlace, QStringLiteral("not an item")};
        const QJsonObject object = items.at(i).toObject();
        // Keys are checked before the number, so a misspelt key is named even when the number is
        // also wrong.
        if (Refused refused = unknownKeys(object, itemPlace,
                                          {jsonkeys::kNumber, jsonkeys::kName, jsonkeys::kLength,
                                           jsonkeys::kBytes, jsonkeys::kTokens}))
            return refused;
        const QString numberPlace = itemPlace + QLatin1Char('.') + QLatin1String(jsonkeys::kNumber);
        const QJsonValue numberValue = object.value(QLatin1String(jsonkeys::kNumber));
        if (numberValue.isUndefined())
            return Refusal{numberPlace, QStringLiteral("missing; every item gives its number")};
        const std::optional<qint64> number = wholeNumber(numberValue);
        // The message fits the mistake: "3" is a text, 2.5 is not whole, and true or null is not a
        // number.
        if (!number)
            return Refusal{numberPlace,
                           describe(numberValue) +
                               (numberValue.isString()
                                    ? QStringLiteral(" is a text; the number is written without "
                                                     "quotes, 1 to %1")
                                : numberValue.isDouble()
                                    ? QStringLiteral(" is not a whole number; items are numbered "
                                                     "1 to %1")
                                    : QStringLiteral(" is not a number; items are numbered 1 to "
                                                     "%1"))
                                   .arg(kItemCount)};
        if (*number < 1 || *number > kItemCount)
            return Refusal{numberPlace, describe(numberValue) +
                                            QStringLiteral(" is outside 1 to %1").arg(kItemCount)};
        const int n = int(*number);
        // For items[0] and items[5] both numbered 3, the refusal reads "items[5].number: item 3 is
        // given twice, first at items[0]".
        if (givenAt[n] >= 0)
            return Refusal{numberPlace, QStringLiteral("item %1 is given twice, first at %2[%3]")
                                            .arg(n)
                                            .arg(place)
                                            .arg(givenAt[n])};
        givenAt[n] = i;
        // Items may come in any order and some may be left out; each is built in place in the
        // outcome's configuration.
        ActionItem &item = configuration.table.item(n);
        if (Refused refused =
                readTokens(object.value(QLatin1String(jsonkeys::kTokens)),
                           itemPlace + QLatin1Char('.') + QLatin1String(jsonkeys::kTokens), item))
            return refused;
        // Checked after the tokens, because length and bytes are compared with the item they
        // built.
        if (Refused refused = checkDerived(object, itemPlace, n, item))
            return refused;
    }
    return std::nullopt;
}

} // namespace

ReadOutcome readConfigurationJson(const QByteArray &data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A parse error is NotProper, with Qt's message and the line and column worked out from its
    // offset.
    if (error.error != QJsonParseError::NoError)
        return refusedOutcome(ReadOutcome::Status::NotProper, positionText(data, error.offset) +
                                                                  QStringLiteral(": not JSON: ") +
                                                                  error.errorString());
    const std::optional<JsonLaxity> lax = findJsonLaxity(data);
    // A RawControl laxity is NotProper at once, before the document is known to be a
    // configuration; other kinds wait until it is, and then are Failed.
    if (lax && lax->kind == JsonLaxity::Kind::RawControl)
        return refusedOutcome(ReadOutcome::Status::NotProper,
                              lax->place + QStringLiteral(": ") + lax->reason);
    // For a document holding an array object() gives an empty object, and the test below refuses
    // that document anyway.
    const QJsonObject root = document.object();
    // One of the three keys is enough: [1, 2] and {"foo": 1} are NotProper, while {"baud_rate": 1,
    // "foo": 2} passes here and is Failed next over "foo".
    if (!document.isObject() || !(root.contains(QLatin1String(jsonkeys::kStartupCondition)) ||
                                  root.contains(QLatin1String(jsonkeys::kBaudRate)) ||
                                  root.contains(QLatin1String(jsonkeys::kItems))))
        return refusedOutcome(ReadOutcome::Status::NotProper,
                              QStringLiteral("not a configuration: no object with %1, %2 and %3")
                                  .arg(QLatin1String(jsonkeys::kStartupCondition),
                                       QLatin1String(jsonkeys::kBaudRate),
                                       QLatin1String(jsonkeys::kItems)));

    if (lax)
        return refusedOutcome(ReadOutcome::Status::Failed,
                              lax->place + QStringLiteral(": ") + lax->reason);
    ReadOutcome outcome;
    // Checks run in this order and stop at the first refusal: unknown top-level keys, startup,
    // baud rate, items. sha256 is accepted and not read.
    Refused refused = unknownKeys(root, QString(),
                                  {jsonkeys::kStartupCondition, jsonkeys::kStartupByte,
                                   jsonkeys::kBaudRate, jsonkeys::kItems, jsonkeys::kSha256});
    if (!refused)
        refused = readStartup(root, outcome.configuration);
    if (!refused)
        refused = readBaudRate(root, outcome.configuration);
    if (!refused)
        refused = readItems(root, outcome.configuration);
    // The partly filled configuration is dropped; refusedOutcome starts a fresh outcome.
    if (refused)
        return refusedOutcome(ReadOutcome::Status::Failed,
                              refused->place + QStringLiteral(": ") + refused->reason);
    outcome.status = ReadOutcome::Status::Ok;
    return outcome;
}

} // namespace qx40

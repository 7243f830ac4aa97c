// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/tokenelements.h"

#include "model/editing.h"

namespace qx40 {

namespace {
// Every bracketed token has a blank and an apostrophe on each side, as the element makers write
// them.
constexpr char kTokenStart[] = " '";
constexpr char kTokenEnd[] = "' ";
constexpr char kHexPrefix[] = "&h";
constexpr char kWaitPrefix[] = "WAIT ";
constexpr char kCarriageReturnText[] = "<CR>";

QString quoted(const QByteArray &text)
{
    return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"');
}

// Checks run in a fixed order, so an entry gets the first reason that applies: case, then length,
// then number syntax, then value. For example, "1G" passes the case check but fails to parse.
std::variant<TokenElement, QString> hexToken(const QByteArray &token, const QByteArray &entry)
{
    // toUpper changes only lower-case letters, so digits and upper-case letters pass this check
    // unchanged.
    if (entry != entry.toUpper())
        return QStringLiteral("hex byte %1 is not in upper case, as the editor writes it")
            .arg(quoted(token));
    if (entry.isEmpty() || entry.size() > kMaxHexDigits)
        return QStringLiteral("hex byte %1 needs 1 to %2 hexadecimal digits")
            .arg(quoted(token))
            .arg(kMaxHexDigits);
    bool isNumber = false;
    entry.toUInt(&isNumber, 16);
    if (!isNumber)
        return QStringLiteral("hex byte %1 is not a hexadecimal number").arg(quoted(token));
    // decideHexInsert skips leading zeros, so "000000FF" is accepted while "100" is out of range.
    if (decideHexInsert(entry) != HexInsert::Append)
        return QStringLiteral("hex byte %1 is out of range: hex numbers must be between 00 and FF")
            .arg(quoted(token));
    return TokenElement{ElementKind::HexByte, hexElement(entry)};
}

std::variant<TokenElement, QString> waitToken(const QByteArray &token, const QByteArray &entry)
{
    // The entry must match a list text exactly, inner blanks included, as in "1   sec". Its
    // position in the list is the wait code.
    const qsizetype code = waitEntries().indexOf(QString::fromLatin1(entry));
    if (code < 0)
        return QStringLiteral("unknown wait %1: the waits are \"%2\"")
            .arg(quoted(token), waitEntries().join(QStringLiteral("\", \"")));
    return TokenElement{ElementKind::Wait, waitElement(int(code))};
}
} // namespace

std::variant<TokenElement, QString> elementForToken(const QByteArray &token)
{
    // A configuration file ends its token lines with line feeds, so no file could hold this one.
    if (token == "\n")
        return QStringLiteral(
            "a typed character is never a line feed; a line feed is \" '&h0A' \"");
    // Any other single byte becomes a typed character, and that byte serves as both its bytes and
    // its token.
    if (token.size() == 1)
        return TokenElement{ElementKind::Character, characterElement(token.at(0))};
    // sizeof counts each literal's closing NUL, hence the minus ones. The framing is 2 + 2 = 4
    // bytes, and a token must be longer than that to hold anything inside.
    const qsizetype framing = qsizetype(sizeof kTokenStart - 1 + sizeof kTokenEnd - 1);
    if (token.size() > framing && token.startsWith(kTokenStart) && token.endsWith(kTokenEnd)) {
        // Drops the two framing bytes at each end: " '&hFF' " gives "&hFF", which becomes "FF"
        // once the prefix is cut.
        const QByteArray inner = token.mid(sizeof kTokenStart - 1, token.size() - framing);
        if (inner == kCarriageReturnText)
            return TokenElement{ElementKind::CarriageReturn, carriageReturnElement()};
        if (inner.startsWith(kHexPrefix))
            return hexToken(token, inner.mid(sizeof kHexPrefix - 1));
        if (inner.startsWith(kWaitPrefix))
            return waitToken(token, inner.mid(sizeof kWaitPrefix - 1));
    }
    // Reached by empty tokens, unframed text of more than one byte, and framed text with none of
    // the three known forms.
    return QStringLiteral("%1 is no token the editor makes: a typed character, \" '&hXX' \", "
                          "\" '<CR>' \" or \" 'WAIT ...' \"")
        .arg(quoted(token));
}

// Uses the editor's own capacity tests, so elements read from tokens meet the same thresholds as
// elements typed in the editor.
bool acceptsElement(const ActionItem &item, ElementKind kind)
{
    switch (kind) {
    case ElementKind::Character:
        return acceptsTypedCharacter(item);
    case ElementKind::HexByte:
        return acceptsHexByte(item);
    case ElementKind::CarriageReturn:
        return acceptsCarriageReturn(item);
    case ElementKind::Wait:
        return acceptsWait(item);
    }
    // Reached only by a value outside the four named kinds, which is refused.
    return false;
}

// These texts restate the thresholds in editing's accepts functions, so a change to one must be
// matched in the other.
QString capacityText(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Character:
        return QStringLiteral("the editor takes a typed character only below 250 bytes");
    case ElementKind::HexByte:
        return QStringLiteral("the editor takes a hex byte only at 248 bytes or fewer");
    case ElementKind::CarriageReturn:
        return QStringLiteral("the editor takes a carriage return only below 250 bytes");
    case ElementKind::Wait:
        return QStringLiteral("the editor takes a wait only at 249 bytes or fewer");
    }
    // A value outside the named kinds gives an empty text.
    return {};
}

} // namespace qx40

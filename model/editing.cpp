// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/editing.h"

#include <algorithm>

namespace qx40 {

namespace {
constexpr int kTypedLimit = 250;
constexpr int kHexLimit = 248;
constexpr int kWaitLimit = 249;

bool isHexDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    });
}
} // namespace

bool acceptsTypedCharacter(const ActionItem &item)
{
    return item.stringLength < kTypedLimit;
}
bool acceptsCarriageReturn(const ActionItem &item)
{
    return item.stringLength < kTypedLimit;
}
bool acceptsHexByte(const ActionItem &item)
{
    return item.stringLength <= kHexLimit;
}
bool acceptsWait(const ActionItem &item)
{
    return item.stringLength <= kWaitLimit;
}

TextChange applyTextChange(ActionItem &item, const QByteArray &text)
{
    const qsizetype length = text.size();
    const qsizetype shown = item.displayLength;
    if (length > shown + 1)
        return TextChange::Refused;
    if (length < shown) {
        removeLastElement(item);
        return TextChange::RemovedLast;
    }
    if (length == shown + 1) {
        if (!acceptsTypedCharacter(item))
            return TextChange::Dropped;
        // A line break arriving as text (pasted) is the Enter key's carriage return: a bare
        // line feed in a token would split its line in the configuration file.
        const char c = text.back();
        appendElement(item, c == '\n' || c == '\r' ? carriageReturnElement() : characterElement(c));
        return TextChange::Appended;
    }
    return TextChange::Unchanged;
}

KeyDecision decideKey(const ActionItem &item, int virtualKey)
{
    if (item.stringLength >= kTypedLimit && virtualKey != VkBackspace)
        return KeyDecision::Swallow;
    if ((virtualKey >= VkPageUp && virtualKey <= VkHelp) || (virtualKey >= 0 && virtualKey <= 7))
        return KeyDecision::Swallow;
    if (virtualKey == VkEnter)
        return KeyDecision::CarriageReturn;
    return KeyDecision::Pass;
}

bool hexEntryAcceptableWhileTyping(const QByteArray &entry)
{
    return entry.isEmpty() || entry == "XX" || isHexDigits(entry);
}

HexInsert decideHexInsert(const QByteArray &entry)
{
    if (entry.isEmpty())
        return HexInsert::Empty;
    if (!isHexDigits(entry) || entry.size() > kMaxHexDigits)
        return HexInsert::Invalid;
    // Leading zeros are allowed: the value decides, not the number of digits.
    qsizetype first = 0;
    while (first < entry.size() - 1 && entry.at(first) == '0')
        ++first;
    return entry.size() - first <= 2 ? HexInsert::Append : HexInsert::Invalid;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actionitem.h"
#include "model/elements.h"

#include <QByteArray>
#include <optional>

namespace qx40 {

// Capacity: each command refuses a new element once the string has reached its own threshold.
bool acceptsTypedCharacter(const ActionItem &item); // below 250 bytes
bool acceptsCarriageReturn(const ActionItem &item); // below 250 bytes
bool acceptsHexByte(const ActionItem &item);        // 248 bytes or fewer
bool acceptsWait(const ActionItem &item);           // 249 bytes or fewer

// What a change of the editor's text did to the item.
enum class TextChange {
    Refused,     // several characters arrived at once
    RemovedLast, // text was deleted: the last element went
    Appended,    // one character typed became an element
    Dropped,     // one character typed at capacity
    Unchanged,   // same length
};

// Turns the editor's new text into at most one element operation. The editor must show
// composeDisplayText afterwards, which undoes any edit that did not become an element.
TextChange applyTextChange(ActionItem &item, const QByteArray &text);

// Windows virtual-key codes: the editor's key-down rule numbers keys this way on every
// platform, and the window translates Qt's keys into them.
enum WindowsVirtualKey : int {
    VkBackspace = 8,
    VkTab = 9,
    VkEnter = 13,
    VkSpace = 32,
    VkPageUp = 33,
    VkPageDown = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkSelect = 41,
    VkPrint = 42,
    VkExecute = 43,
    VkPrintScreen = 44,
    VkInsert = 45,
    VkDelete = 46,
    VkHelp = 47,
};

enum class KeyDecision {
    Swallow,        // the key does nothing
    CarriageReturn, // append a carriage-return element instead of the key's own effect
    Pass,           // the key reaches the editor
};

KeyDecision decideKey(const ActionItem &item, int virtualKey);

// The hex entry while it is typed: empty, the placeholder "XX" and hexadecimal digits pass.
bool hexEntryAcceptableWhileTyping(const QByteArray &entry);

enum class HexInsert { Append, Empty, Invalid };

// The longest entry Insert Hex takes, leading zeros included; it bounds the token's length.
inline constexpr int kMaxHexDigits = 8;

// What Insert Hex does with an upper-cased entry: an element for a hexadecimal number of
// value 00 to FF in at most eight digits; nothing for an empty entry; the invalid-number message
// for anything else.
HexInsert decideHexInsert(const QByteArray &entry);

} // namespace qx40

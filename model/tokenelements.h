// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actionitem.h"
#include "model/elements.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace qx40 {

// The editor's commands, each with its own capacity threshold.
enum class ElementKind { Character, HexByte, CarriageReturn, Wait };

struct TokenElement
{
    ElementKind kind;
    Element element;
};

// The element the editor makes for a display token: a token holds all its element's bytes, so a
// configuration written as tokens alone can be read back. A token the editor never makes (a hex
// entry out of range or in lower case, a wait not in the list, anything else) gives the reason.
std::variant<TokenElement, QString> elementForToken(const QByteArray &token);

// Whether the editor takes an element of this kind into the item as it stands.
bool acceptsElement(const ActionItem &item, ElementKind kind);
// The bytes an item may hold before the command of this kind refuses, for the reason given.
QString capacityText(ElementKind kind);

} // namespace qx40

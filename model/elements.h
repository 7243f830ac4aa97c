// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actionitem.h"
#include "model/escapes.h"

#include <QByteArray>
#include <QStringList>

namespace qx40 {

// One unit the user added in one step: the bytes it sends and the token that shows it.
struct Element
{
    QByteArray bytes;
    QByteArray token;
};

Element characterElement(char c);
Element carriageReturnElement();
// code is 0 to 8.
Element waitElement(int code);
// entry is an upper-case hexadecimal number of value 00 to FF. A value of 1B is escaped so
// the box does not take the following byte as a wait code.
Element hexElement(const QByteArray &entry);

QByteArray composeDisplayText(const ActionItem &item);

// The capacity test is the caller's; the counters are up to date when this returns.
void appendElement(ActionItem &item, const Element &element);
void removeLastElement(ActionItem &item);

} // namespace qx40

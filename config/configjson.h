// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfile.h"
#include "model/configuration.h"

#include <QByteArray>
#include <QJsonArray>

namespace qx40 {

// A configuration as JSON, indented, keys in snake_case: the startup condition (its text and the
// byte the box receives), the baud rate and every item with its number, name, length, bytes in
// hexadecimal and display tokens. What show --json prints and convert writes.
QByteArray writeConfigurationJson(const Configuration &configuration);
// An item's display tokens as JSON text, Latin-1 as the item holds them.
QJsonArray tokensJson(const ActionItem &item);

// Reads the JSON form back as the editor would have made it: each item's elements follow from
// its tokens, and every item is built through the editor's own capacity rules. startup_byte,
// and an item's name, length and bytes, may be left out; where given they must agree. Items
// left out are empty. Not JSON, or JSON that is no configuration at all, is NotProper; anything
// the editor would not make is Failed. The failure's description starts with the place
// ("items[12].tokens[3]: "), its number is 0.
ReadOutcome readConfigurationJson(const QByteArray &data);

// The largest JSON file read: far above what any configuration the editor makes takes, even
// with every token character escaped.
inline constexpr qint64 kLargestConfigurationJson = 16 * 1024 * 1024;

} // namespace qx40

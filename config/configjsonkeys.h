// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The keys of a configuration's JSON form, shared by its writer and its reader.
namespace qx40::jsonkeys {

inline constexpr char kStartupCondition[] = "startup_condition";
inline constexpr char kStartupByte[] = "startup_byte";
inline constexpr char kBaudRate[] = "baud_rate";
inline constexpr char kItems[] = "items";
// The SHA-256 of the file show --json read; the reader takes it and keeps nothing of it.
inline constexpr char kSha256[] = "sha256";

inline constexpr char kNumber[] = "number";
inline constexpr char kName[] = "name";
inline constexpr char kLength[] = "length";
inline constexpr char kBytes[] = "bytes";
inline constexpr char kTokens[] = "tokens";

} // namespace qx40::jsonkeys

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace qx40 {

// The box's side of an upload. It waits for the sync byte and answers it with the sync reply;
// then it takes the header (the baud rate's low and high byte and the startup condition) and,
// for each item in turn, its length byte, answering each of these with the byte acknowledgement;
// then the item's string, answering each of its bytes with the string acknowledgement. An empty
// string has no bytes and so no answer. A byte the box does not answer ends the upload.
inline constexpr std::uint8_t kSync = 170;
inline constexpr std::uint8_t kSyncReply = 10;
inline constexpr std::uint8_t kByteAcknowledgement = 9;
inline constexpr std::uint8_t kStringAcknowledgement = 6;
// The bytes between the sync byte and the first item.
inline constexpr int kHeaderSize = 3;

} // namespace qx40

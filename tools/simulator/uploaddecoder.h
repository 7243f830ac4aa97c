// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qx40 {

struct DecodedItem
{
    int number = 0;
    QByteArray bytes;
    // The display tokens the bytes decode to; a byte the editor can enter in two ways (a typed
    // character or a hex entry) decodes as the typed character when it is printable.
    QByteArray tokens;
    bool complete = false;
};

// An upload as the box received it: the sync byte, the header and the items.
struct DecodedUpload
{
    bool synced = false;
    bool headerComplete = false;
    quint8 baudLow = 0;
    quint8 baudHigh = 0;
    QString baudRate; // the list entry, or empty when the bytes match none
    quint8 startupByte = 0;
    QString startupCondition;
    QList<DecodedItem> items;
    bool complete = false;
};

DecodedUpload decodeUpload(const QByteArray &upload);
// Display tokens for an item's bytes.
QByteArray tokensForBytes(const QByteArray &bytes);
// A readable report: baud rate, startup condition, each item's bytes in hex and its tokens.
QString describeUpload(const DecodedUpload &upload);

} // namespace qx40

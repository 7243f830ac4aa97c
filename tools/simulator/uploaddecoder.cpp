// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploaddecoder.h"

#include "model/actiontable.h"
#include "model/configuration.h"
#include "model/elements.h"

namespace qx40 {

namespace {

constexpr quint8 kSync = 170;
constexpr char kCarriageReturn = '\r';

QByteArray hexToken(quint8 byte)
{
    // For example, byte 5 gives " '&h05' ".
    return " '&h" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0') + "' ";
}

} // namespace

QByteArray tokensForBytes(const QByteArray &bytes)
{
    QByteArray tokens;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes.at(i));
        // kEscapeByte followed by kEscapedLiteral renders the escape byte itself in hex. Followed
        // by a code below kWaitCodeCount, the pair renders as that wait element's token. In any
        // other case, including an escape byte at the very end, the byte is handled on its own.
        if (byte == quint8(kEscapeByte) && i + 1 < bytes.size()) {
            const auto next = quint8(bytes.at(i + 1));
            if (next == quint8(kEscapedLiteral)) {
                tokens += hexToken(byte);
                ++i;
                continue;
            }
            if (next < kWaitCodeCount) {
                tokens += waitElement(next).token;
                ++i;
                continue;
            }
        }
        if (byte == quint8(kCarriageReturn))
            tokens += carriageReturnElement().token;
        else if (byte >= 0x20 && byte < 0x7F)
            tokens += char(byte);
        else
            tokens += hexToken(byte);
    }
    return tokens;
}

DecodedUpload decodeUpload(const QByteArray &upload)
{
    DecodedUpload decoded;
    if (upload.isEmpty() || quint8(upload.at(0)) != kSync)
        return decoded;
    decoded.synced = true;
    // The sync byte and all three header bytes must be present before the header is read.
    if (upload.size() < 4)
        return decoded;
    decoded.headerComplete = true;
    decoded.baudLow = quint8(upload.at(1));
    decoded.baudHigh = quint8(upload.at(2));
    // If more than one entry matches the bytes, the last one wins.
    for (const QString &entry : baudRateTexts()) {
        const auto bytes = baudRateBytes(entry);
        if (bytes && bytes->low == decoded.baudLow && bytes->high == decoded.baudHigh)
            decoded.baudRate = entry;
    }
    decoded.startupByte = quint8(upload.at(3));
    for (const auto condition : {StartupCondition::PowerOn, StartupCondition::CtsAssertion}) {
        if (startupConditionByte(condition) == decoded.startupByte)
            decoded.startupCondition = startupConditionText(condition);
    }
    qsizetype at = 4;
    while (at < upload.size() && decoded.items.size() < kItemCount) {
        DecodedItem item;
        item.number = int(decoded.items.size()) + 1;
        // QByteArray::mid stops at the end of the data, so an item cut short has fewer bytes than
        // its length byte and is marked incomplete. The loop then ends, because at has reached the
        // end.
        const int length = quint8(upload.at(at++));
        item.bytes = upload.mid(at, length);
        at += item.bytes.size();
        item.complete = item.bytes.size() == length;
        item.tokens = tokensForBytes(item.bytes);
        decoded.items.append(item);
    }
    // An item can only be cut short when it is the last one read, so checking the count and the
    // last item covers the whole upload.
    decoded.complete = decoded.items.size() == kItemCount && decoded.items.last().complete;
    return decoded;
}

QString describeUpload(const DecodedUpload &upload)
{
    if (!upload.synced)
        return QStringLiteral("No upload received.\n");
    QString text;
    text += upload.complete ? QStringLiteral("Upload complete.\n")
                            : QStringLiteral("Upload incomplete.\n");
    if (!upload.headerComplete)
        return text;
    text += QStringLiteral("Baud rate: %1 (bytes %2 %3)\n")
                .arg(upload.baudRate.isEmpty() ? QStringLiteral("unknown") : upload.baudRate)
                .arg(upload.baudLow)
                .arg(upload.baudHigh);
    text += QStringLiteral("Startup condition: %1 (byte %2)\n")
                .arg(upload.startupCondition.isEmpty() ? QStringLiteral("unknown")
                                                       : upload.startupCondition)
                .arg(upload.startupByte);
    for (const DecodedItem &item : upload.items) {
        // The item number is right-aligned in two characters.
        text += QStringLiteral("%1 %2: %3 bytes%4\n")
                    .arg(item.number, 2)
                    .arg(itemName(item.number))
                    .arg(item.bytes.size())
                    .arg(item.complete ? QString() : QStringLiteral(" (cut short)"));
        if (item.bytes.isEmpty())
            continue;
        text += QLatin1String("    hex:    ") +
                QString::fromLatin1(item.bytes.toHex(' ').toUpper()) + QLatin1Char('\n');
        text +=
            QLatin1String("    tokens: ") + QString::fromLatin1(item.tokens) + QLatin1Char('\n');
    }
    return text;
}

} // namespace qx40

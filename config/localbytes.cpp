// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/localbytes.h"

namespace qx40 {

#ifdef Q_OS_UNIX

namespace {
constexpr char16_t kCarriedBase = 0xDC00;

bool isCarried(QChar c)
{
    return c.unicode() >= kCarriedBase + 0x80 && c.unicode() <= kCarriedBase + 0xFF;
}

bool isContinuation(uchar byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the well-formed UTF-8 sequence at position, or 0.
qsizetype sequenceLength(const QByteArray &bytes, qsizetype position)
{
    const uchar lead = uchar(bytes.at(position));
    qsizetype length = 0;
    // The second byte's range where it is narrower: no overlong forms, no surrogates, nothing
    // beyond U+10FFFF.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() - position < length)
        return 0;
    const uchar second = uchar(bytes.at(position + 1));
    if (second < low || second > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (!isContinuation(uchar(bytes.at(position + k))))
            return 0;
    }
    return length;
}

// The position of the next carried byte from position on, or -1. A low surrogate after a high
// one is half of a character of its own.
qsizetype nextCarried(const QString &text, qsizetype position)
{
    for (; position < text.size(); ++position) {
        if (text.at(position).isHighSurrogate() && position + 1 < text.size() &&
            text.at(position + 1).isLowSurrogate())
            ++position;
        else if (isCarried(text.at(position)))
            return position;
    }
    return -1;
}
} // namespace

QString fromLocalBytes(const QByteArray &bytes)
{
    QString text;
    qsizetype start = 0; // of the UTF-8 not yet decoded
    qsizetype position = 0;
    while (position < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, position);
        if (length > 0) {
            position += length;
            continue;
        }
        text += QString::fromUtf8(bytes.mid(start, position - start));
        text += QChar(char16_t(kCarriedBase + uchar(bytes.at(position))));
        start = ++position;
    }
    return text + QString::fromUtf8(bytes.mid(start));
}

QByteArray toLocalBytes(const QString &text)
{
    QByteArray bytes;
    qsizetype start = 0; // of the text not yet encoded
    for (qsizetype at = nextCarried(text, 0); at >= 0; at = nextCarried(text, start)) {
        bytes += text.mid(start, at - start).toUtf8();
        bytes += char(text.at(at).unicode() - kCarriedBase);
        start = at + 1;
    }
    return bytes + text.mid(start).toUtf8();
}

bool holdsRawBytes(const QString &text)
{
    return nextCarried(text, 0) >= 0;
}

#else

QString fromLocalBytes(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QByteArray toLocalBytes(const QString &text)
{
    return text.toLocal8Bit();
}

bool holdsRawBytes(const QString &)
{
    return false;
}

#endif

} // namespace qx40

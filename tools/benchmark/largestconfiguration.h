// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfile.h"
#include "model/configuration.h"
#include "model/elements.h"

#include <QFile>
#include <QString>

namespace qx40 {

// Bytes in each item of the largest upload the benchmarks measure.
inline constexpr int kLargestItemBytes = 251;

// 33 items of 251 bytes: 249 characters and a wait of two.
inline Configuration largestConfiguration()
{
    Configuration configuration;
    for (int i = 1; i <= kItemCount; ++i) {
        ActionItem &item = configuration.table.item(i);
        for (int k = 0; k < kLargestItemBytes - 2; ++k)
            appendElement(item, characterElement(char('a' + k % 26)));
        appendElement(item, waitElement(i % kWaitCodeCount));
    }
    return configuration;
}

// The largest configuration as a file at path, for a program to upload; false when not written.
inline bool writeLargestConfiguration(const QString &path)
{
    QFile output(path);
    return output.open(QIODevice::WriteOnly) &&
           output.write(writeConfiguration(largestConfiguration())) >= 0;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/actiontable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qx40 {

// Positions in the startup-condition list.
enum class StartupCondition { PowerOn = 0, CtsAssertion = 1 };

// "on QX-40 power on" and "on CTS assertion", in list order.
const QStringList &startupConditionTexts();
QString startupConditionText(StartupCondition condition);
std::optional<StartupCondition> startupConditionFromText(const QString &text);
// The byte the box receives: 1 to send the startup string at power-on, 0 on CTS assertion.
std::uint8_t startupConditionByte(StartupCondition condition);

// The six device baud rates, in list order.
const QStringList &baudRateTexts();
inline constexpr char kDefaultBaudRate[] = "9600";

struct BaudRateBytes
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
};
std::optional<BaudRateBytes> baudRateBytes(const QString &text);

// Everything a configuration file holds and an upload sends.
struct Configuration
{
    ActionTable table;
    StartupCondition startup = StartupCondition::PowerOn;
    QString baudRate = QString::fromLatin1(kDefaultBaudRate);

    bool operator==(const Configuration &other) const
    {
        return table == other.table && startup == other.startup && baudRate == other.baudRate;
    }
    bool operator!=(const Configuration &other) const { return !(*this == other); }
};

} // namespace qx40

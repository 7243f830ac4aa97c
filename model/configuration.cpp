// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/configuration.h"

#include "model/constants.h"

namespace qx40 {

// The list order matches StartupCondition's values, so the text and the condition convert by
// index. The static list is built once, on the first call.
const QStringList &startupConditionTexts()
{
    static const QStringList texts{QStringLiteral("on ") + QLatin1String(ModelName) +
                                       QStringLiteral(" power on"),
                                   QStringLiteral("on CTS assertion")};
    return texts;
}

QString startupConditionText(StartupCondition condition)
{
    // The enum's value is the index: PowerOn gives the first text and CtsAssertion the second.
    return startupConditionTexts().at(int(condition));
}

std::optional<StartupCondition> startupConditionFromText(const QString &text)
{
    const int index = startupConditionTexts().indexOf(text);
    // Text that is not in the list gives no condition rather than a default.
    if (index < 0)
        return std::nullopt;
    return StartupCondition(index);
}

std::uint8_t startupConditionByte(StartupCondition condition)
{
    // The byte is not the enum's value: PowerOn (0) sends 1 and CtsAssertion (1) sends 0.
    return condition == StartupCondition::PowerOn ? 1 : 0;
}

const QStringList &baudRateTexts()
{
    static const QStringList texts{QStringLiteral("1200"),  QStringLiteral("2400"),
                                   QStringLiteral("4800"),  QStringLiteral("9600"),
                                   QStringLiteral("19200"), QStringLiteral("57600")};
    return texts;
}

std::optional<BaudRateBytes> baudRateBytes(const QString &text)
{
    if (!baudRateTexts().contains(text))
        return std::nullopt;
    const uint rate = text.toUInt();
    // Only listed rates get past the check, so toUInt always parses here. The rate goes low byte
    // first: 57600 is 0xE100, so low is 0x00 and high is 0xE1.
    return BaudRateBytes{std::uint8_t(rate & 0xFF), std::uint8_t(rate >> 8)};
}

} // namespace qx40

// A configuration is held by value in many places; its items must stay off the stack.
static_assert(sizeof(qx40::Configuration) < 1024, "a configuration's items belong on the heap");

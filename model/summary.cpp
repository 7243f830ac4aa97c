// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/summary.h"

#include "model/configuration.h"
#include "model/constants.h"
#include "model/elements.h"

namespace qx40 {

QByteArray composeSummary(const ActionTable &table, const QString &startupConditionText)
{
    static constexpr char kCrLf[] = "\r\n";
    // Both endings start with a blank, so two blanks follow "when".
    QByteArray text = "Starup String will be sent when ";
    if (startupConditionText == qx40::startupConditionText(StartupCondition::PowerOn))
        text += QByteArray(" power is applied to the ") + ModelName;
    else
        text += " the CTS line is asserted";
    text += kCrLf;
    for (int n = 1; n <= kItemCount; ++n) {
        const ActionItem &item = table.item(n);
        text += item.name.toLatin1() + ':' + kCrLf;
        text += "   String =>  " + composeDisplayText(item) + kCrLf;
        text += kCrLf;
    }
    return text;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/porttexts.h"

#include "link/porterror.h"
#include "link/portnames.h"

namespace qx40 {

QString refusalText(const PortRefusal &refusal)
{
    // Held returns nothing inside the switch: it falls to the text after it, as does any value
    // outside the three kinds. Both permission texts name the device and say who can give access.
    switch (refusal.kind) {
    case PortRefusal::Kind::Held:
        break;
    case PortRefusal::Kind::NotInGroup:
        return QStringLiteral("No permission to open %1: it belongs to the group \"%2\"; ask "
                              "to be made a member of that group, then log in again.")
            .arg(refusal.device, refusal.group);
    case PortRefusal::Kind::OwnerOnly:
        return QStringLiteral("No permission to open %1: only its owner \"%2\" may open it; ask "
                              "the administrator to give a group of yours access to it (a udev "
                              "rule).")
            .arg(refusal.device, refusal.owner);
    }
    return QStringLiteral("%1 is held by another program.").arg(refusal.device);
}

QString unavailableReason(const QString &device)
{
    // The refusal comes from refusalOf at each call rather than from an earlier probe.
    return refusalText(refusalOf(device));
}

QString portFailureText(const Failure &failure)
{
    // The lost-line text puts the description where a port's name goes, so that failure's
    // description must name the port. An unsendable configuration's description is appended as the
    // baud rate.
    switch (failure.number) {
    case kLineLost:
        return QStringLiteral("The connection to %1 was lost").arg(failure.description);
    case kUnsendableConfiguration:
        return QStringLiteral("Unknown baud rate: ") + failure.description;
    default:
        return failure.description;
    }
}

QString availabilityText(ProbeResult result)
{
    // Only Free counts as available; every other probe result is shown as not available.
    return result == ProbeResult::Free ? QStringLiteral("available")
                                       : QStringLiteral("(not available)");
}

QString notOpenedText()
{
    return QStringLiteral("(not opened)");
}

QString portEntryText(const PortEntry &entry)
{
    return comPortName(entry.comPort) + QLatin1String("  ") + availabilityText(entry.probe.result);
}

QString portEntryDetails(const PortEntry &entry)
{
    return entry.probe.refusal ? refusalText(*entry.probe.refusal) : entry.probe.device;
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "portlisting.h"

#include "jsonvalues.h"
#include "link/latencytimer.h"
#include "link/portnames.h"
#include "texts/porttexts.h"

namespace qx40::cli {

namespace {
QJsonValue latencyOrNull(const QString &device)
{
    const auto latency = uploadLatencyMs(device);
    // The value is null when uploadLatencyMs yields nothing for the device.
    return latency ? QJsonValue(*latency) : QJsonValue(QJsonValue::Null);
}

bool isFree(const ListedPort &port)
{
    return port.probe.result == ProbeResult::Free;
}

QString reason(const ListedPort &port)
{
    // A port with no refusal gets an empty reason, which portJson passes to textOrNull.
    return port.probe.refusal ? refusalText(*port.probe.refusal) : QString();
}
} // namespace

QList<ListedPort> listPorts()
{
    // The system's ports are read once, then used both for the details of numbered ports and for
    // the ports beyond them.
    const QList<PortDetails> system = systemPorts();
    QList<ListedPort> listed;
    QStringList numbered;
    for (const PortEntry &entry : probeComPorts()) {
        // Every probed device goes into numbered, even one found absent, before it is handed to
        // portsBeyond.
        numbered << entry.probe.device;
        if (entry.probe.result != ProbeResult::Absent)
            listed.append({entry.comPort, entry.probe, detailsOf(entry.probe.device, system)});
    }
    for (const PortDetails &port : portsBeyond(system, numbered)) {
#ifdef Q_OS_WIN
        // On Windows a port beyond the numbers gets a probe that holds only its device, marked not
        // probed; the continue skips the opening below.
        PortProbe unopened;
        unopened.device = port.device;
        listed.append({std::nullopt, unopened, port, false});
        continue;
#endif
        const PortProbe probe = probeDevice(port.device);
        if (probe.result != ProbeResult::Absent)
            listed.append({std::nullopt, probe, port});
    }
    return listed;
}

QString portLine(const ListedPort &port)
{
    const QString gap = QStringLiteral("  ");
    // A port that was never opened shows only its device and the not-opened text, with no reason
    // and no latency.
    if (!port.probed)
        return port.probe.device + gap + notOpenedText();
    // The reason is shown only for a port that is not free.
    const QString why = isFree(port) ? QString() : gap + reason(port);
    const auto latency = uploadLatencyMs(port.probe.device);
    // The latency is appended whenever it can be read, whether or not the port is free.
    const QString held = latency ? QStringLiteral("  latency %1 ms").arg(*latency) : QString();
    if (!port.comPort)
        return port.probe.device + gap + availabilityText(port.probe.result) + why + held;
    // Lined up with the port window's entry text, which it starts with.
    return portEntryText({*port.comPort, port.probe}).leftJustified(23) + port.probe.device + why +
           held;
}

QJsonObject portJson(const ListedPort &port)
{
    // "available" is null for a port that was not opened, because nothing is known about it then.
    return {
        {QStringLiteral("port"),
         port.comPort ? QJsonValue(comPortName(*port.comPort)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("available"),
         port.probed ? QJsonValue(isFree(port)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("reason"), textOrNull(reason(port))},
        {QStringLiteral("device"), port.probe.device},
        {QStringLiteral("by_id"), textOrNull(port.details.byIdLink)},
        {QStringLiteral("vendor_id"), usbIdOrNull(port.details.vendorId)},
        {QStringLiteral("product_id"), usbIdOrNull(port.details.productId)},
        {QStringLiteral("serial_number"), textOrNull(port.details.serialNumber)},
        {QStringLiteral("manufacturer"), textOrNull(port.details.manufacturer)},
        {QStringLiteral("description"), textOrNull(port.details.description)},
        {QStringLiteral("latency_ms"), latencyOrNull(port.probe.device)},
    };
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "boxreport.h"
#include "link/portinfo.h"

#include <QDateTime>
#include <QJsonObject>
#include <functional>
#include <map>

namespace qx40::cli {

// What every line of a batch's station log shares.
struct StationContext
{
    QString station; // --station, QX40_STATION, else the host name
    QString user;
    QString sha256; // of the file's bytes
};

// The station, from --station's value or else the environment or the host name.
QString stationName(const QString &given);
// The user the command runs as.
QString userName();

// The box's JSON line (boxJson) with time (ISO 8601 with its offset), station, user, version,
// sha256, vendor_id, product_id and serial_number (null where the system does not know them),
// box (its number on its port in the batch) and upload_id.
QByteArray stationLogLine(const BoxResult &result, const StationContext &context,
                          const PortDetails &adapter, const QDateTime &time,
                          const QString &uploadId);

// The records of a batch's boxes, keyed by whatever tells its lanes apart. A box that answered
// has a start record, outcome "started", before anything more is sent to it, and its final
// record carries the same upload_id; a start record without one is a box of unknown outcome
// (the command was killed, the machine lost its power). Both give the adapter as it was known
// when the box started: an adapter pulled mid-upload is forgotten by the system by its end.
class StationRecords
{
public:
    using AdapterLookup = std::function<PortDetails(const QString &device)>;

    StationRecords(const StationContext &context, AdapterLookup adapterOf);

    // box: what is known as its upload starts (number, file, port, device, bytes sent).
    QByteArray started(const void *lane, const BoxResult &box, const QDateTime &time);
    // The lane's box as it ended, whether or not it had started.
    QByteArray ended(const void *lane, const BoxResult &box, const QDateTime &time);

private:
    struct Started
    {
        QString uploadId;
        PortDetails adapter;
    };

    StationContext m_context;
    AdapterLookup m_adapterOf;
    std::map<const void *, Started> m_started;
};

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "boxreport.h"

#include <QDateTime>
#include <QJsonObject>

namespace qx40 {
struct PortDetails;
}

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
// sha256, vendor_id, product_id and serial_number (null where the system does not know them)
// and box (its number on its port in the batch).
QByteArray stationLogLine(const BoxResult &result, const StationContext &context,
                          const PortDetails &adapter, const QDateTime &time);

} // namespace qx40::cli

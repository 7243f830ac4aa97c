// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stationrecord.h"

#include "config/localbytes.h"
#include "jsonvalues.h"
#include "link/portinfo.h"
#include "model/constants.h"

#include <QJsonDocument>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace qx40::cli {

namespace {

constexpr char kStationVariable[] = "QX40_STATION";

} // namespace

QString stationName(const QString &given)
{
    if (!given.isEmpty())
        return given;
#ifdef Q_OS_UNIX
    // As the bytes they are, as --station's are: Qt's own reading makes U+FFFD of what is not
    // UTF-8, and the same name would count as two stations.
    const QString fromEnvironment = fromLocalBytes(qgetenv(kStationVariable));
#else
    const QString fromEnvironment = qEnvironmentVariable(kStationVariable);
#endif
    return fromEnvironment.isEmpty() ? QSysInfo::machineHostName() : fromEnvironment;
}

QString userName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    // The account itself, not what the caller's environment says.
    const passwd *account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(::geteuid());
#endif
}

QByteArray stationLogLine(const BoxResult &result, const StationContext &context,
                          const PortDetails &adapter, const QDateTime &time)
{
    QJsonObject line = boxJson(result);
    line.insert(QStringLiteral("time"),
                time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs));
    insertName(line, QStringLiteral("station"), context.station);
    line.insert(QStringLiteral("user"), context.user);
    line.insert(QStringLiteral("version"), QLatin1String(SoftwareVersion));
    line.insert(QStringLiteral("sha256"), context.sha256);
    line.insert(QStringLiteral("vendor_id"), usbIdOrNull(adapter.vendorId));
    line.insert(QStringLiteral("product_id"), usbIdOrNull(adapter.productId));
    line.insert(QStringLiteral("serial_number"), textOrNull(adapter.serialNumber));
    line.insert(QStringLiteral("box"), result.number);
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace qx40::cli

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
#include <QUuid>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace qx40::cli {

namespace {

// This variable is read only when --station gives no name.
constexpr char kStationVariable[] = "QX40_STATION";

} // namespace

// An empty given name falls through to the environment, and an unset or empty variable falls
// through to the host name.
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
    // The environment's value, so an unset USERNAME gives an empty name.
    return qEnvironmentVariable("USERNAME");
#else
    // The account itself, not what the caller's environment says.
    const passwd *account = ::getpwuid(::geteuid());
    // getpwuid returns null when the effective uid has no account entry; the uid's number then
    // stands in for the name, so the field is never left empty.
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(::geteuid());
#endif
}

namespace {

// Starts from boxJson's object and adds the fields every station log line shares; any key boxJson
// already set under one of these names is replaced.
QJsonObject stationLogObject(const BoxResult &result, const StationContext &context,
                             const PortDetails &adapter, const QDateTime &time,
                             const QString &uploadId)
{
    QJsonObject line = boxJson(result);
    // Converting to a fixed offset equal to its own keeps both the instant and the wall time, so
    // the ISO text states the offset that the time had.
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
    line.insert(QStringLiteral("upload_id"), uploadId);
    return line;
}

QByteArray compactLine(const QJsonObject &line)
{
    // Compact JSON escapes control characters inside strings, so the object takes exactly one line
    // and the appended '\n' ends one record.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QByteArray stationLogLine(const BoxResult &result, const StationContext &context,
                          const PortDetails &adapter, const QDateTime &time,
                          const QString &uploadId)
{
    return compactLine(stationLogObject(result, context, adapter, time, uploadId));
}

StationRecords::StationRecords(const StationContext &context, AdapterLookup adapterOf)
    : m_context(context), m_adapterOf(std::move(adapterOf))
{
}

// Each call makes a new upload id and looks up the adapter now, while it is still present, and
// stores both under the lane for ended; a second start on the same lane overwrites the first one's
// entry.
QByteArray StationRecords::started(const void *lane, const BoxResult &box, const QDateTime &time)
{
    const Started start{QUuid::createUuid().toString(QUuid::WithoutBraces),
                        m_adapterOf(box.device)};
    m_started[lane] = start;
    QJsonObject line = stationLogObject(box, m_context, start.adapter, time, start.uploadId);
    line.insert(QStringLiteral("outcome"), QStringLiteral("started"));
    line.insert(QStringLiteral("status"), 0);
    line.insert(QStringLiteral("stopped_at"), QJsonValue(QJsonValue::Null));
    line.insert(QStringLiteral("message"), QString());
    return compactLine(line);
}

QByteArray StationRecords::ended(const void *lane, const BoxResult &box, const QDateTime &time)
{
    // The entry is removed so that the lane's next box gets its own id from its own start.
    const auto found = m_started.find(lane);
    Started start;
    if (found != m_started.end()) {
        start = found->second;
        m_started.erase(found);
    } else {
        // A lane with no start record gets a new id and the adapter as it is known now, which may
        // already be gone.
        start = {QUuid::createUuid().toString(QUuid::WithoutBraces), m_adapterOf(box.device)};
    }
    // The final line is the plain stationLogLine, without the four keys that only the start record
    // adds.
    return stationLogLine(box, m_context, start.adapter, time, start.uploadId);
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace qx40::cli {

// Null for what the system does not know.
inline QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// As lsusb and udev write them.
inline QJsonValue usbIdOrNull(std::optional<quint16> id)
{
    return id ? QJsonValue(QString::number(*id, 16).rightJustified(4, QLatin1Char('0')))
              : QJsonValue(QJsonValue::Null);
}

} // namespace qx40::cli

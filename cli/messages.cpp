// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "texts/porttexts.h"
#include "texts/usertexts.h"

#include <QDir>

namespace qx40::cli {

QString readerMessages(const QStringList &messages, const QString &indent)
{
    if (messages.isEmpty())
        return {};
    QString text = messages.join(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n"), QLatin1String("\n") + indent);
    return text + QLatin1Char('\n');
}

QStringList fileMessages(const QString &path, const QStringList &messages)
{
    const QString prefix =
        QStringLiteral("qx40-cli: ") + QDir::toNativeSeparators(path) + QStringLiteral(": ");
    QStringList prefixed;
    for (QString message : messages) {
        message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        prefixed << prefix + message.replace(QLatin1Char('\n'), QLatin1Char('\n') + prefix);
    }
    return prefixed;
}

QString portNotAvailableLines(const QString &portName, const QString &device)
{
    return portNotAvailableText() + QStringLiteral("\nqx40-cli: %1: ").arg(portName) +
           unavailableReason(device) + QLatin1Char('\n');
}

} // namespace qx40::cli

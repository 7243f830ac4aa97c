// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "portselector.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

namespace qx40::cli {

// A port as the user named it: a COM number, a device path or a selector.
struct PortChoice
{
    QString name;                           // "COM3", or the path or selector as given
    int comPort = 0;                        // 0 for a path
    std::optional<PortSelector> selector{}; // none for a COM number or a path

    // The device it names now: a COM number's link or device may come and go between boxes,
    // and a selector is resolved anew. Empty when a COM number names none, or a selector
    // matches none or several.
    QString device() const;
};

// "3", "COM3" or "com3" (1 to 16), or a device path such as /dev/serial/by-id/...; nothing for
// an empty text or a number outside 1 to 16.
std::optional<PortChoice> parsePortChoice(const QString &text);

// The --port values given, else the one in QX40_PORT, each a port or a selector; nothing with a
// usage error reported when one cannot be a port. An empty list when neither names one.
std::optional<QList<PortChoice>> portChoices(const QCommandLineParser &parser,
                                             const QCommandLineOption &port,
                                             const QString &subcommand);

// The --port option, -p for short.
QCommandLineOption portOption(const QString &whose);

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "portchoice.h"

#include "commandline.h"
#include "config/localbytes.h"
#include "link/portnames.h"

#include <QRegularExpression>
#include <cstdlib>

namespace qx40::cli {

namespace {
// The variable is read only when no --port is given at all.
constexpr char kPortVariable[] = "QX40_PORT";
} // namespace

// The name is resolved in a fixed order: COM number first, then selector, then path. Because a
// selector that matches none or several gives an empty device, an ambiguous selector never picks
// one of its matches.
QString PortChoice::device() const
{
    if (comPort != 0)
        return portDevice(comPort);
    if (selector) {
        const QList<SelectedPort> matches = selectPorts(*selector);
        return matches.size() == 1 ? matches.constFirst().device : QString();
    }
#ifdef Q_OS_UNIX
    // Qt would resolve another name than a path that is not UTF-8; the system takes its bytes.
    if (holdsRawBytes(name)) {
        // With a null buffer realpath allocates the result with malloc, hence std::free. When it
        // fails, the path goes on to deviceAtPath below.
        if (char *resolved = ::realpath(toLocalBytes(name).constData(), nullptr)) {
            const QString device = fromLocalBytes(resolved);
            std::free(resolved);
            return device;
        }
    }
#endif
    return deviceAtPath(name);
}

std::optional<PortChoice> parsePortChoice(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only digits, with or without a COM prefix in any case, count as a number. Any other text is
    // kept as a path under exactly the text given.
    static const QRegularExpression number(QStringLiteral("^(COM)?[0-9]+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!number.match(trimmed).hasMatch())
        return PortChoice{text, 0};
    // A number that parseComPort refuses gives nothing, not a path, so "COM99" is refused rather
    // than opened as a file. An accepted one is renamed to the canonical form: "com5" becomes
    // comPortName(5).
    const auto comPort = parseComPort(trimmed);
    if (!comPort)
        return std::nullopt;
    return PortChoice{comPortName(*comPort), *comPort};
}

std::optional<QList<PortChoice>> portChoices(const QCommandLineParser &parser,
                                             const QCommandLineOption &port,
                                             const QString &subcommand)
{
    QStringList texts = parser.values(port);
    // source names in error messages whichever place the text came from.
    QString source = QStringLiteral("--port");
    // The environment variable counts only when no --port is given; any --port overrides it
    // completely.
    if (texts.isEmpty() && qEnvironmentVariableIsSet(kPortVariable)) {
        texts << qEnvironmentVariable(kPortVariable);
        source = QLatin1String(kPortVariable);
    }
    QList<PortChoice> choices;
    for (const QString &text : texts) {
        // The text is tried as a selector first, so "usb:..." or a path with a wildcard never
        // reaches parsePortChoice, and a malformed selector is an error rather than a path.
        const SelectorParse selector = parsePortSelector(text.trimmed());
        if (!selector.error.isEmpty()) {
            usageError(QStringLiteral("%1 %2").arg(source, selector.error), subcommand);
            // The first bad entry rejects the whole list. usageError's own status is dropped here,
            // and the caller sees only an empty optional.
            return std::nullopt;
        }
        if (selector.selector) {
            // A selector is named by its trimmed text, unlike a path, which keeps the text as
            // given.
            choices << PortChoice{text.trimmed(), 0, selector.selector};
            continue;
        }
        const auto choice = parsePortChoice(text);
        if (!choice) {
            usageError(QStringLiteral("%1 \"%2\" is not a port: give 1 to 16, COM1 to COM16 or a "
                                      "device path")
                           .arg(source, text),
                       subcommand);
            return std::nullopt;
        }
        choices << *choice;
    }
    // When neither --port nor the variable names a port, this is an empty list, not nothing.
    return choices;
}

QCommandLineOption portOption(const QString &whose)
{
    return QCommandLineOption(
        {QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("%1: a COM number, 1 to 16 (\"5\" or \"COM5\"), a device path such as "
                       "/dev/serial/by-id/..., or a selector, resolved at each opening: "
                       "usb:VVVV:PPPP[:SERIAL] (USB ids in hexadecimal) or a quoted pattern "
                       "over device paths ('/dev/serial/by-id/usb-*_A1B2*'). Default: the "
                       "QX40_PORT environment variable.")
            .arg(whose),
        QStringLiteral("PORT"));
}

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include "config/filesave.h"
#include "output.h"
#include "texts/filetexts.h"
#include "texts/porttexts.h"
#include "texts/usertexts.h"

#include <QDir>

namespace qx40::cli {

QString readerMessages(const QStringList &messages, const QString &indent)
{
    if (messages.isEmpty())
        return {};
    QString text = messages.join(QLatin1Char('\n'));
    // Line ends are made plain before the indent goes in, so each CR LF gets one indent and no
    // stray CR: ["a", "b\r\nc"] with indent "  " joins to "a\nb\r\nc", becomes "a\nb\nc", then
    // "a\n  b\n  c", and ends with "\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n"), QLatin1String("\n") + indent);
    return text + QLatin1Char('\n');
}

QStringList fileMessages(const QString &path, const QStringList &messages)
{
    // The prefix is built once per call; the path is shown with the platform's separators and with
    // its control characters escaped.
    const QString prefix = QStringLiteral("qx40-cli: ") +
                           escapedControls(QDir::toNativeSeparators(path)) + QStringLiteral(": ");
    QStringList prefixed;
    // Each message is taken by value so that its line ends can be rewritten without touching the
    // caller's list.
    for (QString message : messages) {
        message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The name may come again inside a message ("Cannot open \"...\""): each line is
        // shown escaped, its line ends kept.
        QStringList lines = message.split(QLatin1Char('\n'));
        // Every line of a message gets the whole prefix, so "x\ny" becomes two lines each starting
        // with "qx40-cli: FILE: ".
        for (QString &line : lines)
            line = prefix + escapedControls(line);
        prefixed << lines.join(QLatin1Char('\n'));
    }
    return prefixed;
}

QString saveFailureLine(const SaveFailure &failure)
{
    // Only a link refusal gets the command line's own wording; every other reason keeps the
    // window's text from saveFailureText.
    if (failure.failure.why != ReplacementFailure::Why::Link)
        return saveFailureText(failure);
    return QStringLiteral("Cannot create \"%1\": it is a link; qx40-cli never writes through a "
                          "link nor replaces one")
        .arg(failure.path);
}

QString portNotAvailableLines(const QString &portName, const QString &device)
{
    // The reason comes on a second line with its own "qx40-cli: PORT: " prefix, and the whole ends
    // in a line end.
    return portNotAvailableText() + QStringLiteral("\nqx40-cli: %1: ").arg(portName) +
           unavailableReason(device) + QLatin1Char('\n');
}

} // namespace qx40::cli

#pragma once

#include <QStringList>

namespace qx40::cli {

// The reader's messages one per line, with the CR LF inside a read-failure message turned
// into a plain line end and each line after the first indented by indent.
QString readerMessages(const QStringList &messages, const QString &indent = QString());

// The window's "port not available" text, then why: held by another program, or no permission
// and what would give it.
QString portNotAvailableLines(const QString &portName, const QString &device);

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace qx40 {
struct SaveFailure;
}

namespace qx40::cli {

// The reader's messages one per line, with the CR LF inside a read-failure message turned
// into a plain line end and each line after the first indented by indent.
QString readerMessages(const QStringList &messages, const QString &indent = QString());

// Messages about the file at path as standard error gives them: every line of each after
// "qx40-cli: FILE: ", the window's own words unchanged.
QStringList fileMessages(const QString &path, const QStringList &messages);

// A save that failed, in the command line's words: the window's, but for a link, which the
// window refuses as no plain file of its library folder, a folder the command never uses.
QString saveFailureLine(const SaveFailure &failure);

// The window's "port not available" text, then why: held by another program, or no permission
// and what would give it.
QString portNotAvailableLines(const QString &portName, const QString &device);

} // namespace qx40::cli

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace qx40 {

// Text as the system hands it over and takes it back: command-line arguments, file names,
// terminal output. On POSIX systems a file name is any bytes, while Qt reads them as UTF-8 and
// turns the rest into U+FFFD, which names no file. Here each byte that is not part of UTF-8 is
// carried as one of the code points U+DC80 to U+DCFF, which UTF-8 never produces, so that a
// name comes back as the same bytes. Elsewhere these are the local 8-bit conversions.
QString fromLocalBytes(const QByteArray &bytes);
QByteArray toLocalBytes(const QString &text);

// The text carries bytes that are not UTF-8: Qt's own file classes would open another file.
bool holdsRawBytes(const QString &text);

} // namespace qx40

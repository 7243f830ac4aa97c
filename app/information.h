// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace qx40 {

// What `qx40 --help` (or -h) and `qx40 --version` print, or an empty text when the arguments
// ask for neither and the windows are to start. Answered before the toolkit starts, so that
// both work without a display; the manual page is made from them.
QString informationRequested(const QStringList &arguments);

} // namespace qx40

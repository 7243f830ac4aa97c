// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/versiontext.h"

#include "model/constants.h"

namespace qx40 {

QString versionText(const QString &program)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a '%' inside the program name is not
    // taken as a marker.
    return QStringLiteral("%1 %2\n"
                          "Copyright (C) 2026 QX-40 Utility Team\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, QLatin1String(SoftwareVersion));
}

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/filesave.h"

#include "config/filereplacement.h"
#include "config/localbytes.h"

#include <QDir>
#include <QFileInfo>

namespace qx40 {

std::optional<Failure> saveFileData(const QString &path, const QByteArray &data)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto cannotCreate = [&shown](const QString &reason) {
        return Failure{kCannotCreate,
                       QStringLiteral("Cannot create \"%1\": %2").arg(shown, reason)};
    };
    // Qt's file classes would write such a name under another one, beside the one meant.
    if (holdsRawBytes(path))
        return cannotCreate(QStringLiteral("its name is not UTF-8; such a file is read but "
                                           "never written"));
    // Said before anything is made; the replacement itself refuses a link that comes later.
    const QFileInfo info(path);
    if (info.isSymLink())
        return cannotCreate(QStringLiteral("it is a link; only plain files in the library folder "
                                           "are written"));
    if (info.exists() && !info.isFile())
        return cannotCreate(QStringLiteral("it is not a plain file"));
    const std::optional<ReplacementFailure> failed = replaceFile(path, data);
    if (failed && failed->stage == ReplacementFailure::Stage::Create)
        return cannotCreate(failed->reason);
    if (failed)
        return Failure{kCannotWrite,
                       QStringLiteral("Cannot write \"%1\": %2").arg(shown, failed->reason)};
    return std::nullopt;
}

} // namespace qx40

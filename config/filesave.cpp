// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/filesave.h"

#include "config/filereplacement.h"
#include "config/localbytes.h"

#include <QDir>
#include <QFileInfo>

namespace qx40 {

std::optional<SaveFailure> saveFileData(const QString &path, const QByteArray &data)
{
    const auto refused = [&path](ReplacementFailure::Why why) {
        return SaveFailure{QDir::toNativeSeparators(path),
                           {ReplacementFailure::Stage::Create, why, {}}};
    };
    // Qt's file classes would write such a name under another one, beside the one meant.
    if (holdsRawBytes(path))
        return refused(ReplacementFailure::Why::NameNotUtf8);
    // Said before anything is made; the replacement itself refuses a link that comes later.
    const QFileInfo info(path);
    if (info.isSymLink())
        return refused(ReplacementFailure::Why::Link);
    if (info.exists() && !info.isFile())
        return refused(ReplacementFailure::Why::NotPlainFile);
    if (std::optional<ReplacementFailure> failed = replaceFile(path, data))
        return SaveFailure{QDir::toNativeSeparators(path), std::move(*failed)};
    return std::nullopt;
}

} // namespace qx40

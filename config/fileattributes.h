#pragma once

#include <QFileDevice>
#include <QString>
#include <optional>

namespace qx40 {

// Gives replacement, the new file about to take path's place, the mode, owner and group of the
// file now at path, so that rewriting a file leaves them as they were. Nothing to do where
// there is no file at path yet. Returns why they could not be kept; the caller then gives up
// the replacement rather than hand another user's file to this one.
std::optional<QString> keepFileAttributes(const QString &path, QFileDevice &replacement);

} // namespace qx40

// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configfilebytes.h"
#include "config/document.h"
#include "config/filesave.h"
#include "config/library.h"
#include "model/failure.h"

#include <QString>
#include <optional>

namespace qx40 {

// What both programs say of a configuration file that was not read, and of the library folder.

// A path that names no file.
QString fileMissingText();
// Why a file's bytes could not be read: the words for a missing file, a folder or device, a
// file too large, else the system's own.
QString unreadReason(const FileBytes &bytes);
// Why a load read nothing: the missing file's words alone, else "Cannot open" with the file's
// name and the reason.
QString unreadText(const Document::Unread &unread);
// "Cannot create" or "Cannot write" with the file's name, then why.
QString saveFailureText(const SaveFailure &failure);
// Whatever failed in a load or save, worded, with its number; nothing when all went well.
std::optional<Failure> documentFailure(const Document::Outcome &outcome);

// The library folder that could not be created or read, named.
QString folderFailureText(const FolderFailure &failure);
// Why a typed name cannot be saved in the library.
QString nameRefusalText(const NameRefusal &refusal);

} // namespace qx40

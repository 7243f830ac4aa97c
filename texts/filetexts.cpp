// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "texts/filetexts.h"

namespace qx40 {

QString fileMissingText()
{
    // Shared by unreadReason and unreadText, so a missing file is worded the same whether or not
    // "Cannot open" precedes it.
    return QStringLiteral("file does not exists");
}

QString unreadReason(const FileBytes &bytes)
{
    // Only the three kinds worded here get fixed text. Ok, CannotOpen and CannotRead fall through
    // to systemReason, whatever it holds.
    switch (bytes.status) {
    case FileBytes::Status::Missing:
        return fileMissingText();
    case FileBytes::Status::NotAFile:
        return QStringLiteral("not a readable file");
    case FileBytes::Status::TooLarge:
        // largest is the size limit the read applied; the text quotes it and not the file's own
        // size.
        return QStringLiteral("it is larger than any configuration file (%1 bytes at most)")
            .arg(bytes.largest);
    case FileBytes::Status::Ok:
    case FileBytes::Status::CannotOpen:
    case FileBytes::Status::CannotRead:
        break;
    }
    return bytes.systemReason;
}

QString unreadText(const Document::Unread &unread)
{
    const auto cannotOpen = [&unread](const QString &reason) {
        return QStringLiteral("Cannot open \"%1\": %2").arg(unread.path, reason);
    };
    // A missing file gets the bare missing-file words, with no path and no "Cannot open". A link
    // or unreadable bytes are prefixed, as in Cannot open "x.cfg": not a readable file.
    switch (unread.why) {
    case Document::Unread::Why::Missing:
        break;
    case Document::Unread::Why::Link:
        return cannotOpen(
            QStringLiteral("it is a link; only plain files in the library folder are read"));
    case Document::Unread::Why::Bytes:
        return cannotOpen(unreadReason(unread.bytes));
    }
    return fileMissingText();
}

namespace {
QString replacementReason(const ReplacementFailure &failure)
{
    using Why = ReplacementFailure::Why;
    // System, and any value outside the listed ones, gives the system's reason alone. The last
    // three kinds put their own words, then a colon, before the system's reason.
    switch (failure.why) {
    case Why::System:
        break;
    case Why::NameNotUtf8:
        return QStringLiteral("its name is not UTF-8; such a file is read but never written");
    case Why::Link:
        return QStringLiteral("it is a link; only plain files in the library folder are written");
    case Why::NotPlainFile:
        return QStringLiteral("it is not a plain file");
    case Why::PermissionsUnreadable:
        return QStringLiteral("cannot read its permissions: ") + failure.systemReason;
    case Why::OwnerNotKept:
        return QStringLiteral("its owner and group cannot be kept: ") + failure.systemReason;
    case Why::PermissionsNotKept:
        return QStringLiteral("its permissions cannot be kept: ") + failure.systemReason;
    }
    return failure.systemReason;
}
} // namespace

QString saveFailureText(const SaveFailure &failure)
{
    // Only the Create stage says "Cannot create"; every other stage is worded as a write.
    const QString what = failure.failure.stage == ReplacementFailure::Stage::Create
                             ? QStringLiteral("Cannot create")
                             : QStringLiteral("Cannot write");
    return QStringLiteral("%1 \"%2\": %3")
        .arg(what, failure.path, replacementReason(failure.failure));
}

std::optional<Failure> documentFailure(const Document::Outcome &outcome)
{
    // One failure is reported even when several are set. The order is a worded failure first, then
    // a save failure with the number it carries, then an unread file with number 0. With none of
    // these set, the result is empty.
    if (outcome.failure)
        return outcome.failure;
    if (outcome.saveFailure)
        return Failure{outcome.saveFailure->number(), saveFailureText(*outcome.saveFailure)};
    if (outcome.unread)
        return Failure{0, unreadText(*outcome.unread)};
    return std::nullopt;
}

QString folderFailureText(const FolderFailure &failure)
{
    if (failure.kind == FolderFailure::Kind::CannotCreate)
        return QStringLiteral("The configuration folder \"%1\" could not be created.")
            .arg(failure.folder);
    return QStringLiteral("The configuration folder \"%1\" could not be read.").arg(failure.folder);
}

QString nameRefusalText(const NameRefusal &refusal)
{
    // Any kind but LeavesFolder is taken as a control-character refusal, and that text does not
    // name the refused name.
    if (refusal.kind == NameRefusal::Kind::LeavesFolder)
        return QStringLiteral("\"%1\" cannot be used as a configuration name: a name may not "
                              "contain / or \\ and may not be . or ..")
            .arg(refusal.name);
    return QStringLiteral("A configuration name may not contain control characters such as a "
                          "line break, a tab or a NUL.");
}

} // namespace qx40

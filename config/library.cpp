// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/library.h"

#include "config/localbytes.h"
#include "model/constants.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace qx40 {

namespace {
const QString kFolderName = QStringLiteral("patternConfigs");

QString dottedExtension()
{
    return QLatin1Char('.') + QLatin1String(FileExtension);
}

// The names of the files in folder, in the order the file system gives them: files and links to
// files, hidden ones too, no folders, pipes or devices. Nothing when the folder cannot be read.
std::optional<QStringList> fileNames(const QString &folder)
{
#ifdef Q_OS_UNIX
    // By the names' own bytes: Qt's listing silently leaves out those that are not UTF-8, as
    // no QString of its own names them. Here they come as fromLocalBytes() carries them.
    DIR *dir = ::opendir(toLocalBytes(folder).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        struct stat status = {};
        // A file removed since it was listed is left out.
        if (::fstatat(::dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            names << fromLocalBytes(QByteArray(entry->d_name));
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    if (!complete)
        return std::nullopt;
    return names;
#else
    // File names here are UTF-16; every one is a QString as it is.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
#endif
}
} // namespace

QString libraryFolderPath()
{
    return QDir::currentPath() + QLatin1Char('/') + kFolderName + QLatin1Char('/');
}

QString configurationPath(const QString &name)
{
    return libraryFolderPath() + name + dottedExtension();
}

bool isListedFileName(const QString &fileName)
{
    const QString extension = dottedExtension();
    const qsizetype first = fileName.indexOf(extension);
    // A name shorter than the extension has no occurrence at all; -1 must not pass for its end.
    return first >= 0 && first == fileName.size() - extension.size();
}

QStringList sortCollection(const QStringList &names)
{
    QStringList sorted = names;
    // QString compares code unit by code unit, which is the character-code order.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

Listing listConfigurations()
{
    Listing listing;
    const QString folder = libraryFolderPath();
    if (!QDir().mkpath(folder)) {
        listing.failure =
            FolderFailure{FolderFailure::Kind::CannotCreate, QDir::toNativeSeparators(folder)};
        return listing;
    }
    const QFileInfo info(folder);
    // Hidden files too, because a file named only ".qxc" is listed (as the empty name).
    const std::optional<QStringList> files =
        info.isDir() && info.isReadable() ? fileNames(folder) : std::nullopt;
    if (!files) {
        listing.failure =
            FolderFailure{FolderFailure::Kind::CannotRead, QDir::toNativeSeparators(folder)};
        return listing;
    }
    const qsizetype extensionSize = dottedExtension().size();
    for (const QString &file : sortCollection(*files)) {
        if (!isListedFileName(file))
            continue;
        if (holdsRawBytes(file))
            ++listing.unlistedNames;
        else
            listing.names << file.chopped(extensionSize);
    }
    return listing;
}

std::optional<NameRefusal> nameRefusal(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return NameRefusal{NameRefusal::Kind::LeavesFolder, name};
    // A pasted NUL would cut the file name short; other control characters make names no list
    // can show.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return NameRefusal{NameRefusal::Kind::ControlCharacter, name};
    return std::nullopt;
}

} // namespace qx40

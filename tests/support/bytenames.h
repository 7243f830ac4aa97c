// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Files whose names are not UTF-8, which Qt's own file classes can neither make nor remove
// (they read such names as U+FFFD): a QTemporaryDir would leave them behind.

// Makes the empty file name in folder, by the name's bytes. True when it was made.
inline bool makeFileByBytes(const QString &folder, const QByteArray &name)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0)
        return false;
    ::close(handle);
    return true;
}

// Removes from folder every entry whose name is not UTF-8: files, links, pipes and empty
// folders, so that Qt can remove the rest.
inline void removeNamesThatAreNotUtf8(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (QString::fromUtf8(name).toUtf8() != name)
            names.push_back(name);
    }
    for (const QByteArray &name : names) {
        if (::unlinkat(::dirfd(dir), name.constData(), 0) != 0)
            ::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}
#endif

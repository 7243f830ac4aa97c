#include "config/fileattributes.h"

#include "config/localbytes.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qx40 {

std::optional<QString> keepFileAttributes(const QString &path, QFileDevice &replacement)
{
#ifdef Q_OS_UNIX
    struct stat original = {};
    if (::stat(toLocalBytes(path).constData(), &original) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional(QStringLiteral("cannot read its permissions: ") +
                                               qt_error_string(errno));
    const int handle = replacement.handle();
    struct stat created = {};
    if (::fstat(handle, &created) != 0)
        return qt_error_string(errno);
    // Only what differs is changed: a user may keep a group of their own that they could not
    // give.
    const uid_t owner = original.st_uid == created.st_uid ? uid_t(-1) : original.st_uid;
    const gid_t group = original.st_gid == created.st_gid ? gid_t(-1) : original.st_gid;
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(handle, owner, group) != 0)
        return QStringLiteral("its owner and group cannot be kept: ") + qt_error_string(errno);
    // After the owner, whose change clears the set-user and set-group bits.
    if (::fchmod(handle, original.st_mode & 07777) != 0)
        return QStringLiteral("its permissions cannot be kept: ") + qt_error_string(errno);
#else
    // Qt's save file keeps the permissions it knows; Windows has no owner to keep here.
    Q_UNUSED(path);
    Q_UNUSED(replacement);
#endif
    return std::nullopt;
}

} // namespace qx40

// Plain system calls rather than QFile and QSaveFile: a message shows the
// error's number, which needs errno, and a failed flush to disk must fail the
// save (QSaveFile::commit ignores it).
#include "settings/SettingsFile.h"

#include "core/RegularFile.h"
#include "core/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace settingsfile {

namespace {

AppError systemError(int e)
{
    return AppError(err::numberFor(std::error_code(e, std::generic_category())));
}

// Writing, a missing folder is a missing path, not a missing file.
AppError saveError(int e)
{
    return e == ENOENT ? AppError(err::PathNotFound) : systemError(e);
}

bool usableName(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(u'\0'));
}

constexpr int kSuffixLength = 6;
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString pendingName(const QString& folder, const QString& prefix)
{
    QString name = folder + QLatin1Char('/') + prefix;
    for (int i = 0; i < kSuffixLength; ++i)
        name += QLatin1Char(kSuffixChars[QRandomGenerator::global()->bounded(62)]);
    return name;
}

bool isPendingName(const QString& name, const QString& prefix)
{
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kSuffixLength)
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

// New files of saves that were killed before their rename.
void removeLeftovers(const QString& folder, const QString& prefix)
{
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (isPendingName(name, prefix))
            ::unlink(QFile::encodeName(folder + QLatin1Char('/') + name).constData());
    }
}

constexpr int kNameAttempts = 100;

int createNamed(const QString& folder, const QString& prefix, UniqueFd& fd, QByteArray& named)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = QFile::encodeName(pendingName(folder, prefix));
        const int created = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (created >= 0) {
            fd.reset(created);
            named = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives an unnamed file a name in its folder.
int linkNamed(int fd, const QString& folder, const QString& prefix, QByteArray& named)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = QFile::encodeName(pendingName(folder, prefix));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0) {
            named = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// The owner and permissions of the file replaced, which its successor takes.
struct Keep
{
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

// Writes bytes into a new file of folder that is complete, flushed and closed
// on success; named is its name as soon as it has one. Unnamed first, so that
// a save killed while writing leaves nothing behind. EPERM when the new file
// cannot be given the owner it must keep.
int writeNew(const QString& folder, const QString& prefix, QByteArrayView bytes, const Keep* keep,
             bool tryUnnamed, QByteArray& named)
{
    UniqueFd fd;
    bool unnamed = false;
    if (tryUnnamed) {
        fd.reset(
            ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        unnamed = fd.get() >= 0;
        // Folders whose file system has no unnamed files take a named one.
        if (!unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    if (!unnamed) {
        if (const int e = createNamed(folder, prefix, fd, named))
            return e;
    }
    if (keep) {
        struct stat now;
        if (::fstat(fd.get(), &now) != 0)
            return errno;
        // Root saving someone else's file leaves it theirs.
        if ((now.st_uid != keep->uid || now.st_gid != keep->gid) &&
            ::fchown(fd.get(), keep->uid, keep->gid) != 0)
            return EPERM;
        // After the owner, which clears the set-id bits.
        (void)::fchmod(fd.get(), keep->mode);
    }
    if (const int e = writeAll(fd.get(), bytes))
        return e;
    if (::fsync(fd.get()) != 0)
        return errno;
    if (unnamed) {
        const int e = linkNamed(fd.get(), folder, prefix, named);
        if (e == ENOENT) {
            // No /proc to name the file through: write a named one instead.
            fd.reset(-1);
            return writeNew(folder, prefix, bytes, keep, false, named);
        }
        if (e)
            return e;
    }
    return fd.close();
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Overwrites the regular file old describes with bytes, for where no new file
// can take its place. Room for every byte is asked for first, so that a full
// disk fails the save before the old bytes change where the file system can
// tell; every byte is written and flushed to disk before it counts as saved.
int writeInPlace(const QByteArray& name, const struct stat& old, QByteArrayView bytes)
{
    // O_NONBLOCK and O_NOCTTY: should a pipe or device have taken the file's
    // place since it was looked at, opening it neither waits nor grabs it.
    UniqueFd fd(::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ELOOP || errno == ENXIO ? EPERM : errno;
    struct stat now;
    if (::fstat(fd.get(), &now) != 0)
        return errno;
    if (!S_ISREG(now.st_mode) || !sameFile(now, old))
        return EPERM;
    if (bytes.size() > now.st_size) {
        const int r = ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size()));
        if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;
    }
    if (const int e = writeAll(fd.get(), bytes))
        return e;
    if (::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        return errno;
    if (::fsync(fd.get()) != 0)
        return errno;
    return fd.close();
}

// 0 when the name still stands for the regular file old describes or, without
// old, for nothing; EPERM when something else has taken its place since.
int unchangedSince(const QByteArray& name, const struct stat* old)
{
    struct stat now;
    if (::lstat(name.constData(), &now) != 0)
        return errno == ENOENT && !old ? 0 : (errno == ENOENT ? EPERM : errno);
    return old && S_ISREG(now.st_mode) && sameFile(now, *old) ? 0 : EPERM;
}

void syncFolder(const QString& folder)
{
    UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::fsync(fd.get());
}

// The file a symbolic link finally points to, existing or not.
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(path).absoluteFilePath();
}

} // namespace

ReadResult readWhole(const QString& path, qsizetype maxBytes)
{
    ReadResult r;
    // A pipe or device in the file's place must not hang the start.
    regularfile::Read file = regularfile::read(path, maxBytes, regularfile::Longer::ReadStart);
    switch (file.status) {
    case regularfile::Status::Ok:
        r.bytes = std::move(file.bytes);
        break;
    case regularfile::Status::BadName:
        r.error = AppError(err::BadFileName);
        break;
    case regularfile::Status::NotRegular:
    case regularfile::Status::TooLong:
        r.error = AppError(err::PathFileAccess);
        break;
    case regularfile::Status::OpenFailed:
    case regularfile::Status::ReadFailed:
        r.error = systemError(file.osError);
        break;
    }
    return r;
}

std::optional<AppError> replaceWhole(const QString& path, QByteArrayView bytes)
{
    if (!usableName(path))
        return AppError(err::BadFileName);
    const QFileInfo target(followLinks(path));
    const QString folder = target.absolutePath();
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    const QString prefix = QLatin1Char('.') + target.fileName() + QStringLiteral(".saving-");

    struct stat old;
    const bool exists = ::lstat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return saveError(errno);
    if (exists && S_ISDIR(old.st_mode))
        return saveError(EISDIR);
    // Only a regular file is ever replaced or written: never a pipe, device
    // or socket, whether named directly or through links, nor a link loop.
    if (exists && !S_ISREG(old.st_mode))
        return AppError(err::PathFileAccess);
    // A file made read-only stays as it is, as it would when written in place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return saveError(errno);
    // A new file in its place would part it from its other names.
    if (exists && old.st_nlink > 1) {
        if (const int e = writeInPlace(targetName, old, bytes))
            return saveError(e);
        return std::nullopt;
    }

    removeLeftovers(folder, prefix);
    const Keep keep{old.st_uid, old.st_gid, mode_t(old.st_mode & 07777)};
    QByteArray named;
    int e = writeNew(folder, prefix, bytes, exists ? &keep : nullptr, true, named);
    if (e == 0)
        e = unchangedSince(targetName, exists ? &old : nullptr);
    if (e == 0 && ::rename(named.constData(), targetName.constData()) != 0)
        e = errno;
    if (e != 0) {
        if (!named.isEmpty())
            ::unlink(named.constData());
        // A folder that cannot be written, a sticky folder, or an owner that
        // cannot be kept: the file itself may still be written.
        if (exists && (e == EACCES || e == EPERM) && unchangedSince(targetName, &old) == 0)
            e = writeInPlace(targetName, old, bytes);
        if (e != 0)
            return saveError(e);
        return std::nullopt;
    }
    syncFolder(folder);
    return std::nullopt;
}

} // namespace settingsfile

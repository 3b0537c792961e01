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

// Writes bytes into a new file of folder that is complete, flushed and closed
// on success; named is its name as soon as it has one. Unnamed first, so that
// a save killed while writing leaves nothing behind.
int writeNew(const QString& folder, const QString& prefix, QByteArrayView bytes, const mode_t* mode,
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
    if (mode)
        (void)::fchmod(fd.get(), *mode);
    if (const int e = writeAll(fd.get(), bytes))
        return e;
    if (::fsync(fd.get()) != 0)
        return errno;
    if (unnamed) {
        const int e = linkNamed(fd.get(), folder, prefix, named);
        if (e == ENOENT) {
            // No /proc to name the file through: write a named one instead.
            fd.reset(-1);
            return writeNew(folder, prefix, bytes, mode, false, named);
        }
        if (e)
            return e;
    }
    return fd.close();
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
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return saveError(errno);
    if (exists && S_ISDIR(old.st_mode))
        return saveError(EISDIR);
    // A file made read-only stays as it is, as it would when written in place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return saveError(errno);
    const mode_t mode = exists ? (old.st_mode & 0777) : 0;

    removeLeftovers(folder, prefix);
    QByteArray named;
    int e = writeNew(folder, prefix, bytes, exists ? &mode : nullptr, true, named);
    if (e == 0 && ::rename(named.constData(), targetName.constData()) != 0)
        e = errno;
    if (e != 0) {
        if (!named.isEmpty())
            ::unlink(named.constData());
        return saveError(e);
    }
    syncFolder(folder);
    return std::nullopt;
}

} // namespace settingsfile

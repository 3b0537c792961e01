#include "tools/FileIo.h"
#include "tools/ToolText.h"

#include "core/RegularFile.h"
#include "core/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hy3 {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return ToolText::tr("a folder");
    if (S_ISCHR(mode))
        return ToolText::tr("a character device");
    if (S_ISBLK(mode))
        return ToolText::tr("a block device");
    if (S_ISFIFO(mode))
        return ToolText::tr("a named pipe");
    if (S_ISSOCK(mode))
        return ToolText::tr("a socket");
    return ToolText::tr("not a regular file");
}

std::optional<QByteArray> nativeName(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.contains('\0'))
        return std::nullopt;
    return native;
}

// What a temporary file's name adds to its target's: .NAME.vanta-hy3-XXXXXX.
constexpr char kTemporaryMark[] = ".vanta-hy3-";

// A temporary file written in full and flushed to disk, not yet renamed. The
// file stays open and locked until the write ends, so that another run can tell
// a live temporary from one a killed run left behind.
struct Pending
{
    QByteArray temporary; // native name
    QByteArray target;    // native name the temporary replaces
    bool existed = false; // the target was there before
    int lock = -1;        // holds the temporary's lock
    int oldLock = -1;     // the replaced file's, once it sits under the temporary name
};

// Every pending file of one write; what is left of them goes when it ends.
struct PendingFiles
{
    std::vector<Pending> files;
    ~PendingFiles()
    {
        for (const Pending& p : files) {
            if (!p.temporary.isEmpty())
                ::unlink(p.temporary.constData());
            for (int fd : {p.lock, p.oldLock}) {
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }
};

void splitPath(const QByteArray& path, QByteArray& folder, QByteArray& base)
{
    const qsizetype slash = path.lastIndexOf('/');
    folder = slash < 0 ? QByteArray(".") : path.left(slash + 1);
    base = slash < 0 ? path : path.mid(slash + 1);
}

// Removes temporaries of base that a killed run left in folder: files named
// .BASE.vanta-hy3-XXXXXX that no running write holds locked.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& base)
{
    const QByteArray prefix = '.' + base + kTemporaryMark;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
            continue;
        const QByteArray path = (folder.endsWith('/') ? folder : folder + '/') + name;
        UniqueFd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlink(path.constData());
    }
    ::closedir(dir);
}

// Where a write to path goes: path itself, or the regular file a link names.
std::optional<QString> resolveTarget(const QString& path, const QByteArray& native,
                                     QByteArray& target, struct stat& existing, bool& exists)
{
    const auto refuse = [&](const QString& why) {
        return ToolText::tr("%1: cannot write: %2").arg(path, why);
    };
    target = native;
    exists = false;
    struct stat link;
    if (::lstat(native.constData(), &link) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return refuse(reason(errno));
    }
    if (::stat(native.constData(), &existing) != 0) {
        const int e = errno;
        if (e == ELOOP)
            return refuse(ToolText::tr("it is a symbolic link loop"));
        if (e == ENOENT)
            return refuse(ToolText::tr("it is a symbolic link to a missing file"));
        return refuse(reason(e));
    }
    if (!S_ISREG(existing.st_mode))
        return refuse(ToolText::tr("it is %1, not a regular file").arg(kindOf(existing.st_mode)));
    exists = true;
    if (S_ISLNK(link.st_mode)) {
        char* real = ::realpath(native.constData(), nullptr);
        if (!real)
            return refuse(reason(errno));
        target = QByteArray(real);
        std::free(real);
    }
    return std::nullopt;
}

std::optional<QString> writeTemporary(const QString& path, const QByteArray& bytes,
                                      Pending& pending)
{
    const auto failed = [&](int e) {
        return ToolText::tr("%1: cannot write: %2").arg(path, reason(e));
    };
    const auto native = nativeName(path);
    if (!native)
        return ToolText::tr("%1: cannot write: not a usable file name").arg(path);
    struct stat existing;
    bool exists = false;
    if (auto refused = resolveTarget(path, *native, pending.target, existing, exists))
        return refused;
    pending.existed = exists;

    QByteArray folder;
    QByteArray base;
    splitPath(pending.target, folder, base);
    removeStaleTemporaries(folder, base);
    QByteArray temporary = (pending.target.contains('/') ? folder : QByteArray()) + '.' + base +
                           kTemporaryMark + "XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return failed(errno);
    pending.temporary = temporary;
    ::flock(fd.get(), LOCK_EX | LOCK_NB);

    // A new file gets the mode a plain open would give it; a replaced one keeps its own.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int e = ::fchmod(fd.get(), mode) == 0 ? 0 : errno;
    if (e == 0) {
        if (auto writeError = hy3::writeAll(fd.get(), bytes))
            return ToolText::tr("%1: cannot write: %2").arg(path, *writeError);
        // On disk before the rename, so that a crash leaves the old file or the new one.
        e = ::fsync(fd.get()) == 0 ? 0 : errno;
    }
    // A second descriptor keeps the lock while the first one's close reports late errors.
    if (e == 0) {
        pending.lock = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
        e = fd.close();
    }
    if (e != 0)
        return failed(e);
    return std::nullopt;
}

// Why the target cannot be replaced, found before anything is: a file marked
// immutable or append-only, or another user's file in a sticky folder.
std::optional<QString> replaceProblem(const QString& path, const Pending& p)
{
    if (!p.existed)
        return std::nullopt;
    const auto refuse = [&](const QString& why) {
        return ToolText::tr("%1: cannot write: %2").arg(path, why);
    };
    UniqueFd fd(::open(p.target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (fd.get() >= 0 && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
        if (flags & FS_IMMUTABLE_FL)
            return refuse(ToolText::tr("it is marked immutable (chattr +i)"));
        if (flags & FS_APPEND_FL)
            return refuse(ToolText::tr("it is marked append-only (chattr +a)"));
    }
    QByteArray folder;
    QByteArray base;
    splitPath(p.target, folder, base);
    struct stat dir;
    struct stat file;
    const uid_t me = ::geteuid();
    if (me != 0 && ::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
        ::stat(p.target.constData(), &file) == 0 && file.st_uid != me && dir.st_uid != me)
        return refuse(ToolText::tr("it belongs to another user in a folder where only the owner "
                                   "may replace a file"));
    return std::nullopt;
}

int systemRename(const char* from, const char* to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) == 0 ? 0 : errno;
}

// Makes the renames of a folder's entries last through a crash.
void syncFolder(const QByteArray& target)
{
    QByteArray folder;
    QByteArray base;
    splitPath(target, folder, base);
    UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

} // namespace

std::optional<QString> readRegularFile(const QString& path, qint64 limit, LongerFile longer,
                                       FileBytes& out)
{
    const auto failed = [&](const QString& why) {
        return ToolText::tr("%1: cannot read: %2").arg(path, why);
    };
    // A pipe or device in the file's place must not hang the tool.
    regularfile::Read r =
        regularfile::read(path, limit,
                          longer == LongerFile::Refuse ? regularfile::Longer::Refuse
                                                       : regularfile::Longer::ReadStart);
    switch (r.status) {
    case regularfile::Status::Ok:
        out.fileSize = r.fileSize;
        out.bytes = std::move(r.bytes);
        return std::nullopt;
    case regularfile::Status::BadName:
        return failed(ToolText::tr("not a usable file name"));
    case regularfile::Status::OpenFailed:
    case regularfile::Status::ReadFailed:
        return failed(reason(r.osError));
    case regularfile::Status::NotRegular:
        return failed(ToolText::tr("it is %1, not a regular file").arg(kindOf(r.mode)));
    case regularfile::Status::TooLong:
        break;
    }
    return failed(
        ToolText::tr("%1 bytes, more than the %2 such a file may have").arg(r.fileSize).arg(limit));
}

std::optional<QString> writeAll(int fd, QByteArrayView bytes)
{
    if (const int e = ::writeAll(fd, bytes))
        return reason(e);
    return std::nullopt;
}

std::optional<QString>
writeFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files,
                     const RenameFunction& rename)
{
    const RenameFunction& move = rename ? rename : RenameFunction(systemRename);
    PendingFiles pending;
    pending.files.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (auto error = writeTemporary(files[i].first, files[i].second, pending.files[i]))
            return error;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (auto problem = replaceProblem(files[i].first, pending.files[i]))
            return problem;
    }

    // An existing target trades places with its temporary, so that the old file
    // can be put back while a later rename fails; a new one must stay new.
    enum class Done
    {
        Nothing,
        Exchanged,
        Created,
        Replaced
    };
    std::vector<Done> done(files.size(), Done::Nothing);
    std::optional<QString> failure;
    for (size_t i = 0; i < files.size() && !failure; ++i) {
        Pending& p = pending.files[i];
        if (p.existed) {
            p.oldLock = ::open(p.target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (p.oldLock >= 0)
                ::flock(p.oldLock, LOCK_EX | LOCK_NB);
        }
        int e = move(p.temporary.constData(), p.target.constData(),
                     p.existed ? RENAME_EXCHANGE : RENAME_NOREPLACE);
        Done how = p.existed ? Done::Exchanged : Done::Created;
        if (e == EEXIST) {
            // Made meanwhile by someone else: trade places with it too.
            p.existed = true;
            e = move(p.temporary.constData(), p.target.constData(), RENAME_EXCHANGE);
            how = Done::Exchanged;
        }
        if (e == EINVAL || e == ENOSYS) {
            // A file system without exchange: a plain rename, which cannot be undone.
            e = move(p.temporary.constData(), p.target.constData(), 0);
            how = p.existed ? Done::Replaced : Done::Created;
        }
        if (e != 0) {
            failure = ToolText::tr("%1: cannot write: %2").arg(files[i].first, reason(e));
            break;
        }
        done[i] = how;
        if (how != Done::Exchanged)
            p.temporary.clear();
    }
    if (failure) {
        // Put back what the earlier renames replaced, last first.
        QStringList kept;
        for (size_t j = files.size(); j-- > 0;) {
            Pending& p = pending.files[j];
            switch (done[j]) {
            case Done::Nothing:
                break;
            case Done::Exchanged:
                if (move(p.temporary.constData(), p.target.constData(), RENAME_EXCHANGE) != 0)
                    kept << files[j].first;
                break;
            case Done::Created:
                ::unlink(p.target.constData());
                break;
            case Done::Replaced:
                kept << files[j].first;
                break;
            }
        }
        if (!kept.isEmpty())
            *failure += ToolText::tr("; %1 could not be put back and holds the new content")
                            .arg(kept.join(QStringLiteral(", ")));
        return failure;
    }
    for (const Pending& p : pending.files)
        syncFolder(p.target);
    return std::nullopt;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFilesAtomically({{path, bytes}});
}

} // namespace hy3

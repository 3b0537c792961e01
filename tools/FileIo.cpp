#include "tools/FileIo.h"
#include "tools/ToolText.h"

#include "core/RegularFile.h"
#include "core/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// A temporary file written in full and flushed to disk, not yet renamed.
struct Pending
{
    QByteArray temporary; // native name
    QByteArray target;    // native name the temporary replaces
};

void discard(std::vector<Pending>& pending)
{
    for (const Pending& p : pending)
        ::unlink(p.temporary.constData());
    pending.clear();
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

    const qsizetype slash = pending.target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : pending.target.left(slash + 1);
    const QByteArray base = slash < 0 ? pending.target : pending.target.mid(slash + 1);
    QByteArray temporary = (slash < 0 ? QByteArray() : folder) + '.' + base + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return failed(errno);
    pending.temporary = temporary;

    // A new file gets the mode a plain open would give it; a replaced one keeps its own.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int e = ::fchmod(fd.get(), mode) == 0 ? 0 : errno;
    if (e == 0) {
        if (auto writeError = hy3::writeAll(fd.get(), bytes)) {
            ::unlink(temporary.constData());
            return ToolText::tr("%1: cannot write: %2").arg(path, *writeError);
        }
        // On disk before the rename, so that a crash leaves the old file or the new one.
        e = ::fsync(fd.get()) == 0 ? 0 : errno;
    }
    if (e == 0)
        e = fd.close();
    if (e != 0) {
        ::unlink(temporary.constData());
        return failed(e);
    }
    return std::nullopt;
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
writeFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files)
{
    std::vector<Pending> pending;
    for (const auto& [path, bytes] : files) {
        Pending p;
        if (auto error = writeTemporary(path, bytes, p)) {
            discard(pending);
            return error;
        }
        pending.push_back(std::move(p));
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (::rename(pending[i].temporary.constData(), pending[i].target.constData()) != 0) {
            const int e = errno;
            std::vector<Pending> rest(pending.begin() + static_cast<std::ptrdiff_t>(i),
                                      pending.end());
            discard(rest);
            return ToolText::tr("%1: cannot write: %2").arg(files[i].first, reason(e));
        }
    }
    return std::nullopt;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFilesAtomically({{path, bytes}});
}

} // namespace hy3

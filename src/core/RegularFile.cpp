#include "core/RegularFile.h"

#include "core/Errors.h"
#include "core/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

Read read(const QString& path, qint64 limit, Longer longer)
{
    Read r;
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || native.contains('\0')) {
        r.status = Status::BadName;
        return r;
    }
    // Without O_CREAT asking for a missing file never leaves one behind;
    // O_NONBLOCK keeps a named pipe in the file's place from hanging the open.
    UniqueFd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        r.status = Status::OpenFailed;
        r.osError = errno;
        return r;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        r.status = Status::OpenFailed;
        r.osError = errno;
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = Status::NotRegular;
        r.mode = st.st_mode;
        return r;
    }
    r.fileSize = st.st_size;
    if (longer == Longer::Refuse && st.st_size > limit) {
        r.status = Status::TooLong;
        return r;
    }
    // One byte more than the bound shows a file that grew since it was opened.
    const qint64 want = longer == Longer::Refuse ? limit + 1 : limit;
    r.bytes.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size, want)));
    qsizetype got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got >= want)
                break;
            // The file may have grown: read on, in steps, up to the bound.
            r.bytes.resize(static_cast<qsizetype>(std::min<qint64>(want, got + 64 * 1024)));
        }
        const ssize_t n =
            ::read(fd.get(), r.bytes.data() + got, static_cast<size_t>(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.status = Status::ReadFailed;
            r.osError = errno;
            r.bytes.clear();
            return r;
        }
        if (n == 0)
            break; // the end, which may come early when the file shrank
        got += n;
    }
    r.bytes.truncate(got);
    if (longer == Longer::Refuse && got > limit) {
        r.status = Status::TooLong;
        r.bytes.clear();
    }
    return r;
}

int errorNumber(const Read& r, const QString& path, int tooLongNumber)
{
    switch (r.status) {
    case Status::Ok:
        return 0;
    case Status::BadName:
        return err::BadFileName;
    case Status::OpenFailed:
        if (r.osError == ENOENT) {
            const QString folder = QFileInfo(path).absolutePath();
            return QFileInfo(folder).isDir() ? err::FileNotFound : err::PathNotFound;
        }
        return err::numberFor(std::error_code(r.osError, std::generic_category()));
    case Status::NotRegular:
        return S_ISDIR(r.mode) ? int(err::PathFileAccess) : int(err::DeviceUnavailable);
    case Status::TooLong:
        return tooLongNumber;
    case Status::ReadFailed:
        return err::DeviceIo;
    }
    return err::Internal;
}

} // namespace regularfile

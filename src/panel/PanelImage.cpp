#include "panel/PanelImage.h"

#include "core/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace panelimage {

namespace {

// The size a header declares, where Qt's readers do not tell it truly: the BMP
// reader refuses to state the size of a very large bitmap (so it would read as
// damaged, not too large), and the GIF reader states the first frame's size
// but allocates the whole logical screen.
QSize declaredSize(QIODevice& device)
{
    const QByteArray head = device.peek(26);
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    if (head.size() >= 10 && head.startsWith("GIF8"))
        return {qFromLittleEndian<quint16>(p + 6), qFromLittleEndian<quint16>(p + 8)};
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    if (headerSize == 12) // the old core header: 16-bit sizes
        return {qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20)};
    const qint32 w = qFromLittleEndian<qint32>(p + 18);
    const qint32 h = qFromLittleEndian<qint32>(p + 22);
    if (w <= 0 || h == 0 || h == INT32_MIN)
        return {};
    return {w, h < 0 ? -h : h};
}

bool tooLarge(QSize size)
{
    return size.isValid() && qint64{size.width()} * size.height() > kMaxPixels;
}

int openError(const QString& path, int e)
{
    if (e == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        return QFileInfo(folder).isDir() ? err::FileNotFound : err::PathNotFound;
    }
    return err::numberFor(std::error_code(e, std::generic_category()));
}

} // namespace

Result loadPanelImage(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || native.contains('\0'))
        return {{}, err::BadFileName};
    // O_NONBLOCK: a named pipe in the picture's place must not hang the program.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {{}, openError(path, errno)};
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return {{}, err::numberFor(std::error_code(e, std::generic_category()))};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, S_ISDIR(st.st_mode) ? int(err::PathFileAccess) : int(err::DeviceUnavailable)};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {{}, err::PathFileAccess};
    }

    const QSize declared = declaredSize(file); // before the reader moves on
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "png") {
        if (file.error() != QFileDevice::NoError)
            return {{}, err::DeviceIo};
        return {{}, err::InvalidPicture};
    }
    if (tooLarge(reader.size()) || tooLarge(declared))
        return {{}, err::OutOfMemory};

    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::DeviceError || file.error() != QFileDevice::NoError)
            return {{}, err::DeviceIo};
        return {{}, err::InvalidPicture};
    }
    if (image.width() > kPanelWidth || image.height() > kPanelHeight)
        image = image.copy(0, 0, std::min(image.width(), kPanelWidth),
                           std::min(image.height(), kPanelHeight));
    return {std::move(image), 0};
}

} // namespace panelimage

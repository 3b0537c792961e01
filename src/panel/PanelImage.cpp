#include "panel/PanelImage.h"

#include "core/Errors.h"
#include "core/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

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

} // namespace

Result loadPanelImage(const QString& path)
{
    // A pipe or device in the picture's place must not hang the program, and a
    // file too large for any picture is not read at all.
    const regularfile::Read r = regularfile::read(path, kMaxFileBytes);
    if (const int number = regularfile::errorNumber(r, path, err::OutOfMemory))
        return {{}, number};
    QBuffer file;
    file.setData(r.bytes);
    file.open(QIODevice::ReadOnly);

    const QSize declared = declaredSize(file); // before the reader moves on
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "png")
        return {{}, err::InvalidPicture};
    if (tooLarge(reader.size()) || tooLarge(declared))
        return {{}, err::OutOfMemory};

    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::DeviceError)
            return {{}, err::DeviceIo};
        return {{}, err::InvalidPicture};
    }
    if (image.width() > kPanelWidth || image.height() > kPanelHeight)
        image = image.copy(0, 0, std::min(image.width(), kPanelWidth),
                           std::min(image.height(), kPanelHeight));
    return {std::move(image), 0};
}

} // namespace panelimage

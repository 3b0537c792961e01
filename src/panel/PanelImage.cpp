#include "panel/PanelImage.h"

#include "core/Errors.h"
#include "core/RegularFile.h"
#include "panel/JpegRegion.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace panelimage {

namespace {

// A bitmap header that a bitmap writer could have written: a known header
// size, one plane, a known depth and compression. Only such a header's size
// is believed.
bool bitmapHeaderPlausible(const QByteArray& bytes)
{
    if (bytes.size() < 30)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    if (headerSize == 12)
        return qFromLittleEndian<quint16>(p + 22) == 1;
    if (bytes.size() < 34)
        return false;
    const bool knownHeader = headerSize == 40 || headerSize == 52 || headerSize == 56 ||
                             headerSize == 64 || headerSize == 108 || headerSize == 124;
    const quint16 planes = qFromLittleEndian<quint16>(p + 26);
    const quint16 bpp = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    const bool knownDepth = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    const bool knownCompression = compression == 0 || compression == 3 || compression == 6 ||
                                  (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4);
    return knownHeader && planes == 1 && knownDepth && knownCompression;
}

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
    if (head.size() < 26 || !head.startsWith("BM") || !bitmapHeaderPlausible(device.peek(34)))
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

// Qt's BMP and GIF readers show whatever part of a cut-off file they got, with
// the rest filled in; a file that ends before its picture does is damaged.
bool bitmapCutOff(const QByteArray& bytes)
{
    if (bytes.size() < 30)
        return false; // the reader refuses it by itself
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 offBits = qFromLittleEndian<quint32>(p + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    qint64 w = 0, h = 0;
    quint16 bpp = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        w = qFromLittleEndian<quint16>(p + 18);
        h = qFromLittleEndian<quint16>(p + 20);
        bpp = qFromLittleEndian<quint16>(p + 24);
    } else {
        if (bytes.size() < 34)
            return false;
        w = qFromLittleEndian<qint32>(p + 18);
        h = std::abs(qint64{qFromLittleEndian<qint32>(p + 22)});
        bpp = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
    }
    // Run-length coded rows have no size of their own to check.
    const bool plainRows = compression == 0 || compression == 3 || compression == 6;
    const bool knownDepth = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    if (!plainRows || !knownDepth || w <= 0 || offBits < 14 + headerSize)
        return false;
    const qint64 rowBytes = (w * bpp + 31) / 32 * 4;
    // No file holds more rows than this; the product might not even fit.
    if (h > (std::numeric_limits<qint64>::max() - offBits) / rowBytes)
        return true;
    return bytes.size() < qint64{offBits} + rowBytes * h;
}

// Walks the blocks up to the end of the first image's data, which is the
// picture shown.
bool gifCutOff(const QByteArray& bytes)
{
    const auto at = [&bytes](qint64 i) { return static_cast<uchar>(bytes.at(i)); };
    const qint64 size = bytes.size();
    const auto tableBytes = [](uchar flags) { return (flags & 0x80) ? 3 << ((flags & 7) + 1) : 0; };
    // False when the sub-blocks run past the end of the file.
    const auto skipSubBlocks = [&](qint64& pos) {
        for (;;) {
            if (pos >= size)
                return false;
            const int n = at(pos++);
            if (n == 0)
                return true;
            pos += n;
        }
    };
    if (size < 13)
        return false;
    qint64 pos = 13 + tableBytes(at(10));
    for (;;) {
        if (pos >= size)
            return true;
        const uchar block = at(pos);
        if (block == 0x21) {
            pos += 2;
            if (!skipSubBlocks(pos))
                return true;
        } else if (block == 0x2C) {
            pos += 10; // the descriptor, then the LZW code size after any local table
            if (pos > size)
                return true;
            pos += tableBytes(at(pos - 1)) + 1;
            return !skipSubBlocks(pos);
        } else {
            return false; // the trailer before any image, or no block: the reader decides
        }
    }
}

bool cutOff(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "bmp")
        return bitmapCutOff(bytes);
    if (format == "gif")
        return gifCutOff(bytes);
    return false; // the PNG reader refuses a cut-off file by itself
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
    if (format == "jpeg") {
        jpegregion::Result jpeg = jpegregion::decodeTopLeft(
            r.bytes, {kPanelWidth, kPanelHeight}, long{kAllocationLimitMB} * 1024 * 1024);
        return {std::move(jpeg.image), jpeg.error};
    }
    // A file shorter than its header says is damaged, whatever size it claims.
    if (cutOff(r.bytes, format))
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

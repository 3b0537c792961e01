// Writes panel pictures in tests: solid or marked pictures as BMP, JPEG and
// PNG through Qt, GIF through a small encoder of its own (Qt reads GIF but
// cannot write it), and headers that declare a huge picture; and compares two.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdlib>
#include <vector>

namespace picturefiles {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QImage solid(int w, int h, const QColor& colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// format: "BMP", "JPEG" or "PNG".
inline QByteArray encode(const QImage& img, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, format == QByteArray("JPEG") ? 100 : -1);
    return out;
}

// A GIF89a of w x h pixels, each pixel index(x, y) into a 128-colour table of
// which colours[i] gives the first entries. Every code is a literal of 8 bits
// (minimum code size 7), with a clear code often enough that the width never grows.
template <typename IndexOf>
QByteArray gif(int w, int h, const std::vector<QColor>& colours, IndexOf index)
{
    QByteArray out("GIF89a");
    auto le16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8 & 0xFF));
    };
    le16(w);
    le16(h);
    out.append(char(0xF6)); // global table of 128 entries, 8-bit colour resolution
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 128; ++i) {
        const QColor c = i < int(colours.size()) ? colours[size_t(i)] : QColor(Qt::black);
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    out.append(char(0x2C));
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    out.append(char(0));
    out.append(char(7)); // minimum code size

    QByteArray codes;
    int sinceClear = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (sinceClear == 0)
                codes.append(char(128)); // clear
            codes.append(char(index(x, y) & 0x7F));
            sinceClear = (sinceClear + 1) % 100;
        }
    }
    codes.append(char(129)); // end of information
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

// A 2 x 2 bitmap whose header claims w x h pixels.
inline QByteArray bitmapDeclaring(qint32 w, qint32 h)
{
    QByteArray bmp = encode(solid(2, 2, Qt::blue), "BMP");
    qToLittleEndian(w, bmp.data() + 18);
    qToLittleEndian(h, bmp.data() + 22);
    return bmp;
}

// A 1 x 1 GIF whose logical screen claims w x h pixels.
inline QByteArray gifDeclaring(int w, int h)
{
    QByteArray bytes = gif(1, 1, {Qt::black}, [](int, int) { return 0; });
    qToLittleEndian(quint16(w), bytes.data() + 6);
    qToLittleEndian(quint16(h), bytes.data() + 8);
    return bytes;
}

// Mean difference of two same-sized images, per channel, 0..255.
inline double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace picturefiles

// Conversion through glibc iconv "CP932", which matches the Windows tables
// (Qt's own Shift_JIS codec does not: it substitutes 0xFCFC and maps 0x5C to ¥).
#include "text/Sjis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// One converter per direction and thread; iconv_t is not thread-safe.
class Converter
{
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in, calling onBad(remaining input) when a sequence cannot be
    // converted; onBad appends its replacement to out and returns how many
    // input bytes to skip.
    template <typename OnBad> QByteArray convert(const QByteArray& in, OnBad onBad)
    {
        QByteArray out;
        if (!valid() || in.isEmpty())
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            const int e = errno;
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                break;
            if (e == E2BIG)
                continue;
            // EILSEQ or EINVAL (a truncated sequence at the end).
            const size_t skip = std::min(srcLeft, onBad(src, srcLeft, out));
            src += skip;
            srcLeft -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Length of the UTF-8 sequence that starts with lead.
size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Code page 932 holds the 128 ASCII codes as themselves, both ways. Such
// text skips iconv, whose first use in a thread loads its module.
bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArray encodeUtf8(const QByteArray& utf8, bool* replaced)
{
    if (isAscii(utf8))
        return utf8;
    return encoder().convert(utf8, [replaced](const char* rest, size_t, QByteArray& out) {
        out.append('?');
        if (replaced)
            *replaced = true;
        return utf8Length(static_cast<unsigned char>(*rest));
    });
}

} // namespace

namespace sjis {

QByteArray fromUnicode(const QString& text)
{
    return encodeUtf8(text.toUtf8(), nullptr);
}

QString toUnicode(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    static const QByteArray replacement = QString(QChar(0xFFFD)).toUtf8();
    const QByteArray utf8 = decoder().convert(bytes, [](const char*, size_t, QByteArray& out) {
        out.append(replacement);
        return size_t{1};
    });
    return QString::fromUtf8(utf8);
}

bool isCanonical(const QByteArray& bytes)
{
    const QString text = toUnicode(bytes);
    if (text.contains(QChar(0xFFFD)))
        return false;
    return fromUnicode(text) == bytes;
}

QString firstUnmappable(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        bool replaced = false;
        encodeUtf8(ch.toUtf8(), &replaced);
        if (replaced)
            return ch;
        i += n;
    }
    return {};
}

} // namespace sjis

int LenB_ASCII(const QByteArray& bytes)
{
    return static_cast<int>(bytes.size());
}

QByteArray MidB_ASCII(const QByteArray& bytes, int start, int length)
{
    if (start < 1 || length <= 0 || start > bytes.size())
        return {};
    return bytes.mid(start - 1, length);
}

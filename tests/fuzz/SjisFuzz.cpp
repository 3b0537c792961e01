// Fuzz target for the Shift-JIS conversion: any bytes decode, and any text
// (the bytes decoded as Shift-JIS and as UTF-8) encodes to bytes that survive
// a second round unchanged, with '?' exactly where a character does not fit.
#include "text/Sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

void checkText(const QString& text)
{
    const QByteArray encoded = sjis::fromUnicode(text);
    require(sjis::fromUnicode(sjis::toUnicode(encoded)) == encoded, "encoding is not stable");
    // Each character that does not fit becomes one '?'.
    const bool fits = sjis::firstUnmappable(text).isNull();
    require(fits == (encoded.count('?') == text.count(u'?')),
            "firstUnmappable disagrees with the '?' the encoder wrote");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString decoded = sjis::toUnicode(bytes);
    require(decoded.size() <= bytes.size(), "more characters than bytes");
    if (sjis::isCanonical(bytes))
        require(sjis::fromUnicode(decoded) == bytes, "canonical bytes do not encode back");
    checkText(decoded);
    checkText(QString::fromUtf8(bytes));

    const int start = size > 0 ? data[0] % 8 : 1;
    const int length = size > 1 ? data[1] % 8 : 0;
    require(MidB_ASCII(bytes, start, length).size() <= std::max(length, 0), "MidB is too long");
    return 0;
}

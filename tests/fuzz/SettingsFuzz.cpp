// Fuzz target for the settings codec: any bytes decode without crashing; a
// file read without replacements encodes back to the bytes it was read from,
// and any other encodes to a file that does.
#include "settings/SettingsCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const settingscodec::Decoded read = settingscodec::decode(bytes);
    if (read.error) {
        if (read.error->number() != 62 || read.length != bytes.size())
            std::abort();
        return 0;
    }
    if (read.length < settingscodec::kShortestFile || read.length > bytes.size())
        std::abort();
    const QByteArray written = settingscodec::encode(read.records);
    if (read.lossless) {
        if (QByteArrayView(written) != bytes.first(read.length)) {
            std::fprintf(stderr, "round trip differs: %lld of %lld bytes written\n",
                         static_cast<long long>(written.size()),
                         static_cast<long long>(read.length));
            std::abort();
        }
        return 0;
    }
    const settingscodec::Decoded again = settingscodec::decode(written);
    if (again.error || !again.lossless || again.length != written.size() ||
        settingscodec::encode(again.records) != written) {
        std::fprintf(stderr, "a re-encoded file does not read back to itself\n");
        std::abort();
    }
    return 0;
}

// Fuzz target for the sound decoders: any bytes decode or fail without a
// crash, and what comes out is whole stereo frames within the length bound.
#include "sound/mixer/SoundDecode.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        sounddecode::silenceLibraryMessages();
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A few seconds of rendering are enough to reach every parser path; the
    // bound itself is a test of the back end.
    int budget = 64;
    const std::vector<int16_t> pcm =
        sounddecode::decode(bytes, sounddecode::sniff(bytes), [&] { return --budget < 0; });
    if (pcm.size() % sounddecode::Channels != 0 ||
        static_cast<int64_t>(pcm.size() / sounddecode::Channels) > sounddecode::MaxFrames)
        std::abort();
    return 0;
}

// Fuzz target for the sound decoders: any bytes decode or fail without a
// crash, and what comes out is whole stereo frames within the length bound.
// Every allocation SDL makes is checked too: a header that lies about its
// lengths or rate must not make SDL ask for more than the file can fill, nor
// for a count of elements whose size overflows.
#include "sound/mixer/SoundDecode.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

size_t g_inputBytes = 0;
SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;

// Converting takes at most about twice the longest sound's samples; the
// decoded samples of a compressed WAV are at most a few times its size.
size_t largestRequest()
{
    return 2 * size_t(sounddecode::MaxFrames) * sounddecode::Channels * sizeof(int16_t) +
           8 * g_inputBytes;
}

void checkRequest(size_t bytes)
{
    if (bytes > largestRequest()) {
        std::fprintf(stderr, "SDL asked for %zu bytes for a %zu-byte input\n", bytes,
                     g_inputBytes);
        std::abort();
    }
}

void* checkedMalloc(size_t bytes)
{
    checkRequest(bytes);
    return g_malloc(bytes);
}

void* checkedCalloc(size_t count, size_t size)
{
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size) {
        std::fprintf(stderr, "SDL asked for %zu elements of %zu bytes\n", count, size);
        std::abort();
    }
    checkRequest(count * size);
    return g_calloc(count, size);
}

void* checkedRealloc(void* p, size_t bytes)
{
    checkRequest(bytes);
    return g_realloc(p, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        sounddecode::silenceLibraryMessages();
        SDL_free_func free = nullptr;
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &free);
        return SDL_SetMemoryFunctions(checkedMalloc, checkedCalloc, checkedRealloc, free) == 0;
    }();
    if (!ready)
        std::abort();
    g_inputBytes = size;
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

// Sound latency: time from PlaySnd to the first mixed buffer that carries the
// sound for a cached WAV, and the cost of PlaySnd when the file must be decoded.
#include "SoundFiles.h"
#include "core/Clock.h"
#include "sound/SdlAudioBackend.h"
#include "sound/mdlSndAPI.h"

#include <QTemporaryDir>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<Uint64> g_firstSound{0};

void postMix(void*, Uint8* stream, int len)
{
    if (!g_armed.load())
        return;
    const bool sounding = std::any_of(stream, stream + len, [](Uint8 b) { return b != 0; });
    if (sounding && g_firstSound.load() == 0)
        g_firstSound.store(SDL_GetPerformanceCounter());
}

double msSince(Uint64 start, Uint64 end)
{
    return double(end - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s n=%2zu  min %7.2f  median %7.2f  max %7.2f ms\n", what, ms.size(),
                ms.front(), ms[ms.size() / 2], ms.back());
}

} // namespace

int main()
{
    SdlAudioBackend backend({.modulePath = QStringLiteral(VANTA_MIXER_MODULE)});
    SystemClock clock;
    mdlSndAPI snd(backend, clock);
    if (!backend.hasDevice()) {
        std::printf("no audio device could be opened\n");
        return 1;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::printf("driver %s, %d Hz, %d channels\n", qPrintable(backend.driverName()), frequency,
                channels);
    Mix_SetPostMix(postMix, nullptr);

    QTemporaryDir dir;
    const QString cached = dir.filePath(QStringLiteral("key.wav"));
    soundfiles::writeFile(cached, soundfiles::waveTone(200));
    snd.PlaySnd(cached, QStringLiteral("S1"), 0, 0); // fills the cache

    std::vector<double> toFirstMix;
    std::vector<double> callCached;
    for (int i = 0; i < 30; ++i) {
        snd.StopAllSnd();
        g_armed = false;
        SDL_Delay(40 + Uint32(i % 12)); // silent buffers pass; the phase varies
        g_firstSound = 0;
        g_armed = true;
        const Uint64 start = SDL_GetPerformanceCounter();
        snd.PlaySnd(cached, QStringLiteral("S1"), 0, 0);
        callCached.push_back(msSince(start, SDL_GetPerformanceCounter()));
        const Uint64 deadline = SDL_GetTicks64() + 1000;
        while (g_firstSound.load() == 0 && SDL_GetTicks64() < deadline)
            SDL_Delay(0);
        if (g_firstSound.load() != 0)
            toFirstMix.push_back(msSince(start, g_firstSound.load()));
    }
    g_armed = false;
    snd.StopAllSnd();

    std::vector<double> freshWave;
    std::vector<double> freshMidi;
    for (int i = 0; i < 10; ++i) {
        const QString wave = dir.filePath(QStringLiteral("fresh%1.wav").arg(i));
        soundfiles::writeFile(wave, soundfiles::waveTone(1000));
        Uint64 start = SDL_GetPerformanceCounter();
        snd.PlaySnd(wave, QStringLiteral("S2"), 0, 0);
        freshWave.push_back(msSince(start, SDL_GetPerformanceCounter()));

        const QString midi = dir.filePath(QStringLiteral("fresh%1.mid").arg(i));
        soundfiles::writeFile(midi, soundfiles::midiNote(1000));
        start = SDL_GetPerformanceCounter();
        snd.PlaySnd(midi, QStringLiteral("S3"), 0, 0);
        freshMidi.push_back(msSince(start, SDL_GetPerformanceCounter()));
    }
    snd.StopAllSnd();

    if (toFirstMix.empty())
        std::printf("no mixed buffer carried the sound\n");
    else
        report("cached 200 ms WAV: PlaySnd to first mix", toFirstMix);
    report("cached 200 ms WAV: PlaySnd call", callCached);
    report("fresh 1 s WAV (22050 Hz): PlaySnd call", freshWave);
    report("fresh 1 s MIDI note: PlaySnd call", freshMidi);
    return 0;
}

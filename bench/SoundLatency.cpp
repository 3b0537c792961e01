// Sound latency: time from PlaySnd to the first mixed buffer that carries the
// sound, for a cached WAV, for the first press after the idle device closed,
// and for a speech stream (beginPcm + appendPcm); how long PlaySnd keeps the
// caller when the file must be decoded, and when a long file starts playing.
#include "SoundFiles.h"
#include "core/Clock.h"
#include "sound/SdlAudioBackend.h"
#include "sound/mdlSndAPI.h"

#include <QTemporaryDir>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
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
    if (ms.empty()) {
        std::printf("%-44s no mixed buffer carried the sound\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s n=%2zu  min %7.2f  median %7.2f  max %7.2f ms\n", what, ms.size(),
                ms.front(), ms[ms.size() / 2], ms.back());
}

// Runs start() and returns the time until a mixed buffer carries sound, or a
// negative value when none did within a second.
double toFirstMix(const std::function<void()>& start)
{
    g_firstSound = 0;
    g_armed = true;
    const Uint64 t0 = SDL_GetPerformanceCounter();
    start();
    const Uint64 deadline = SDL_GetTicks64() + 1000;
    while (g_firstSound.load() == 0 && SDL_GetTicks64() < deadline)
        SDL_Delay(0);
    g_armed = false;
    return g_firstSound.load() != 0 ? msSince(t0, g_firstSound.load()) : -1.0;
}

void keep(std::vector<double>& into, double ms)
{
    if (ms >= 0)
        into.push_back(ms);
}

// The post-mix hook belongs to the open device; the back end closes it when idle.
void hookPostMix()
{
    Mix_SetPostMix(postMix, nullptr);
}

} // namespace

int main()
{
    constexpr int IdleCloseMs = 1000;
    SdlAudioBackend backend(
        {.idleCloseMs = IdleCloseMs, .modulePath = QStringLiteral(VANTA_MIXER_MODULE)});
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
    hookPostMix();

    QTemporaryDir dir;
    const QString cached = dir.filePath(QStringLiteral("key.wav"));
    soundfiles::writeFile(cached, soundfiles::waveTone(200));
    snd.PlaySnd(cached, QStringLiteral("S1"), 1, 0); // fills the cache

    std::vector<double> cachedToMix;
    std::vector<double> callCached;
    for (int i = 0; i < 30; ++i) {
        snd.StopAllSnd();
        SDL_Delay(40 + Uint32(i % 12)); // silent buffers pass; the phase varies
        keep(cachedToMix, toFirstMix([&] {
                 const Uint64 start = SDL_GetPerformanceCounter();
                 snd.PlaySnd(cached, QStringLiteral("S1"), 0, 0);
                 callCached.push_back(msSince(start, SDL_GetPerformanceCounter()));
             }));
    }
    snd.StopAllSnd();

    const std::vector<int16_t> speech = [] {
        std::vector<int16_t> out(22050 / 5);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(6000 * std::sin(2 * std::numbers::pi * 500 * double(i) / 22050));
        return out;
    }();
    std::vector<double> pcmToMix;
    for (int i = 0; i < 30; ++i) {
        backend.stopPcm();
        SDL_Delay(40 + Uint32(i % 12));
        keep(pcmToMix, toFirstMix([&] {
                 backend.beginPcm(22050);
                 backend.appendPcm(speech.data(), speech.size());
                 backend.endPcm();
             }));
    }
    backend.stopPcm();

    // The first press after the device was closed for idleness reopens it.
    std::vector<double> afterIdle;
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(Uint32(IdleCloseMs) * 2 + 500);
        keep(afterIdle, toFirstMix([&] {
                 snd.PlaySnd(cached, QStringLiteral("S1"), 0, 0);
                 // The device opens on the worker; the hook goes on the fresh device.
                 while (!backend.isPlaying(0))
                     SDL_Delay(0);
                 hookPostMix();
             }));
    }
    snd.StopAllSnd();
    hookPostMix();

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

    // Long files on their first press: the call returns at once, the sound
    // starts when its decode is done.
    struct Long
    {
        const char* call;
        const char* start;
        QByteArray bytes;
        const char* name;
    } longs[] = {
        {"fresh 2 min MIDI: PlaySnd call", "fresh 2 min MIDI: PlaySnd to playing",
         soundfiles::midiTune(120), "tune%1.mid"},
        {"fresh 3 min MP3: PlaySnd call", "fresh 3 min MP3: PlaySnd to playing",
         soundfiles::mp3Silence(3 * 60 * 44100 / 1152), "tune%1.mp3"},
    };
    for (const Long& l : longs) {
        std::vector<double> call;
        std::vector<double> playing;
        for (int i = 0; i < 5; ++i) {
            const QString path = dir.filePath(QString::fromLatin1(l.name).arg(i));
            soundfiles::writeFile(path, l.bytes);
            const Uint64 start = SDL_GetPerformanceCounter();
            snd.PlaySnd(path, QStringLiteral("S1"), 0, 0);
            call.push_back(msSince(start, SDL_GetPerformanceCounter()));
            while (!backend.isPlaying(0))
                SDL_Delay(1);
            playing.push_back(msSince(start, SDL_GetPerformanceCounter()));
            snd.StopAllSnd();
        }
        report(l.call, call);
        report(l.start, playing);
    }

    report("cached 200 ms WAV: PlaySnd to first mix", cachedToMix);
    report("cached 200 ms WAV: PlaySnd call", callCached);
    report("after idle close: PlaySnd to first mix", afterIdle);
    report("speech 22050 Hz: beginPcm+appendPcm to mix", pcmToMix);
    report("fresh 1 s WAV (22050 Hz): PlaySnd call", freshWave);
    report("fresh 1 s MIDI note: PlaySnd call", freshMidi);
    return 0;
}

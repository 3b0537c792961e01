// The SDL2_mixer back end on SDL's dummy driver, which consumes audio in real
// time: files the tests write themselves play, overlap, block for their length,
// and damaged ones play nothing.
#include "sound/SdlAudioBackend.h"
#include "sound/mdlSndAPI.h"

#include "FakeClock.h"
#include "SoundFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using namespace soundfiles;

SdlAudioBackend::Options dummyOptions()
{
    return {.forceDummyDriver = true, .modulePath = QStringLiteral(VANTA_MIXER_MODULE)};
}

// Polls for up to half a minute: a loaded machine may need seconds to decode,
// and a wait that ends in time costs nothing more.
template <typename Pred> bool eventually(Pred pred, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool loaded(const char* library)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// First in this file, so that nothing else has loaded the module yet.
TEST(SdlBackendLoader, NothingIsLoadedUntilASoundIsAskedAndAPlayAskedMeanwhileStarts)
{
    QTemporaryDir dir;
    const QString key = dir.filePath("key.wav");
    const QString other = dir.filePath("other.wav");
    ASSERT_TRUE(writeFile(key, waveTone(1500)));
    ASSERT_TRUE(writeFile(other, waveTone(1500)));
    SdlAudioBackend backend(dummyOptions());
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    snd.StopAllSnd();
    backend.stop(0);
    EXPECT_FALSE(backend.isPlaying(0));
    snd.PlaySnd(QString(), QStringLiteral("S1"), 0, 0);
    EXPECT_FALSE(loaded(VANTA_MIXER_MODULE));
    EXPECT_FALSE(loaded("libSDL2_mixer-2.0.so.0"));

    // Asked while the module loads: the newest per channel plays, a closed one never.
    snd.PlaySnd(other, QStringLiteral("S1"), 0, 0);
    snd.PlaySnd(key, QStringLiteral("S1"), 0, 0);
    snd.PlaySnd(other, QStringLiteral("S2"), 0, 0);
    backend.close(1);
    EXPECT_TRUE(eventually([&] { return backend.isPlaying(0); }));
    EXPECT_TRUE(loaded(VANTA_MIXER_MODULE));
    EXPECT_FALSE(backend.isPlaying(1));
}

TEST(SdlBackendLoader, WithoutTheModuleSoundIsOffAndNothingElseChanges)
{
    QTemporaryDir dir;
    const QString key = dir.filePath("key.wav");
    ASSERT_TRUE(writeFile(key, waveTone(300)));
    SdlAudioBackend backend({.modulePath = dir.filePath("libmissing.so")});
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    snd.PlaySnd(key, QStringLiteral("S1"), 0, 0);
    snd.PlaySnd(key, QStringLiteral("S2"), 1, 0);
    EXPECT_FALSE(backend.hasDevice());
    EXPECT_FALSE(backend.open(0, key, SoundType::Wave));
    EXPECT_FALSE(backend.isPlaying(0));
    EXPECT_FALSE(backend.isPlaying(1));
    snd.StopAllSnd();
    EXPECT_EQ(clock.sleeps, std::vector<int>{0}); // only the asynchronous play reached its sleep
}

class SdlBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(backend.hasDevice());
        ASSERT_EQ(backend.driverName(), QStringLiteral("dummy"));
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes)) << qPrintable(path);
        return path;
    }

    QTemporaryDir m_dir;
    SdlAudioBackend backend{dummyOptions()};
};

TEST_F(SdlBackendTest, EachKindPlaysAndStopsOnClose)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        SoundType type;
    } cases[] = {
        {"tone.wav", waveTone(400), SoundType::Wave},
        {"note.mid", midiNote(400), SoundType::Midi},
        {"riff.mid", riffMidi(midiNote(400)), SoundType::Midi},
        {"wave-named.mp3", waveTone(400), SoundType::Mp3}, // a media player plays it too
    };
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        ASSERT_TRUE(backend.open(0, path, c.type)) << c.name;
        backend.play(0, true, false);
        EXPECT_TRUE(backend.isPlaying(0)) << c.name;
        backend.close(0);
        EXPECT_FALSE(backend.isPlaying(0)) << c.name;
    }
}

TEST_F(SdlBackendTest, ChannelsOverlapAndStopResumes)
{
    ASSERT_TRUE(backend.open(1, file("step.wav", waveTone(2000)), SoundType::Wave));
    ASSERT_TRUE(backend.open(2, file("tape.mid", midiNote(2000)), SoundType::Midi));
    backend.play(1, true, false);
    backend.play(2, true, false);
    EXPECT_TRUE(backend.isPlaying(1));
    EXPECT_TRUE(backend.isPlaying(2));

    backend.stop(1);
    EXPECT_FALSE(backend.isPlaying(1));
    EXPECT_TRUE(backend.isPlaying(2));
    backend.play(1, false, false);
    EXPECT_TRUE(backend.isPlaying(1));
}

TEST_F(SdlBackendTest, SynchronousPlayLastsAsLongAsTheSound)
{
    // The MIDI case fails when the synthesiser's seconds of silent tail are kept.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        SoundType type;
        qint64 minMs;
        qint64 maxMs;
    } cases[] = {
        {"300ms.wav", waveTone(300), SoundType::Wave, 250, 1500},
        {"500ms.mid", midiNote(500), SoundType::Midi, 400, 2000},
    };
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        // Decoded beforehand, so that the time measured is the play's alone and
        // not the synthesiser's start on a loaded machine.
        ASSERT_TRUE(backend.open(0, path, c.type)) << c.name;
        QElapsedTimer timer;
        timer.start();
        snd.PlaySnd(path, QStringLiteral("S1"), 1, 0);
        const qint64 elapsed = timer.elapsed();
        EXPECT_GE(elapsed, c.minMs) << c.name;
        EXPECT_LT(elapsed, c.maxMs) << c.name;
        EXPECT_FALSE(backend.isPlaying(0)) << c.name;
    }
}

TEST_F(SdlBackendTest, DamagedOrMislabelledFilesPlayNothing)
{
    const QByteArray wave = waveTone(500);
    const QByteArray midi = midiNote(500);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        SoundType type;
    } cases[] = {
        {"garbage.wav", "this is not a sound at all", SoundType::Wave},
        {"garbage.mp3", "this is not a sound at all", SoundType::Mp3},
        {"garbage.mid", "this is not a sound at all", SoundType::Midi},
        {"empty.wav", QByteArray(), SoundType::Wave},
        {"header-cut.wav", wave.left(20), SoundType::Wave},
        {"data-cut.wav", wave.left(wave.size() / 2), SoundType::Wave},
        {"cut.mid", midi.left(midi.size() - 6), SoundType::Midi},
        {"header-only.mid", midi.left(14), SoundType::Midi},
        {"midi-inside.wav", midi, SoundType::Wave},
        {"wave-inside.mid", wave, SoundType::Midi},
        {"riff-garbage.wav", QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20), SoundType::Wave},
        {"empty.mp3", QByteArray(), SoundType::Mp3},
        {"empty.mid", QByteArray(), SoundType::Midi},
        // Header fields far beyond the data that follows them.
        {"data-size-absurd.wav", patchedLe(wave, 40, 0xFFFFFFF0u, 4), SoundType::Wave},
        {"fmt-size-absurd.wav", patchedLe(wave, 16, 0xFFFFFF00u, 4), SoundType::Wave},
        {"no-channels.wav", patchedLe(wave, 22, 0, 2), SoundType::Wave},
        {"channels-absurd.wav", patchedLe(wave, 22, 0xFFFF, 2), SoundType::Wave},
        {"no-rate.wav", patchedLe(wave, 24, 0, 4), SoundType::Wave},
        {"rate-absurd.wav", patchedLe(wave, 24, 0xFFFFFFFFu, 4), SoundType::Wave},
        {"three-bit.wav", patchedLe(wave, 34, 3, 2), SoundType::Wave},
        {"noise.mid", noise(4096, 1), SoundType::Midi},
        {"noise.mp3", noise(4096, 2), SoundType::Mp3},
        {"noise-large.mp3", noise(200000, 3), SoundType::Mp3},
        {"header-then-noise.mid", midi.left(14) + noise(4096, 4), SoundType::Midi},
        {"junk.mp3", junkMp3(), SoundType::Mp3},
        {"tag-only.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10), SoundType::Mp3},
        {"tag-then-noise.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10) + noise(4096, 5),
         SoundType::Mp3},
        {"mpeg-inside.wav", mp3Silence(20), SoundType::Wave},
    };
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(backend.open(3, path, c.type)) << c.name;
        backend.play(3, true, true);
        EXPECT_FALSE(backend.isPlaying(3)) << c.name;
        // The same through both paths of PlaySnd: silence, no crash, no wait.
        const QString named =
            file(QStringLiteral("via-playsnd-") + QString::fromLatin1(c.name), c.bytes);
        snd.PlaySnd(named, QStringLiteral("S4"), 0, 0);
        snd.PlaySnd(named, QStringLiteral("S4"), 1, 0);
        snd.PlaySnd(named, QStringLiteral("S4"), 0, 0);
        QThread::msleep(20);
        EXPECT_FALSE(backend.isPlaying(3)) << c.name;
    }
    EXPECT_FALSE(backend.open(0, m_dir.filePath("missing.wav"), SoundType::Wave));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.wav"));
    EXPECT_FALSE(backend.open(0, m_dir.filePath("folder.wav"), SoundType::Wave));
    const QString good = file("good.wav", wave);
    EXPECT_FALSE(backend.open(-1, good, SoundType::Wave));
    EXPECT_FALSE(backend.open(SdlAudioBackend::MixerChannels, good, SoundType::Wave));
}

TEST_F(SdlBackendTest, AsynchronousPlayReturnsBeforeDecodingAndStartsWhenReady)
{
    // Two minutes of music take hundreds of milliseconds to render.
    const QString tune = file("tune.mid", midiTune(120));
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    snd.PlaySnd(tune, QStringLiteral("S1"), 0, 0);
    EXPECT_EQ(backend.decodeCount(), 0);
    EXPECT_FALSE(backend.isPlaying(0));
    EXPECT_TRUE(eventually([&] { return backend.isPlaying(0); }));
    EXPECT_EQ(backend.decodeCount(), 1);

    // The decoded tune is cached: a repeat starts without a second decode.
    snd.PlaySnd(tune, QStringLiteral("S1"), 0, 0);
    EXPECT_TRUE(eventually([&] { return backend.isPlaying(0); }));
    EXPECT_EQ(backend.decodeCount(), 1);
}

TEST_F(SdlBackendTest, NewerRequestOnTheChannelWinsOverADecodeStillRunning)
{
    const QString tune = file("tune.mid", midiTune(120));
    const QString key = file("key.wav", waveTone(100));
    ASSERT_TRUE(backend.open(3, key, SoundType::Wave)); // cached: it starts the moment it may
    FakeClock clock;
    mdlSndAPI snd(backend, clock);

    struct Case
    {
        const char* name;
        std::function<void()> newer;
    } cases[] = {
        {"a short sound", [&] { snd.PlaySnd(key, QStringLiteral("S2"), 0, 0); }},
        {"a synchronous sound", [&] { snd.PlaySnd(key, QStringLiteral("S2"), 1, 0); }},
        {"a close", [&] { backend.close(1); }},
        {"an empty file name, which leaves the tune's request alone", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh file each time, so that the tune is decoded and not taken from the cache.
        const QString fresh =
            file(QStringLiteral("tune-%1.mid").arg(backend.decodeCount()), midiTune(120));
        const int decodes = backend.decodeCount();
        const int started = backend.decodesStarted();
        snd.PlaySnd(fresh, QStringLiteral("S2"), 0, 0);
        ASSERT_TRUE(eventually([&] { return backend.decodesStarted() > started; })) << c.name;
        if (c.newer)
            c.newer();
        else
            snd.PlaySnd(QString(), QStringLiteral("S2"), 0, 0);
        if (!c.newer) {
            EXPECT_TRUE(eventually([&] { return backend.isPlaying(1); })) << c.name;
        } else {
            // The tune's decode ends later and must not start the tune over the newer request.
            ASSERT_TRUE(eventually([&] { return backend.decodeCount() > decodes; })) << c.name;
            // The short sound ends (the tune, had it started, would play on for
            // minutes), and nothing starts after it.
            EXPECT_TRUE(eventually([&] { return !backend.isPlaying(1); })) << c.name;
            QThread::msleep(300);
            EXPECT_FALSE(backend.isPlaying(1)) << c.name;
        }
        backend.close(1);
    }
}

TEST_F(SdlBackendTest, Mp3FramesPlayAndACutFramePlaysWhatIsThere)
{
    const QByteArray stream = mp3Silence(40); // about one second
    struct Case
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"whole.mp3", stream},
        {"cut.mp3", stream.left(stream.size() - 200)},
        {"tagged.mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10) + stream},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(backend.open(0, file(QString::fromLatin1(c.name), c.bytes), SoundType::Mp3))
            << c.name;
        backend.play(0, true, false);
        EXPECT_TRUE(backend.isPlaying(0)) << c.name;
        backend.close(0);
    }
}

TEST_F(SdlBackendTest, SoundsBeyondTheBoundFailOnceAndTheFailureIsRemembered)
{
    // 601 s of 8-bit mono at 1000 Hz: a truthful header, only too long.
    QByteArray longWave = waveTone(10, 1000);
    const uint32_t bytes = 601 * 1000;
    longWave = patchedLe(longWave, 4, 36 + bytes, 4);
    longWave = patchedLe(longWave, 28, 1000, 4); // byte rate
    longWave = patchedLe(longWave, 32, 1, 2);    // block align
    longWave = patchedLe(longWave, 34, 8, 2);    // bits
    longWave = patchedLe(longWave, 40, bytes, 4);
    longWave.truncate(44);
    longWave.append(QByteArray(int(bytes), char(0x80)));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        SoundType type;
    } cases[] = {
        {"hours.mid", hoursLongMidi(), SoundType::Midi},
        {"ten-minutes-and-one-second.wav", longWave, SoundType::Wave},
    };
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        const int decodes = backend.decodeCount();
        EXPECT_FALSE(backend.open(0, path, c.type)) << c.name;
        EXPECT_EQ(backend.decodeCount(), decodes + 1) << c.name;
        // Every later press, either way, is answered from the cache.
        EXPECT_FALSE(backend.open(0, path, c.type)) << c.name;
        snd.PlaySnd(path, QStringLiteral("S1"), 1, 0);
        snd.PlaySnd(path, QStringLiteral("S1"), 0, 0);
        QThread::msleep(20);
        EXPECT_FALSE(backend.isPlaying(0)) << c.name;
        EXPECT_EQ(backend.decodeCount(), decodes + 1) << c.name;
    }
}

TEST_F(SdlBackendTest, RepeatsComeFromTheCacheUntilTheFileChanges)
{
    const QString path = file("key.wav", waveTone(200));
    ASSERT_TRUE(backend.open(0, path, SoundType::Wave));
    ASSERT_TRUE(backend.open(1, path, SoundType::Wave));
    EXPECT_EQ(backend.decodeCount(), 1);
    // The cached content is still checked against the ending it is opened as.
    EXPECT_FALSE(backend.open(2, path, SoundType::Midi));

    file("key.wav", waveTone(300));
    ASSERT_TRUE(backend.open(0, path, SoundType::Wave));
    EXPECT_EQ(backend.decodeCount(), 2);
}

TEST(SdlBackendCache, ChunkStillPlayingSurvivesEviction)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.wav");
    const QString second = dir.filePath("second.wav");
    ASSERT_TRUE(writeFile(first, waveTone(2000)));
    ASSERT_TRUE(writeFile(second, waveTone(200)));

    SdlAudioBackend::Options options = dummyOptions();
    options.cacheSize = 1;
    SdlAudioBackend backend(options);
    ASSERT_TRUE(backend.open(0, first, SoundType::Wave));
    backend.play(0, true, false);
    ASSERT_TRUE(backend.open(1, second, SoundType::Wave)); // evicts the first from the cache
    // Freeing the first chunk would have halted channel 0.
    EXPECT_TRUE(backend.isPlaying(0));
}

int audioThreads()
{
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio"))
            ++count;
    }
    return count;
}

TEST(SdlBackendDevice, ClosesWhenIdleSoNoAudioThreadWakesAndReopensForTheNextSound)
{
    QTemporaryDir dir;
    const QString key = dir.filePath("key.wav");
    // Long enough to be seen playing however late this thread runs; closed
    // once it has been seen.
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeFile(key, waveTone(100)));
    ASSERT_TRUE(writeFile(tone, waveTone(10000)));
    SdlAudioBackend::Options options = dummyOptions();
    options.idleCloseMs = 100;
    SdlAudioBackend backend(options);
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    for (int round = 0; round < 2; ++round) {
        snd.PlaySnd(tone, QStringLiteral("S1"), 0, 0);
        EXPECT_TRUE(eventually([&] { return backend.isPlaying(0); })) << round;
        // A reopened device's thread takes its name only once it first runs.
        EXPECT_TRUE(eventually([&] { return audioThreads() == 1; })) << round;
        EXPECT_TRUE(backend.isPlaying(0)) << round;
        snd.StopAllSnd();
        EXPECT_TRUE(eventually([&] { return audioThreads() == 0; })) << round;
    }
    // A synchronous play reopens it too and still lasts as long as its sound;
    // a sound that ends by itself closes it as well.
    QElapsedTimer timer;
    timer.start();
    snd.PlaySnd(key, QStringLiteral("S1"), 1, 0);
    EXPECT_GE(timer.elapsed(), 50);
    EXPECT_TRUE(eventually([&] { return audioThreads() == 0; }));
}

// 16-bit mono sine samples.
std::vector<int16_t> sine(int rate, int hz, int ms, int amplitude)
{
    std::vector<int16_t> out(size_t(int64_t(rate) * ms / 1000));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(
            std::lround(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate)));
    return out;
}

TEST_F(SdlBackendTest, PcmStreamNeitherCutsNorIsCutByTheSoundChannels)
{
    FakeClock clock;
    mdlSndAPI snd(backend, clock);
    const QString step = file("step.wav", waveTone(3000));
    const std::vector<int16_t> speech = sine(22050, 500, 2000, 6000);

    snd.PlaySnd(step, QStringLiteral("S2"), 0, 0);
    ASSERT_TRUE(eventually([&] { return backend.isPlaying(1); }));
    backend.beginPcm(22050);
    backend.appendPcm(speech.data(), speech.size());
    EXPECT_TRUE(backend.pcmPlaying());
    EXPECT_TRUE(backend.isPlaying(1));

    snd.StopAllSnd();
    snd.PlaySnd(step, QStringLiteral("S1"), 0, 0);
    EXPECT_TRUE(backend.pcmPlaying());

    // A new stream cuts the old one; stopPcm cuts at once.
    backend.beginPcm(16000);
    EXPECT_TRUE(backend.pcmPlaying());
    backend.stopPcm();
    EXPECT_FALSE(backend.pcmPlaying());
    backend.appendPcm(speech.data(), speech.size()); // after the cut: ignored
    EXPECT_FALSE(backend.pcmPlaying());
    EXPECT_TRUE(eventually([&] { return backend.isPlaying(0); }));

    // A stream that ends without samples, or a short one, plays out by itself;
    // one that runs dry before its end waits for more.
    backend.beginPcm(22050);
    backend.endPcm();
    EXPECT_TRUE(eventually([&] { return !backend.pcmPlaying(); }));
    backend.beginPcm(22050);
    backend.appendPcm(speech.data(), 2205); // 100 ms
    QThread::msleep(300);
    EXPECT_TRUE(backend.pcmPlaying());
    backend.endPcm();
    EXPECT_TRUE(eventually([&] { return !backend.pcmPlaying(); }));
}

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
};

// What a recording of the mixer's output (16-bit stereo at 44100 Hz) holds
// between its first and last audible frame.
struct Audible
{
    size_t frames = 0;
    int peak = 0;
    int crossings = 0;
    bool channelsEqual = true;
};

Audible audible(const QByteArray& bytes)
{
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    const size_t frames = size_t(bytes.size()) / 4;
    size_t first = frames;
    size_t last = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (std::abs(samples[2 * i]) > 200) {
            first = std::min(first, i);
            last = i;
        }
    }
    Audible a;
    if (first > last)
        return a;
    a.frames = last - first + 1;
    for (size_t i = first; i <= last; ++i) {
        a.channelsEqual = a.channelsEqual && samples[2 * i] == samples[2 * i + 1];
        a.peak = std::max(a.peak, std::abs(int(samples[2 * i])));
        if (i > first && (samples[2 * i - 2] < 0) != (samples[2 * i] < 0))
            ++a.crossings;
    }
    return a;
}

// Frames after the last audible one in a recording; none while nothing is audible.
size_t silentFramesAtEnd(const QByteArray& bytes)
{
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
    const size_t frames = size_t(bytes.size()) / 4;
    for (size_t i = frames; i-- > 0;) {
        if (std::abs(samples[2 * i]) > 200)
            return frames - 1 - i;
    }
    return 0;
}

// Plays on SDL's disk driver, chosen as a person would choose it (it wins
// over the dummy driver the options ask for), and returns the recording.
QByteArray recordPlaying(const std::function<void(SdlAudioBackend&)>& play)
{
    QTemporaryDir dir;
    const QString recording = dir.filePath("mixed.raw");
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv output("SDL_DISKAUDIOFILE", QFile::encodeName(recording));
        SdlAudioBackend backend(dummyOptions());
        play(backend);
        EXPECT_EQ(backend.driverName(), QStringLiteral("disk"));
        // The device goes on writing silence: once a few of its buffers of it
        // follow the last audible frame, the sound's end has reached the file.
        eventually([&] {
            QFile file(recording);
            return file.open(QIODevice::ReadOnly) && silentFramesAtEnd(file.readAll()) >= 8192;
        });
    }
    QFile file(recording);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SdlBackendDisk, PcmSamplesComeOutResampledFromAnyThread)
{
    const std::vector<int16_t> speech = sine(22050, 1000, 500, 8000);
    const Audible a = audible(recordPlaying([&](SdlAudioBackend& backend) {
        backend.beginPcm(22050); // most likely still loading: the stream waits for the device
        // From another thread, in pieces, as a synthesiser would.
        std::thread producer([&] {
            for (size_t i = 0; i < speech.size(); i += 1000)
                backend.appendPcm(speech.data() + i, std::min<size_t>(1000, speech.size() - i));
            backend.endPcm();
        });
        producer.join();
        EXPECT_TRUE(eventually([&] { return !backend.pcmPlaying(); }));
    }));
    // 500 ms at the mixer's rate, in both channels, at the amplitude given: a
    // resampler that loses its tail or doubles the rate fails here.
    EXPECT_NEAR(double(a.frames), 22050.0, 100.0);
    EXPECT_TRUE(a.channelsEqual);
    EXPECT_NEAR(a.peak, 8000, 400);
    EXPECT_NEAR(a.crossings, 1000, 10); // a 1 kHz tone for half a second
}

TEST(SdlBackendDisk, AResampledWaveKeepsItsWholeLength)
{
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    ASSERT_TRUE(writeFile(tone, waveTone(500, 22050)));
    const Audible a = audible(recordPlaying([&](SdlAudioBackend& backend) {
        FakeClock clock;
        mdlSndAPI snd(backend, clock);
        snd.PlaySnd(tone, QStringLiteral("S1"), 1, 0);
    }));
    EXPECT_NEAR(double(a.frames), 22050.0, 100.0);
    EXPECT_NEAR(a.crossings, 440, 10); // 440 Hz for half a second
}

TEST(SdlBackendDevice, OpensSomeDeviceWithoutBeingForced)
{
    // Without a sound card this is the fallback to the dummy driver.
    SdlAudioBackend backend({.modulePath = QStringLiteral(VANTA_MIXER_MODULE)});
    EXPECT_TRUE(backend.hasDevice());
    EXPECT_FALSE(backend.driverName().isEmpty());
}

} // namespace

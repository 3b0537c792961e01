// Each decoder checks the length it has produced as it goes, so a small file
// that claims hours of music (a MIDI delta time of days, a WAV header of
// gigabytes) fails after at most MaxSeconds of audio instead of exhausting memory.
#include "sound/mixer/SoundDecode.h"

#include <QFileInfo>

#include <SDL.h>
#include <fluidsynth.h>
#include <mpg123.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

namespace sounddecode {

namespace {

constexpr int MidiBlockFrames = 1024;
// The sample rates of sound files, from telephone-grade recordings to studio
// masters, with room on both sides.
constexpr int MinWaveRate = 1000;
constexpr int MaxWaveRate = 768000;
// Samples this small are FluidSynth's reverb and dither noise, not music.
constexpr int SilenceThreshold = 4;
// After the last event, the time the notes are given to fade out.
constexpr int MidiReleaseFrames = Frequency / 2;

template <typename T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* p) const
    {
        if (p)
            Free(p);
    }
};

void freeAudioStream(SDL_AudioStream* s)
{
    SDL_FreeAudioStream(s);
}
void freeWav(Uint8* p)
{
    SDL_FreeWAV(p);
}
void freeSettings(fluid_settings_t* p)
{
    delete_fluid_settings(p);
}
void freeSynth(fluid_synth_t* p)
{
    delete_fluid_synth(p);
}
void freePlayer(fluid_player_t* p)
{
    delete_fluid_player(p);
}
void freeMpg123(mpg123_handle* p)
{
    mpg123_delete(p);
}

} // namespace

int64_t resampledFrames(int64_t frames, int fromRate)
{
    return (frames * Frequency + fromRate / 2) / fromRate;
}

void padForFlush(SDL_AudioStream* stream, SDL_AudioFormat format, int channels, int rate)
{
    // SDL 2.26 drops the resampler's last few hundred frames on a flush: push
    // silence after the end, and let the caller cut the output at its length.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    const std::vector<Uint8> silence(size_t(rate / 10 + 1024) * size_t(frameBytes),
                                     format == AUDIO_U8 ? 0x80 : 0);
    SDL_AudioStreamPut(stream, silence.data(), int(silence.size()));
    SDL_AudioStreamFlush(stream);
}

namespace {

void drain(SDL_AudioStream* stream, std::vector<int16_t>& out)
{
    const int avail = SDL_AudioStreamAvailable(stream);
    const size_t old = out.size();
    out.resize(old + size_t(avail) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(stream, out.data() + old, avail);
    out.resize(old + size_t(std::max(got, 0)) / sizeof(int16_t));
}

// Appends the samples converted to the mixer's format.
bool convertAppend(std::vector<int16_t>& out, SDL_AudioFormat format, int channels, int rate,
                   const Uint8* data, size_t bytes)
{
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (frameBytes <= 0 || rate < MinWaveRate || rate > MaxWaveRate)
        return false;
    const int64_t frames = int64_t(bytes / size_t(frameBytes));
    if (resampledFrames(frames, rate) > MaxFrames)
        return false;
    std::unique_ptr<SDL_AudioStream, Deleter<SDL_AudioStream, freeAudioStream>> stream(
        SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, Channels, Frequency));
    if (!stream)
        return false;
    bytes = size_t(frames) * size_t(frameBytes);
    const size_t start = out.size();
    const size_t piece = (size_t(1) << 20) / size_t(frameBytes) * size_t(frameBytes);
    for (size_t done = 0; done < bytes; done += piece) {
        if (SDL_AudioStreamPut(stream.get(), data + done, int(std::min(piece, bytes - done))) != 0)
            return false;
        drain(stream.get(), out);
    }
    padForFlush(stream.get(), format, channels, rate);
    drain(stream.get(), out);
    out.resize(std::min(out.size(), start + size_t(resampledFrames(frames, rate)) * Channels));
    return true;
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// SDL trusts a WAV header's lengths and rate: it asks for as much memory as
// the data chunk claims, and a rate of hundreds of MHz overflows the sizes of
// its converter. True when every chunk up to the data lies within the file
// (a cut-off file plays nothing, as SDL itself decides for a cut-off one
// whose header tells the truth) and the rate is one of a sound file.
bool waveHeaderSane(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    bool format = false;
    for (qsizetype pos = 12; pos + 8 <= size;) {
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 length = le32(bytes, pos + 4);
        if (length > quint32(size - pos - 8))
            return false;
        if (id == "data")
            return format; // SDL reads nothing after the data it needs
        if (id == "fmt ") {
            if (length < 16)
                return false;
            const quint32 rate = le32(bytes, pos + 12);
            if (rate < quint32(MinWaveRate) || rate > quint32(MaxWaveRate))
                return false;
            format = true;
        }
        pos += 8 + qsizetype(length) + (length & 1);
    }
    return false;
}

std::vector<int16_t> decodeWave(const QByteArray& bytes)
{
    if (!waveHeaderSane(bytes))
        return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    if (!rw)
        return {};
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    const bool loaded = SDL_LoadWAV_RW(rw, 0, &spec, &raw, &length) != nullptr;
    SDL_RWclose(rw);
    if (!loaded)
        return {};
    std::unique_ptr<Uint8, Deleter<Uint8, freeWav>> samples(raw);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0 ||
        int64_t(length / Uint32(frameBytes)) > int64_t(MaxSeconds) * spec.freq)
        return {};
    std::vector<int16_t> out;
    if (!convertAppend(out, spec.format, spec.channels, spec.freq, raw, length))
        return {};
    return out;
}

std::vector<int16_t> decodeMpeg(const QByteArray& bytes, const Cancelled& cancelled)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, Deleter<mpg123_handle, freeMpg123>> handle(
        mpg123_new(nullptr, &error));
    if (!handle)
        return {};
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                    size_t(bytes.size())) != MPG123_OK)
        return {};

    std::vector<int16_t> out;
    std::vector<int16_t> segment; // samples of the current format, not yet converted
    long rate = 0;
    int channels = 0;
    int64_t sourceFrames = 0;
    const auto flush = [&] {
        const bool ok =
            segment.empty() || convertAppend(out, AUDIO_S16SYS, channels, int(rate),
                                             reinterpret_cast<const Uint8*>(segment.data()),
                                             segment.size() * sizeof(int16_t));
        segment.clear();
        return ok;
    };
    std::vector<unsigned char> buffer(32768);
    for (;;) {
        if (cancelled())
            return {};
        size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        if (result == MPG123_NEW_FORMAT) {
            if (!flush())
                return {};
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2 || rate <= 0)
                return {};
            continue;
        }
        if (done > 0 && channels > 0) {
            const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
            segment.insert(segment.end(), samples, samples + done / sizeof(int16_t));
            sourceFrames += int64_t(done / sizeof(int16_t) / size_t(channels));
            if (sourceFrames > int64_t(MaxSeconds) * rate)
                return {};
        }
        if (result == MPG123_OK)
            continue;
        // Everything was fed: needing more is the end of the file. A broken
        // frame ends the sound where it stands, as a player would.
        break;
    }
    if (!flush())
        return {};
    return out;
}

const char* soundFont()
{
    for (const char* path :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (QFileInfo(QString::fromLatin1(path)).isFile())
            return path;
    }
    return nullptr;
}

// Cuts the near-silent tail that the synthesiser renders after the music.
void trimTail(std::vector<int16_t>& samples)
{
    size_t count = samples.size();
    while (count > 0 && std::abs(int(samples[count - 1])) <= SilenceThreshold)
        --count;
    samples.resize((count + Channels - 1) / Channels * Channels);
}

std::vector<int16_t> renderMidi(const QByteArray& smf, const Cancelled& cancelled)
{
    const char* font = soundFont();
    if (!font || smf.isEmpty())
        return {};
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, freeSettings>> settings(
        new_fluid_settings());
    if (!settings)
        return {};
    fluid_settings_setnum(settings.get(), "synth.sample-rate", Frequency);
    std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, freeSynth>> synth(
        new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), font, 1) == FLUID_FAILED)
        return {};
    std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, freePlayer>> player(
        new_fluid_player(synth.get()));
    if (!player ||
        fluid_player_add_mem(player.get(), smf.constData(), size_t(smf.size())) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        return {};

    std::vector<int16_t> out;
    int64_t frames = 0;
    int releaseFrames = 0;
    while (releaseFrames < MidiReleaseFrames) {
        if (fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING)
            releaseFrames += MidiBlockFrames;
        if (frames + MidiBlockFrames > MaxFrames || cancelled())
            return {};
        const size_t old = out.size();
        out.resize(old + size_t(MidiBlockFrames) * Channels);
        int16_t* block = out.data() + old;
        if (fluid_synth_write_s16(synth.get(), MidiBlockFrames, block, 0, 2, block, 1, 2) !=
            FLUID_OK)
            return {};
        frames += MidiBlockFrames;
    }
    // The player must stop before the synthesiser goes.
    fluid_player_stop(player.get());
    trimTail(out);
    return out;
}

// The standard MIDI file inside a RIFF "RMID" file.
QByteArray riffMidiData(const QByteArray& bytes)
{
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + pos + 4);
        const quint32 len = p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
        if (id == "data")
            return bytes.mid(pos + 8, len);
        pos += 8 + qsizetype(len) + (len & 1);
    }
    return {};
}

bool mpegFrameHeader(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    const auto b = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    const bool sync = b(0) == 0xFF && (b(1) & 0xE0) == 0xE0;
    const unsigned version = (b(1) >> 3) & 3;
    const unsigned layer = (b(1) >> 1) & 3;
    const unsigned bitrate = b(2) >> 4;
    const unsigned rate = (b(2) >> 2) & 3;
    return sync && version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

void quietFluid(int, const char*, void*) {}

} // namespace

Content sniff(const QByteArray& bytes)
{
    if (bytes.startsWith("MThd"))
        return Content::Midi;
    if (bytes.size() >= 12 && bytes.startsWith("RIFF")) {
        const QByteArray form = bytes.mid(8, 4);
        if (form == "WAVE")
            return Content::Wave;
        if (form == "RMID")
            return Content::RiffMidi;
    }
    if (bytes.startsWith("ID3") || mpegFrameHeader(bytes))
        return Content::Mpeg;
    return Content::Other;
}

std::vector<int16_t> decode(const QByteArray& bytes, Content content, const Cancelled& cancelled)
{
    if (bytes.isEmpty() || bytes.size() > MaxFileBytes)
        return {};
    switch (content) {
    case Content::Wave:
        return decodeWave(bytes);
    case Content::Midi:
        return renderMidi(bytes, cancelled);
    case Content::RiffMidi:
        return renderMidi(riffMidiData(bytes), cancelled);
    case Content::Mpeg:
        return decodeMpeg(bytes, cancelled);
    case Content::Other:
        break;
    }
    return {};
}

void silenceLibraryMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, quietFluid, nullptr);
    });
}

} // namespace sounddecode

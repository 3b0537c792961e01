// SDL2_mixer back end. The device opens once, with a short buffer, so a key's
// sound starts within milliseconds; decoded files are cached for repeats.
#include "sound/SdlAudioBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int Frequency = 44100;
constexpr int DeviceChannels = 2;
constexpr int BufferFrames = 512; // about 12 ms
constexpr int PollMs = 2;
// Samples this small are FluidSynth's reverb and dither noise, not music.
constexpr int SilenceThreshold = 4;

enum class Content
{
    Wave,
    Midi,
    RiffMidi,
    Other
};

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
    return Content::Other;
}

// A ".wav" must hold wave data and a ".mid" MIDI data; an ".mp3" may hold
// anything the decoders recognise, as a media player would accept.
bool accepts(SoundType type, Content content)
{
    switch (type) {
    case SoundType::Wave:
        return content == Content::Wave;
    case SoundType::Midi:
        return content == Content::Midi || content == Content::RiffMidi;
    case SoundType::Mp3:
        return true;
    }
    return false;
}

unsigned typeBit(SoundType type)
{
    return 1u << unsigned(type);
}

unsigned acceptedTypes(Content content)
{
    unsigned bits = 0;
    for (SoundType type : {SoundType::Wave, SoundType::Mp3, SoundType::Midi}) {
        if (accepts(type, content))
            bits |= typeBit(type);
    }
    return bits;
}

// The standard MIDI file inside a RIFF "RMID" file, which the decoders would
// otherwise take for a broken WAV.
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

// Cuts the near-silent tail that the MIDI synthesiser renders after the music.
void trimTail(Mix_Chunk* chunk, int frameBytes)
{
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    Uint32 count = chunk->alen / sizeof(Sint16);
    while (count > 0 && std::abs(int(samples[count - 1])) <= SilenceThreshold)
        --count;
    const Uint32 bytes = count * sizeof(Sint16);
    chunk->alen = (bytes + frameBytes - 1) / frameBytes * frameBytes;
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

// ALSA reports every failed look-up of a card on standard error; whether sound
// works is said once, by us.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Whether a sound server or an ALSA playback device is there to try. Deciding
// this before SDL's audio starts spares a failed open, whose clean-up waits for
// SDL's device-watch thread, and the noise of the failing drivers.
bool soundOutputPresent()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && (fileExists(runtime + QStringLiteral("/pulse/native")) ||
                               fileExists(runtime + QStringLiteral("/pipewire-0"))))
        return true;
    const QDir snd(QStringLiteral("/dev/snd"));
    return !snd.entryList({QStringLiteral("pcmC*D*p")}, QDir::System).isEmpty();
}

void soundIsOff(const char* why)
{
    std::fprintf(stderr, "%s: sound is off: %s\n", program_invocation_short_name, why);
}

bool openDevice()
{
    // A fixed format: the tail trim reads the chunks as 16-bit samples.
    return Mix_OpenAudioDevice(Frequency, AUDIO_S16SYS, DeviceChannels, BufferFrames, nullptr, 0) ==
           0;
}

} // namespace

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(Options{}) {}

SdlAudioBackend::SdlAudioBackend(const Options& options) : m_options(options)
{
    // A cut-off WAV is a damaged file and plays nothing.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // SDL would otherwise take SIGINT and SIGTERM for itself and the program would not end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    snd_lib_error_set_handler(quietAlsa);
    if (const char* font = soundFont())
        Mix_SetSoundFonts(font);
    Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);

    // Normal priority only: a driver chosen with SDL_AUDIODRIVER always wins.
    // Without any sound output the dummy driver still plays in real time, so
    // that synchronous sounds keep their length.
    const bool driverChosen = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;
    const char* off = nullptr;
    if (!driverChosen && (options.forceDummyDriver || !soundOutputPresent())) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        m_dummyHintSet = true;
        if (!options.forceDummyDriver)
            off = "no sound card or sound server was found";
    }
    m_audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    m_deviceOpen = m_audioInit && openDevice();
    if (!m_deviceOpen && !m_dummyHintSet && !driverChosen) {
        // A device that is there but does not open.
        if (m_audioInit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        m_dummyHintSet = true;
        off = "the audio device could not be opened";
        m_audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        m_deviceOpen = m_audioInit && openDevice();
    }
    QByteArray reason;
    if (!m_deviceOpen) {
        reason = driverChosen ? QByteArray("the driver named by SDL_AUDIODRIVER opened no device: ")
                              : QByteArray("no audio device opened: ");
        reason += SDL_GetError();
        off = reason.constData();
    }
    if (off)
        soundIsOff(off);
    if (m_deviceOpen) {
        Mix_AllocateChannels(MixerChannels);
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        m_frequency = frequency;
        m_frameBytes = channels * int(sizeof(Sint16));
    }
}

SdlAudioBackend::~SdlAudioBackend()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        for (int ch = 0; ch < MixerChannels; ++ch) {
            ++m_generation[ch];
            m_workers[ch].wake.notify_one();
        }
    }
    for (Worker& worker : m_workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
        for (ChunkPtr& slot : m_slots)
            slot.reset();
        m_cache.clear();
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (m_audioInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_dummyHintSet)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

QString SdlAudioBackend::driverName() const
{
    const char* name = m_deviceOpen ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool SdlAudioBackend::validChannel(int channel) const
{
    return m_deviceOpen && channel >= 0 && channel < MixerChannels;
}

bool SdlAudioBackend::open(int channel, const QString& path, SoundType type)
{
    if (!validChannel(channel))
        return false;
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        closeLocked(channel);
        generation = m_generation[channel];
    }
    ChunkPtr chunk = chunkFor(path, type, [] { return false; });
    const std::lock_guard lock(m_mutex);
    if (!chunk || m_generation[channel] != generation)
        return false;
    m_slots[channel] = std::move(chunk);
    return true;
}

void SdlAudioBackend::openAndPlay(int channel, const QString& path, SoundType type)
{
    if (!validChannel(channel))
        return;
    const std::lock_guard lock(m_mutex);
    closeLocked(channel);
    Worker& worker = m_workers[channel];
    worker.request = Request{path, type, m_generation[channel]};
    if (!worker.thread.joinable())
        worker.thread = std::thread([this, channel] { runWorker(channel); });
    worker.wake.notify_one();
}

void SdlAudioBackend::runWorker(int channel)
{
    Worker& worker = m_workers[channel];
    std::unique_lock lock(m_mutex);
    for (;;) {
        worker.wake.wait(lock, [&] { return m_quit || worker.request; });
        if (m_quit)
            return;
        const Request request = std::move(*worker.request);
        worker.request.reset();
        lock.unlock();
        const auto superseded = [&] { return m_generation[channel] != request.generation; };
        ChunkPtr chunk = chunkFor(request.path, request.type, superseded);
        lock.lock();
        if (!chunk || superseded() || m_quit)
            continue;
        m_slots[channel] = std::move(chunk);
        Mix_PlayChannel(channel, m_slots[channel].get(), 0);
    }
}

void SdlAudioBackend::closeLocked(int channel)
{
    ++m_generation[channel];
    m_workers[channel].request.reset();
    Mix_HaltChannel(channel);
    m_slots[channel].reset();
}

void SdlAudioBackend::close(int channel)
{
    if (!validChannel(channel))
        return;
    const std::lock_guard lock(m_mutex);
    closeLocked(channel);
}

void SdlAudioBackend::play(int channel, bool fromStart, bool wait)
{
    if (!validChannel(channel))
        return;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_slots[channel])
            return;
        if (!fromStart && Mix_Playing(channel)) {
            if (Mix_Paused(channel))
                Mix_Resume(channel);
        } else if (Mix_PlayChannel(channel, m_slots[channel].get(), 0) < 0) {
            return;
        }
    }
    if (wait)
        waitUntilDone(channel);
}

void SdlAudioBackend::stop(int channel)
{
    if (!validChannel(channel))
        return;
    const std::lock_guard lock(m_mutex);
    if (Mix_Playing(channel))
        Mix_Pause(channel);
}

bool SdlAudioBackend::isPlaying(int channel) const
{
    if (!validChannel(channel))
        return false;
    const std::lock_guard lock(m_mutex);
    return Mix_Playing(channel) && !Mix_Paused(channel);
}

void SdlAudioBackend::waitUntilDone(int channel) const
{
    // The bound only guards against a stalled device; normally the sound ends first.
    Uint64 lengthMs = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_slots[channel])
            return;
        lengthMs =
            Uint64(m_slots[channel]->alen) * 1000 / Uint64(m_frameBytes) / Uint64(m_frequency);
    }
    const Uint64 deadline = SDL_GetTicks64() + lengthMs + 2000;
    while (isPlaying(channel) && SDL_GetTicks64() < deadline)
        SDL_Delay(PollMs);
}

SdlAudioBackend::ChunkPtr SdlAudioBackend::chunkFor(const QString& path, SoundType type,
                                                    const Cancelled& cancelled)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const CacheKey key{info.absoluteFilePath(), info.size(), info.lastModified()};

    {
        const std::lock_guard lock(m_cacheMutex);
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it->key == key) {
                if ((it->acceptedTypes & typeBit(type)) == 0)
                    return {};
                m_cache.splice(m_cache.begin(), m_cache, it);
                return it->chunk;
            }
        }
    }
    if (cancelled())
        return {};

    // The decoders take at most an int's worth of bytes; refusing a larger file
    // before reading it keeps a mistaken pick from exhausting memory.
    if (info.size() > std::numeric_limits<int>::max())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    file.close();

    const Content content = sniff(bytes);
    if (!accepts(type, content))
        return {};
    if (content == Content::RiffMidi)
        bytes = riffMidiData(bytes);
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
    Mix_Chunk* raw = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    ++m_decodeCount;
    if (!raw)
        return {};
    ChunkPtr chunk(raw, Mix_FreeChunk);
    if (content == Content::Midi || content == Content::RiffMidi)
        trimTail(raw, m_frameBytes);
    if (raw->alen == 0)
        return {};

    const std::lock_guard lock(m_cacheMutex);
    m_cache.push_front(CacheEntry{key, chunk, acceptedTypes(content)});
    while (int(m_cache.size()) > std::max(m_options.cacheSize, 0))
        m_cache.pop_back();
    return chunk;
}

// SDL2_mixer back end. The device opens with a short buffer, so a key's sound
// starts within milliseconds; decoded files, and files that failed, are cached
// for repeats.
#include "sound/mixer/MixerAudioBackend.h"

#include "sound/mixer/SoundDecode.h"

#include "core/ProgramText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int BufferFrames = 512; // about 12 ms
constexpr int PollMs = 2;
// Decoded sounds kept beyond the count limit would still be too much memory.
constexpr size_t CacheBytes = size_t(256) << 20;
constexpr int CachedFailures = 64;

using sounddecode::Content;

} // namespace

// Decoded samples in the mixer's format, and the mixer's view of them.
struct MixerAudioBackend::Sound
{
    std::vector<int16_t> pcm;
    Mix_Chunk chunk{};
};

// A resampler from the stream's rate to the mixer's format, holding what is
// queued and not yet mixed.
struct MixerAudioBackend::PcmStream
{
    SDL_AudioStream* resampler = nullptr;
    int rate = 0;
    bool ended = false;
    int64_t framesIn = 0;  // at the stream's rate
    int64_t framesOut = 0; // mixed, at the mixer's rate
    PcmStream() = default;
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;
    ~PcmStream()
    {
        if (resampler)
            SDL_FreeAudioStream(resampler);
    }
};

namespace {

// A ".wav" must hold wave data and a ".mid" MIDI data; an ".mp3" may hold any
// sound the decoders know, as a media player would accept.
bool accepts(SoundType type, Content content)
{
    switch (type) {
    case SoundType::Wave:
        return content == Content::Wave;
    case SoundType::Midi:
        return content == Content::Midi || content == Content::RiffMidi;
    case SoundType::Mp3:
        return content != Content::Other;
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

// Said once for the whole run, not at every reopening of the device.
void soundIsOff(const QString& why)
{
    static std::once_flag once;
    std::call_once(once, [&why] {
        const QString line = ProgramText::tr("%1: sound is off: %2")
                                 .arg(QString::fromLocal8Bit(program_invocation_short_name), why);
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    });
}

bool openDevice()
{
    // A fixed format, the decoders' output: SDL converts for the device if needed.
    return Mix_OpenAudioDevice(sounddecode::Frequency, AUDIO_S16SYS, sounddecode::Channels,
                               BufferFrames, nullptr, 0) == 0;
}

} // namespace

MixerAudioBackend::MixerAudioBackend(const Options& options) : m_options(options)
{
    // A cut-off WAV is a damaged file and plays nothing.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // SDL would otherwise take SIGINT and SIGTERM for itself and the program would not end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    snd_lib_error_set_handler(quietAlsa);
    sounddecode::silenceLibraryMessages();
}

MixerAudioBackend::~MixerAudioBackend()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        for (int ch = 0; ch < MixerChannels; ++ch) {
            ++m_generation[ch];
            m_workers[ch].wake.notify_one();
        }
        m_idleWake.notify_one();
    }
    for (Worker& worker : m_workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
    if (m_idleCloser.joinable())
        m_idleCloser.join();
    if (m_deviceOpen) // no other thread is left
        closeDevice();
    for (ChunkPtr& slot : m_slots)
        slot.reset();
    m_pcm.reset();
    m_cache.clear();
    if (m_audioInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_dummyHintSet)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool MixerAudioBackend::prepare()
{
    std::unique_lock lock(m_mutex);
    return ensureDeviceLocked(lock);
}

void MixerAudioBackend::releaseThreadState()
{
    // SDL keeps each thread's last error message until told to let it go.
    SDL_TLSCleanup();
}

bool MixerAudioBackend::ensureDeviceLocked(std::unique_lock<std::mutex>& lock)
{
    m_deviceWake.wait(lock, [this] { return !m_deviceClosing; });
    m_lastUse = std::chrono::steady_clock::now();
    if (m_deviceOpen)
        return true;
    if (m_deviceFailed || m_quit)
        return false;
    QString off;
    if (!m_audioTried) {
        m_audioTried = true;
        // Normal priority only: a driver chosen with SDL_AUDIODRIVER always wins.
        // Without any sound output the dummy driver still plays in real time, so
        // that synchronous sounds keep their length. Choosing it before SDL's
        // audio starts means it never starts twice.
        m_driverChosen = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;
        if (!m_driverChosen && (m_options.forceDummyDriver || !soundOutputPresent())) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            m_dummyHintSet = true;
            if (!m_options.forceDummyDriver)
                off = ProgramText::tr("no sound card or sound server was found");
        }
        m_audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    m_deviceOpen = m_audioInit && openDevice();
    if (!m_deviceOpen && !m_dummyHintSet && !m_driverChosen) {
        // A device that is there but does not open.
        if (m_audioInit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        m_dummyHintSet = true;
        off = ProgramText::tr("the audio device could not be opened");
        m_audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        m_deviceOpen = m_audioInit && openDevice();
    }
    if (!m_deviceOpen) {
        m_deviceFailed = true;
        off = (m_driverChosen
                   ? ProgramText::tr("the driver named by SDL_AUDIODRIVER opened no device: %1")
                   : ProgramText::tr("no audio device opened: %1"))
                  .arg(QString::fromUtf8(SDL_GetError()));
    }
    if (!off.isEmpty())
        soundIsOff(off);
    if (!m_deviceOpen)
        return false;
    Mix_AllocateChannels(MixerChannels);
    Mix_HookMusic(mixPcm, this);
    if (!m_idleCloser.joinable())
        m_idleCloser = std::thread([this] { runIdleCloser(); });
    m_idleWake.notify_one();
    return true;
}

void MixerAudioBackend::closeDevice()
{
    // The slots keep their sounds: a later play reopens the device.
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
}

bool MixerAudioBackend::busyLocked() const
{
    return Mix_Playing(-1) > 0 || pcmPlaying();
}

void MixerAudioBackend::runIdleCloser()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        if (!m_deviceOpen) {
            m_idleWake.wait(lock);
            continue;
        }
        // An open device wakes its audio thread about 90 times a second even
        // when silent, and SDL's pause does not stop that: close it instead.
        const auto delay = std::chrono::milliseconds(std::max(m_options.idleCloseMs, 1));
        m_idleWake.wait_for(lock, delay);
        if (m_quit || !m_deviceOpen || busyLocked() ||
            std::chrono::steady_clock::now() - m_lastUse < delay)
            continue;
        // Closing waits for the audio thread; the channels' callers need not.
        m_deviceOpen = false;
        m_deviceClosing = true;
        lock.unlock();
        closeDevice();
        lock.lock();
        m_deviceClosing = false;
        m_deviceWake.notify_all();
    }
    releaseThreadState();
}

bool MixerAudioBackend::hasDevice() const
{
    const std::lock_guard lock(m_mutex);
    return m_audioTried && !m_deviceFailed;
}

QString MixerAudioBackend::driverName() const
{
    const std::lock_guard lock(m_mutex);
    const char* name = m_audioInit ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

bool MixerAudioBackend::validChannel(int channel)
{
    return channel >= 0 && channel < MixerChannels;
}

bool MixerAudioBackend::open(int channel, const QString& path, SoundType type)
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
    m_lastUse = std::chrono::steady_clock::now();
    return true;
}

void MixerAudioBackend::openAndPlay(int channel, const QString& path, SoundType type)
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

void MixerAudioBackend::runWorker(int channel)
{
    Worker& worker = m_workers[channel];
    std::unique_lock lock(m_mutex);
    for (;;) {
        worker.wake.wait(lock, [&] { return m_quit || worker.request; });
        if (m_quit) {
            releaseThreadState();
            return;
        }
        const Request request = std::move(*worker.request);
        worker.request.reset();
        lock.unlock();
        const auto superseded = [&] { return m_generation[channel] != request.generation; };
        ChunkPtr chunk = chunkFor(request.path, request.type, superseded);
        lock.lock();
        if (!chunk || superseded() || m_quit || !ensureDeviceLocked(lock))
            continue;
        m_slots[channel] = std::move(chunk);
        Mix_PlayChannel(channel, &m_slots[channel]->chunk, 0);
    }
}

void MixerAudioBackend::closeLocked(int channel)
{
    ++m_generation[channel];
    m_workers[channel].request.reset();
    if (m_deviceOpen)
        Mix_HaltChannel(channel);
    m_slots[channel].reset();
}

void MixerAudioBackend::close(int channel)
{
    if (!validChannel(channel))
        return;
    const std::lock_guard lock(m_mutex);
    closeLocked(channel);
}

void MixerAudioBackend::play(int channel, bool fromStart, bool wait)
{
    if (!validChannel(channel))
        return;
    {
        std::unique_lock lock(m_mutex);
        if (!m_slots[channel] || !ensureDeviceLocked(lock))
            return;
        if (!fromStart && Mix_Playing(channel)) {
            if (Mix_Paused(channel))
                Mix_Resume(channel);
        } else if (Mix_PlayChannel(channel, &m_slots[channel]->chunk, 0) < 0) {
            return;
        }
    }
    if (wait)
        waitUntilDone(channel);
}

void MixerAudioBackend::stop(int channel)
{
    if (!validChannel(channel))
        return;
    const std::lock_guard lock(m_mutex);
    if (m_deviceOpen && Mix_Playing(channel))
        Mix_Pause(channel);
}

bool MixerAudioBackend::isPlaying(int channel) const
{
    if (!validChannel(channel))
        return false;
    const std::lock_guard lock(m_mutex);
    return m_deviceOpen && Mix_Playing(channel) && !Mix_Paused(channel);
}

void MixerAudioBackend::waitUntilDone(int channel) const
{
    // The bound only guards against a stalled device; normally the sound ends first.
    Uint64 lengthMs = 0;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_slots[channel])
            return;
        lengthMs = Uint64(m_slots[channel]->pcm.size() / sounddecode::Channels) * 1000 /
                   sounddecode::Frequency;
    }
    const Uint64 deadline = SDL_GetTicks64() + lengthMs + 2000;
    while (isPlaying(channel) && SDL_GetTicks64() < deadline)
        SDL_Delay(PollMs);
}

MixerAudioBackend::ChunkPtr MixerAudioBackend::chunkFor(const QString& path, SoundType type,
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
                m_cache.splice(m_cache.begin(), m_cache, it);
                // A cached failure answers too, so a bad file is not decoded on every press.
                return (it->acceptedTypes & typeBit(type)) != 0 ? it->chunk : ChunkPtr();
            }
        }
    }
    if (cancelled())
        return {};

    // A read error may pass (a permission put right) and is not remembered.
    QByteArray bytes;
    if (info.size() <= sounddecode::MaxFileBytes) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.read(sounddecode::MaxFileBytes + 1);
    }
    const Content content = sounddecode::sniff(bytes);
    ChunkPtr chunk;
    if (accepts(type, content)) {
        ++m_decodesStarted;
        std::vector<int16_t> pcm = sounddecode::decode(bytes, content, cancelled);
        ++m_decodeCount;
        // An abandoned decode says nothing about the file.
        if (cancelled())
            return {};
        if (!pcm.empty()) {
            chunk = std::make_shared<Sound>();
            chunk->pcm = std::move(pcm);
            chunk->chunk.allocated = 0;
            chunk->chunk.abuf = reinterpret_cast<Uint8*>(chunk->pcm.data());
            chunk->chunk.alen = Uint32(chunk->pcm.size() * sizeof(int16_t));
            chunk->chunk.volume = MIX_MAX_VOLUME;
        }
    }

    const std::lock_guard lock(m_cacheMutex);
    m_cache.push_front(CacheEntry{key, chunk, chunk ? acceptedTypes(content) : 0u});
    // Oldest first out: sounds beyond the count or the bytes, failures beyond theirs.
    size_t bytesKept = 0;
    int soundsKept = 0;
    int failuresKept = 0;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        bool keep = true;
        if (it->chunk) {
            bytesKept += it->chunk->pcm.size() * sizeof(int16_t);
            keep = ++soundsKept <= std::max(m_options.cacheSize, 0) &&
                   (soundsKept == 1 || bytesKept <= CacheBytes);
        } else {
            keep = ++failuresKept <= CachedFailures;
        }
        it = keep ? std::next(it) : m_cache.erase(it);
    }
    return chunk;
}

void MixerAudioBackend::beginPcm(int sampleRate)
{
    {
        std::unique_lock lock(m_mutex);
        if (!ensureDeviceLocked(lock))
            return;
    }
    auto stream = std::make_unique<PcmStream>();
    stream->rate = sampleRate;
    if (sampleRate > 0)
        stream->resampler = SDL_NewAudioStream(AUDIO_S16SYS, 1, sampleRate, AUDIO_S16SYS,
                                               sounddecode::Channels, sounddecode::Frequency);
    if (!stream->resampler)
        stream.reset();
    const std::lock_guard lock(m_pcmMutex);
    m_pcm = std::move(stream);
}

void MixerAudioBackend::appendPcm(const int16_t* samples, size_t count)
{
    const std::lock_guard lock(m_pcmMutex);
    if (!m_pcm || m_pcm->ended || !samples)
        return;
    constexpr size_t Piece = 1 << 16;
    for (size_t done = 0; done < count; done += Piece) {
        const size_t n = std::min(Piece, count - done);
        SDL_AudioStreamPut(m_pcm->resampler, samples + done, int(n * sizeof(int16_t)));
    }
    m_pcm->framesIn += int64_t(count);
}

void MixerAudioBackend::endPcm()
{
    const std::lock_guard lock(m_pcmMutex);
    if (!m_pcm || m_pcm->ended)
        return;
    sounddecode::padForFlush(m_pcm->resampler, AUDIO_S16SYS, 1, m_pcm->rate);
    m_pcm->ended = true;
}

void MixerAudioBackend::stopPcm()
{
    const std::lock_guard lock(m_pcmMutex);
    m_pcm.reset();
}

bool MixerAudioBackend::pcmPlaying() const
{
    const std::lock_guard lock(m_pcmMutex);
    return m_pcm != nullptr;
}

void MixerAudioBackend::mixPcm(void* self, uint8_t* stream, int len)
{
    auto* backend = static_cast<MixerAudioBackend*>(self);
    const std::lock_guard lock(backend->m_pcmMutex);
    PcmStream* pcm = backend->m_pcm.get();
    if (!pcm || len <= 0)
        return;
    // Done one buffer after its last samples were mixed, when they are on
    // their way to the device. One that runs dry before its end waits for more.
    const int64_t total = sounddecode::resampledFrames(pcm->framesIn, pcm->rate);
    if (pcm->ended && pcm->framesOut >= total) {
        backend->m_pcm.reset();
        return;
    }
    int want = len;
    if (pcm->ended) // what follows the last frame is the flush's padding
        want = int(std::min<int64_t>(len, (total - pcm->framesOut) * sounddecode::Channels *
                                              int64_t(sizeof(int16_t))));
    if (backend->m_pcmMixBuffer.size() < size_t(len))
        backend->m_pcmMixBuffer.resize(size_t(len));
    const int got = SDL_AudioStreamGet(pcm->resampler, backend->m_pcmMixBuffer.data(), want);
    if (got <= 0) {
        if (pcm->ended) // nothing more will come
            pcm->framesOut = total;
        return;
    }
    pcm->framesOut += got / (sounddecode::Channels * int(sizeof(int16_t)));
    SDL_MixAudioFormat(stream, backend->m_pcmMixBuffer.data(), AUDIO_S16SYS, Uint32(got),
                       SDL_MIX_MAXVOLUME);
}

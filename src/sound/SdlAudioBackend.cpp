// Loads the mixer module with dlopen on a thread of its own and forwards to
// it. The module stays loaded until the process ends: SDL's threads and exit
// handlers run code inside it.
#include "sound/SdlAudioBackend.h"

#include "sound/ModulePath.h"

#include "core/ProgramText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

#ifndef VANTA_SOUND_MODULE_NAME
#error "VANTA_SOUND_MODULE_NAME names the mixer module's file"
#endif

SdlAudioBackend::SdlAudioBackend() : SdlAudioBackend(Options{}) {}

SdlAudioBackend::SdlAudioBackend(const Options& options) : m_options(options) {}

SdlAudioBackend::~SdlAudioBackend()
{
    // The loader uses this object's members until its last statement, so it must end before any of
    // them is destroyed. Destruction during a load therefore waits for the load.
    if (m_loader.joinable())
        m_loader.join();
    m_backend.reset();
}

QStringList SdlAudioBackend::moduleCandidates()
{
    return ::moduleCandidates(QStringLiteral(VANTA_SOUND_MODULE_NAME));
}

// The caller holds m_mutex. The state leaves Unloaded here and never returns to it, so m_loader is
// assigned at most once. Const, with mutable members, because queries such as hasDevice() may be
// what starts the load.
void SdlAudioBackend::startLocked() const
{
    if (m_state != State::Unloaded)
        return;
    m_state = State::Loading;
    m_loader = std::thread([this] { load(); });
}

void SdlAudioBackend::preload()
{
    const std::lock_guard lock(m_mutex);
    startLocked();
}

// Runs on m_loader. Loading and opening the device happen without m_mutex, so callers can queue
// sounds meanwhile; only the handover at the end takes the lock.
void SdlAudioBackend::load() const
{
    QStringList candidates =
        m_options.modulePath.isEmpty() ? moduleCandidates() : QStringList{m_options.modulePath};
    void* handle = nullptr;
    QByteArray error;
    // The first file that loads wins. A path with no file is skipped without setting error, so an
    // empty error later means that nothing was there to load, and the message lists the paths
    // instead.
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        // RTLD_NOW makes a missing symbol fail here, where the next candidate can still be tried,
        // and not in the middle of a later call.
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            break;
        // The text is copied because a later dl call may overwrite it.
        error = dlerror();
    }
    MixerCreateFn create =
        handle ? reinterpret_cast<MixerCreateFn>(dlsym(handle, MixerCreateSymbol)) : nullptr;
    if (handle && !create)
        error = dlerror();
    std::unique_ptr<MixerBackend> backend;
    if (create)
        backend.reset(create(MixerBackend::Options{m_options.forceDummyDriver, m_options.cacheSize,
                                                   m_options.idleCloseMs}));
    if (!backend) {
        const QString why =
            error.isEmpty()
                ? ProgramText::tr("no module at %1").arg(candidates.join(QStringLiteral(", ")))
                : QString::fromLocal8Bit(error);
        const QString line =
            ProgramText::tr("%1: sound is off: the sound module could not be loaded: %2")
                .arg(QString::fromLocal8Bit(program_invocation_short_name), why);
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    } else {
        // The module says itself why, when no device opens.
        backend->prepare();
    }

    // Held from the handover to the state change: a call made meanwhile waits and then finds Ready
    // or Off, so no request lands in a queue that has already been emptied, and queued sounds
    // reach the mixer before later ones.
    const std::lock_guard lock(m_mutex);
    m_backend = std::move(backend);
    if (m_backend) {
        for (int ch = 0; ch < MixerChannels; ++ch) {
            if (m_pending[ch])
                m_backend->openAndPlay(ch, m_pending[ch]->path, m_pending[ch]->type);
        }
    }
    // Cleared when the load failed too, as nothing will play them.
    for (auto& pending : m_pending)
        pending.reset();
    // The queued calls are replayed in their order, with the samples joined: a begin, appends of
    // 1000 and 500 samples and an end arrive as one append of 1500. Without the end, the stream
    // stays open and the caller's next append goes straight to the mixer.
    if (m_backend && m_pendingPcm.begun) {
        m_backend->beginPcm(m_pendingPcm.sampleRate);
        m_backend->appendPcm(m_pendingPcm.samples.data(), m_pendingPcm.samples.size());
        if (m_pendingPcm.ended)
            m_backend->endPcm();
    }
    m_pendingPcm = PendingPcm{};
    // Last call into the mixer from this thread, which ends after this function.
    if (m_backend)
        m_backend->releaseThreadState();
    // Ready means that the module gave a back end, not that a device opened; hasDevice() tells
    // that.
    m_state = m_backend ? State::Ready : State::Off;
    m_readyWake.notify_all();
}

MixerBackend* SdlAudioBackend::ready() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Ready ? m_backend.get() : nullptr;
}

MixerBackend* SdlAudioBackend::waitReady() const
{
    std::unique_lock lock(m_mutex);
    startLocked();
    // Returns at once when the load is already over. Ready and Off are both final, so the pointer
    // read below does not change until destruction.
    m_readyWake.wait(lock, [this] { return m_state == State::Ready || m_state == State::Off; });
    return m_backend.get();
}

bool SdlAudioBackend::open(int channel, const QString& path, SoundType type)
{
    MixerBackend* backend = waitReady();
    return backend && backend->open(channel, path, type);
}

void SdlAudioBackend::openAndPlay(int channel, const QString& path, SoundType type)
{
    {
        // The lock covers only the choice between dropping, queueing and forwarding. The channel
        // is checked before it indexes m_pending: 0 to 7 pass, 8 is dropped without starting a
        // load.
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Off || channel < 0 || channel >= MixerChannels)
            return;
        if (m_state != State::Ready) {
            startLocked();
            m_pending[channel] = PendingPlay{path, type};
            return;
        }
    }
    // Called without the lock, so a slow mixer call does not hold up other threads. m_backend
    // stays put once the state is Ready.
    m_backend->openAndPlay(channel, path, type);
}

void SdlAudioBackend::close(int channel)
{
    {
        const std::lock_guard lock(m_mutex);
        // Before the mixer is ready, closing a channel cancels its queued play. It never starts a
        // load.
        if (m_state != State::Ready) {
            if (channel >= 0 && channel < MixerChannels)
                m_pending[channel].reset();
            return;
        }
    }
    m_backend->close(channel);
}

void SdlAudioBackend::play(int channel, bool fromStart, bool wait)
{
    // Dropped unless the mixer is ready. open() has already waited for it, so a sound opened that
    // way can be played here.
    if (MixerBackend* backend = ready())
        backend->play(channel, fromStart, wait);
}

void SdlAudioBackend::stop(int channel)
{
    if (MixerBackend* backend = ready())
        backend->stop(channel);
}

bool SdlAudioBackend::isPlaying(int channel) const
{
    MixerBackend* backend = ready();
    return backend && backend->isPlaying(channel);
}

bool SdlAudioBackend::hasDevice() const
{
    MixerBackend* backend = waitReady();
    return backend && backend->hasDevice();
}

QString SdlAudioBackend::driverName() const
{
    MixerBackend* backend = waitReady();
    return backend ? backend->driverName() : QString();
}

int SdlAudioBackend::decodeCount() const
{
    MixerBackend* backend = waitReady();
    return backend ? backend->decodeCount() : 0;
}

int SdlAudioBackend::decodesStarted() const
{
    MixerBackend* backend = waitReady();
    return backend ? backend->decodesStarted() : 0;
}

void SdlAudioBackend::beginPcm(int sampleRate)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Off)
            return;
        if (m_state != State::Ready) {
            startLocked();
            // Replaces any stream still queued, samples included, so only the newest one is handed
            // over.
            m_pendingPcm = PendingPcm{.begun = true, .sampleRate = sampleRate, .samples = {}};
            return;
        }
    }
    m_backend->beginPcm(sampleRate);
}

void SdlAudioBackend::appendPcm(const int16_t* samples, size_t count)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Ready) {
            // Samples count only between a begin and its end. They are copied, so the caller may
            // reuse its buffer. When sound is off begun stays false, and nothing piles up.
            if (m_pendingPcm.begun && !m_pendingPcm.ended && samples)
                m_pendingPcm.samples.insert(m_pendingPcm.samples.end(), samples, samples + count);
            return;
        }
    }
    m_backend->appendPcm(samples, count);
}

void SdlAudioBackend::endPcm()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Ready) {
            // An end without a begin leaves the queue untouched, since begun is false.
            m_pendingPcm.ended = m_pendingPcm.begun;
            return;
        }
    }
    m_backend->endPcm();
}

void SdlAudioBackend::stopPcm()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_state != State::Ready) {
            // Forgets the begin as well, so further samples are ignored until the next beginPcm().
            m_pendingPcm = PendingPcm{};
            return;
        }
    }
    m_backend->stopPcm();
}

bool SdlAudioBackend::pcmPlaying() const
{
    {
        const std::lock_guard lock(m_mutex);
        // A queued stream counts as playing, even one already ended, because it has yet to be
        // heard. When sound is off the queue is empty and the answer is false.
        if (m_state != State::Ready)
            return m_pendingPcm.begun;
    }
    return m_backend->pcmPlaying();
}

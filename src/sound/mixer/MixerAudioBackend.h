// AudioBackend on SDL2_mixer, inside the mixer module: each sound channel is a
// mixer channel, and every file is decoded whole into a chunk, so WAV, MP3 and
// MIDI play on any channel at the same time as the others. Asynchronous plays
// decode on a worker thread of their channel. The device opens when a sound
// needs it and closes again after a few idle seconds, so that an idle program
// has no audio thread waking.
#pragma once

#include "sound/MixerModule.h"

#include <QDateTime>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class MixerAudioBackend final : public MixerBackend
{
public:
    // Channels beyond the four sound channels are left free for other users.
    static constexpr int MixerChannels = 8;

    explicit MixerAudioBackend(const Options& options);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool open(int channel, const QString& path, SoundType type) override;
    void close(int channel) override;
    void play(int channel, bool fromStart, bool wait) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void openAndPlay(int channel, const QString& path, SoundType type) override;
    // The stream is mixed in through the music hook, which no sound uses
    // since every sound is a chunk.
    void beginPcm(int sampleRate) override;
    void appendPcm(const int16_t* samples, size_t count) override;
    void endPcm() override;
    void stopPcm() override;
    bool pcmPlaying() const override;

    bool prepare() override;
    void releaseThreadState() override;
    bool hasDevice() const override;
    QString driverName() const override;
    int decodeCount() const override { return m_decodeCount; }
    int decodesStarted() const override { return m_decodesStarted; }

private:
    struct Sound;
    using ChunkPtr = std::shared_ptr<Sound>;
    using Cancelled = std::function<bool()>;
    struct CacheKey
    {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheEntry
    {
        CacheKey key;
        ChunkPtr chunk;             // null: the file does not play
        unsigned acceptedTypes = 0; // bit per SoundType the content may be opened as
    };
    struct Request
    {
        QString path;
        SoundType type = SoundType::Wave;
        uint64_t generation = 0;
    };
    struct Worker
    {
        std::thread thread;
        std::condition_variable wake;
        std::optional<Request> request;
    };

    static bool validChannel(int channel);
    // Starts the audio on first use and opens the device when it is closed.
    bool ensureDeviceLocked(std::unique_lock<std::mutex>& lock);
    void closeDevice();
    bool busyLocked() const;
    void runIdleCloser();
    // Releases the channel's sound and voids every request made for it so far.
    void closeLocked(int channel);
    ChunkPtr chunkFor(const QString& path, SoundType type, const Cancelled& cancelled);
    void waitUntilDone(int channel) const;
    void runWorker(int channel);
    static void mixPcm(void* self, uint8_t* stream, int len);

    Options m_options;
    std::atomic<int> m_decodeCount{0};
    std::atomic<int> m_decodesStarted{0};

    // Guards the device, the slots, the requests and the workers. Mixer calls
    // are made under it; the audio thread never takes it.
    mutable std::mutex m_mutex;
    bool m_quit = false;
    bool m_audioInit = false;
    bool m_audioTried = false;
    bool m_deviceOpen = false;
    bool m_deviceClosing = false; // by the idle closer, outside the lock
    std::condition_variable m_deviceWake;
    bool m_deviceFailed = false;
    bool m_dummyHintSet = false;
    bool m_driverChosen = false; // by the person, through SDL_AUDIODRIVER
    std::chrono::steady_clock::time_point m_lastUse;
    std::thread m_idleCloser;
    std::condition_variable m_idleWake;
    // A channel keeps its chunk alive even after the cache has let go of it.
    std::array<ChunkPtr, MixerChannels> m_slots;
    std::array<std::atomic<uint64_t>, MixerChannels> m_generation{};
    std::array<Worker, MixerChannels> m_workers;

    // Guards the stream; taken by the audio thread, so no mixer call is made under it.
    mutable std::mutex m_pcmMutex;
    struct PcmStream;
    std::unique_ptr<PcmStream> m_pcm; // null: no stream
    std::vector<uint8_t> m_pcmMixBuffer;

    std::mutex m_cacheMutex;
    std::list<CacheEntry> m_cache; // most recently used first
};

// AudioBackend on SDL2_mixer: each sound channel is a mixer channel, and every
// file is decoded whole into a chunk, so WAV, MP3 and MIDI play on any channel
// at the same time as the others.
#pragma once

#include "sound/AudioBackend.h"

#include <QDateTime>

#include <array>
#include <list>
#include <memory>

struct Mix_Chunk;

class SdlAudioBackend final : public AudioBackend
{
public:
    struct Options
    {
        bool forceDummyDriver = false; // no real device even when one exists
        int cacheSize = 16;            // decoded files kept for the next play
    };

    // Channels beyond the four sound channels are left free for other users.
    static constexpr int MixerChannels = 8;

    SdlAudioBackend();
    explicit SdlAudioBackend(const Options& options);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool open(int channel, const QString& path, SoundType type) override;
    void close(int channel) override;
    void play(int channel, bool fromStart, bool wait) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;

    bool hasDevice() const { return m_deviceOpen; }
    QString driverName() const;
    int decodeCount() const { return m_decodeCount; } // files decoded, not taken from the cache

private:
    using ChunkPtr = std::shared_ptr<Mix_Chunk>;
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
        ChunkPtr chunk;
        unsigned acceptedTypes = 0; // bit per SoundType the content may be opened as
    };

    bool validChannel(int channel) const;
    ChunkPtr chunkFor(const QString& path, SoundType type);
    void waitUntilDone(int channel) const;

    Options m_options;
    bool m_audioInit = false;
    bool m_deviceOpen = false;
    bool m_dummyHintSet = false;
    int m_frequency = 0;
    int m_frameBytes = 0;
    int m_decodeCount = 0;
    // A channel keeps its chunk alive even after the cache has let go of it.
    std::array<ChunkPtr, MixerChannels> m_slots;
    std::list<CacheEntry> m_cache; // most recently used first
};

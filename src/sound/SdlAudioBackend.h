// The program's AudioBackend: SDL2_mixer, loaded as a module on first use so
// that a start that plays nothing loads none of SDL's libraries. The first
// sound asked for loads the module and opens the device on a thread of its
// own: an asynchronous play returns at once and starts when the device is
// ready, a synchronous one (and open()) waits for it. If the module cannot be
// loaded, sound is off, said once on standard error, and every call is silent.
#pragma once

#include "sound/AudioBackend.h"
#include "sound/MixerModule.h"

#include <QStringList>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SdlAudioBackend final : public AudioBackend
{
public:
    struct Options
    {
        bool forceDummyDriver = false; // no real device even when one exists
        int cacheSize = 16;            // decoded files kept for the next play
        int idleCloseMs = 3000;        // the device closes after this long without sound
        // The module's file; empty: found beside the executable or in the
        // installed module folder relative to it.
        QString modulePath;
    };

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
    void openAndPlay(int channel, const QString& path, SoundType type) override;
    // Loads the module and opens the device on the loader thread.
    void preload() override;
    // A stream begun while the module loads is kept and handed over when it is ready.
    void beginPcm(int sampleRate) override;
    void appendPcm(const int16_t* samples, size_t count) override;
    void endPcm() override;
    void stopPcm() override;
    bool pcmPlaying() const override;

    // These load the module and wait for the device when nothing did yet.
    bool hasDevice() const;
    QString driverName() const;
    int decodeCount() const;
    int decodesStarted() const;

    // Where the module is looked for when Options::modulePath is empty.
    static QStringList moduleCandidates();

private:
    enum class State
    {
        Unloaded,
        Loading,
        Ready,
        Off
    };
    struct PendingPlay
    {
        QString path;
        SoundType type = SoundType::Wave;
    };

    struct PendingPcm
    {
        bool begun = false;
        bool ended = false;
        int sampleRate = 0;
        std::vector<int16_t> samples;
    };

    // The back end once it is ready, without waiting; null before.
    MixerBackend* ready() const;
    // Starts loading if nothing did, then waits; null when sound is off.
    MixerBackend* waitReady() const;
    void startLocked() const;
    void load() const;

    Options m_options;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_readyWake;
    mutable State m_state = State::Unloaded;
    mutable std::thread m_loader;
    mutable std::unique_ptr<MixerBackend> m_backend;
    // Asynchronous plays asked for while loading; the newest per channel wins.
    mutable std::array<std::optional<PendingPlay>, MixerChannels> m_pending;
    mutable PendingPcm m_pendingPcm;
};

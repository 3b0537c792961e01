// The seam between the four sound channels and the machine's audio: each
// channel holds at most one opened sound, which is played, stopped and closed;
// beside them runs one stream of speech samples. Implemented on SDL2_mixer by
// SdlAudioBackend (sound/mixer/, loaded as a module) and, for tests, by
// RecordingAudioBackend.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Chosen by the file's ending, never by its content.
enum class SoundType
{
    Wave,
    Mp3,
    Midi
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // false when the file is not a playable sound of that type; the channel then stays closed.
    virtual bool open(int channel, const QString& path, SoundType type) = 0;
    // Stops and releases the channel's sound; a closed channel stays closed.
    virtual void close(int channel) = 0;
    // fromStart restarts the sound, otherwise it resumes where stop() left it.
    // wait blocks until the sound has ended.
    virtual void play(int channel, bool fromStart, bool wait) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;

    // Opens the file on the channel and plays it from its start without waiting:
    // the call may return before the file is decoded, and a file that turns out
    // unplayable leaves the channel closed. Any later call on the same channel
    // supersedes it, so a decode that ends after a newer request never plays.
    virtual void openAndPlay(int channel, const QString& path, SoundType type)
    {
        if (open(channel, path, type)) {
            stop(channel);
            play(channel, true, false);
        }
    }

    // Loads in the background what playing needs, so that the first sound
    // starts at once; returns at once. The default does nothing.
    virtual void preload() {}

    // A stream of mono 16-bit samples, for speech, on a mixer channel of its
    // own: it never cuts a sound channel and no sound channel cuts it. The back
    // end resamples for the device. The defaults play nothing.

    // Starts a new stream at sampleRate samples a second, cutting any stream playing.
    virtual void beginPcm(int /*sampleRate*/) {}
    // Queues samples after those given so far; callable from any thread.
    virtual void appendPcm(const int16_t* /*samples*/, size_t /*count*/) {}
    // No more samples follow: the stream ends once the queued ones have played.
    virtual void endPcm() {}
    // Cuts the stream now and drops what is queued.
    virtual void stopPcm() {}
    // From beginPcm until the stream has played out after endPcm, or was cut.
    virtual bool pcmPlaying() const { return false; }
};

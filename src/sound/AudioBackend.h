// The seam between the four sound channels and the machine's audio: each
// channel holds at most one opened sound, which is played, stopped and closed.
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

    // A stream of synthesised speech beside the channels: it never cuts them
    // and they never cut it.
    // Starts a new stream (mono, 16-bit), cutting any stream playing.
    virtual void beginPcm(int /*sampleRate*/) {}
    // Callable from any thread.
    virtual void appendPcm(const int16_t* /*samples*/, size_t /*count*/) {}
    virtual void endPcm() {}  // no more samples follow
    virtual void stopPcm() {} // cut now
    virtual bool pcmPlaying() const { return false; }
};

// The contract between SdlAudioBackend and the mixer module it loads on first
// use (libvanta_mixer.so, built from sound/mixer/): the module exports one
// factory under MixerCreateSymbol that returns a MixerBackend.
#pragma once

#include "sound/AudioBackend.h"

#include <QString>

class MixerBackend : public AudioBackend
{
public:
    struct Options
    {
        bool forceDummyDriver = false; // no real device even when one exists
        int cacheSize = 16;            // decoded files kept for the next play
        int idleCloseMs = 3000;        // the device closes after this long without sound
    };

    // Starts the audio and opens the device; blocks. False when no device
    // opened at all, and sound is off.
    virtual bool prepare() = 0;
    // Frees what the audio library keeps for the calling thread; the last call
    // of a thread that is about to end.
    virtual void releaseThreadState() = 0;
    virtual bool hasDevice() const = 0;
    virtual QString driverName() const = 0;
    // Decodes finished (played, failed or abandoned), and decodes begun.
    virtual int decodeCount() const = 0;
    virtual int decodesStarted() const = 0;
};

using MixerCreateFn = MixerBackend* (*)(const MixerBackend::Options&);
inline constexpr const char* MixerCreateSymbol = "vanta_mixer_create";

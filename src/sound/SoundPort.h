// What the rest of the program needs of sound: play a file on one of the four
// channels "S1".."S4", and close them all at shutdown. Implemented by
// mdlSndAPI over an AudioBackend; tests record it.
#pragma once

#include <QString>
#include <cstdint>

class SoundPort
{
public:
    virtual ~SoundPort() = default;
    // sync non-zero blocks until the sound has ended, then sleeps pauseMs.
    virtual void PlaySnd(const QString& path, const QString& channel, int16_t sync,
                         int16_t pauseMs) = 0;
    virtual void StopAllSnd() = 0;
};

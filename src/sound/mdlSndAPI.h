// Sound playback on the channels "S1".."S4": every operator action that has a
// sound plays it here, cutting whatever that channel was playing.
#pragma once

#include "sound/AudioBackend.h"
#include "sound/SoundPort.h"

class Clock;

class mdlSndAPI final : public SoundPort
{
public:
    static constexpr int ChannelCount = 4; // "S1".."S4" are back-end channels 0..3

    mdlSndAPI(AudioBackend& backend, Clock& clock);

    void PlaySnd(const QString& path, const QString& channel, int16_t sync,
                 int16_t pauseMs) override;
    void StopAllSnd() override;

private:
    AudioBackend& m_backend;
    Clock& m_clock;
};

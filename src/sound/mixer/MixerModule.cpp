// The mixer module's one entry point, looked up by SdlAudioBackend with dlsym.
#include "sound/MixerModule.h"
#include "sound/mixer/MixerAudioBackend.h"

extern "C" __attribute__((visibility("default"))) MixerBackend*
vanta_mixer_create(const MixerBackend::Options& options)
{
    return new MixerAudioBackend(options);
}

// The speech module's one entry: the program loads this library on the first
// announcement, so that a run that speaks nothing loads neither espeak-ng nor
// MeCab.
#include "sound/SpeechModule.h"
#include "sound/EspeakSpeechEngine.h"

extern "C" __attribute__((visibility("default"))) SpeechEngine*
vanta_create_speech(AudioBackend* audio)
{
    return audio ? EspeakSpeechEngine::create(*audio).release() : nullptr;
}

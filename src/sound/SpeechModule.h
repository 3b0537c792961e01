// The boundary between the program and its speech module (espeak-ng with
// MeCab), which it loads with dlopen on first use.
#pragma once

class AudioBackend;
class SpeechEngine;

// The module's factory: an engine speaking into audio, or nullptr when
// espeak-ng, its Japanese voice or MeCab's dictionary does not load.
using SpeechCreateFn = SpeechEngine* (*)(AudioBackend* audio);
inline constexpr const char* kSpeechCreateSymbol = "vanta_create_speech";

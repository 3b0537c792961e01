// Decoding a sound file's bytes into the mixer's format: WAV through SDL,
// MP3 through mpg123, MIDI rendered by FluidSynth. Every decode is bounded in
// the length of audio it may produce, and so in memory and time.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

struct _SDL_AudioStream;
using SDL_AudioStream = _SDL_AudioStream;

namespace sounddecode {

// The mixer's format: 16-bit signed, interleaved stereo.
constexpr int Frequency = 44100;
constexpr int Channels = 2;
// Sounds are short cues; a file that would play longer than this is refused
// (about 106 MB decoded) instead of filling memory.
constexpr int MaxSeconds = 600;
constexpr int64_t MaxFrames = int64_t(MaxSeconds) * Frequency;
// Larger files are refused before they are read.
constexpr int64_t MaxFileBytes = 256 * 1024 * 1024;

enum class Content
{
    Wave,
    Midi,
    RiffMidi, // a standard MIDI file inside a RIFF "RMID" file
    Mpeg,     // an ID3v2 tag or an MPEG audio frame at the start
    Other
};

Content sniff(const QByteArray& bytes);

// Asked between blocks of work; true abandons the decode.
using Cancelled = std::function<bool()>;

// Empty when the bytes are not a playable sound of that content, hold no
// audio, would exceed MaxFrames, or the decode was cancelled.
std::vector<int16_t> decode(const QByteArray& bytes, Content content, const Cancelled& cancelled);

// Frames at the mixer's rate for frames at fromRate.
int64_t resampledFrames(int64_t frames, int fromRate);
// Ends the input of a resampling stream so that every frame comes out; the
// output then runs on with silence past resampledFrames().
void padForFlush(SDL_AudioStream* stream, uint16_t format, int channels, int rate);

// Quiets the decoders' own messages on standard error; called once before decoding.
void silenceLibraryMessages();

} // namespace sounddecode

// Small sound files built in memory: a sine tone as WAV, one piano note as a
// standard MIDI file, and writing them into a test's folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace soundfiles {

inline void putLe(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline void putBe(QByteArray& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// 16-bit mono PCM, 440 Hz.
inline QByteArray waveTone(int ms, int rate = 22050)
{
    const uint32_t frames = uint32_t(int64_t(rate) * ms / 1000);
    QByteArray out("RIFF");
    putLe(out, 36 + frames * 2, 4);
    out.append("WAVEfmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, uint32_t(rate), 4);
    putLe(out, uint32_t(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.append("data");
    putLe(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double s = 8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        putLe(out, uint32_t(int16_t(std::lround(s))), 2);
    }
    return out;
}

// Overwrites a little-endian field, e.g. a WAV header's size or channel count.
inline QByteArray patchedLe(QByteArray bytes, int offset, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Bytes from a fixed seed, the same on every run.
inline QByteArray noise(int size, uint32_t seed)
{
    QByteArray out;
    uint32_t x = seed;
    for (int i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        out.append(char(x >> 24));
    }
    return out;
}

// Format 0, 480 ticks per quarter at the default 120 beats per minute, so a
// tick is 1/960 s. ms must be below about 16 s (three-byte delta).
inline QByteArray midiNote(int ms)
{
    const uint32_t ticks = uint32_t(ms) * 960 / 1000;
    QByteArray track;
    track.append('\0');
    track.append("\x90\x3C\x64", 3); // note on, middle C
    if (ticks >= 1u << 14)
        track.append(char(0x80 | ((ticks >> 14) & 0x7F)));
    if (ticks >= 1u << 7)
        track.append(char(0x80 | ((ticks >> 7) & 0x7F)));
    track.append(char(ticks & 0x7F));
    track.append("\x80\x3C\x00", 3); // note off
    track.append("\x00\xFF\x2F\x00", 4);

    QByteArray out("MThd");
    putBe(out, 6, 4);
    putBe(out, 0, 2);
    putBe(out, 1, 2);
    putBe(out, 480, 2);
    out.append("MTrk");
    putBe(out, uint32_t(track.size()), 4);
    out.append(track);
    return out;
}

inline void putVarLen(QByteArray& out, uint32_t value)
{
    QByteArray bytes;
    bytes.prepend(char(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    out.append(bytes);
}

// A standard MIDI file of one track from its events, each a delta time in
// ticks and the event's bytes.
inline QByteArray midiFile(const std::vector<std::pair<uint32_t, QByteArray>>& events,
                           int ticksPerQuarter = 480)
{
    QByteArray track;
    for (const auto& [delta, bytes] : events) {
        putVarLen(track, delta);
        track.append(bytes);
    }
    track.append("\x00\xFF\x2F\x00", 4);
    QByteArray out("MThd");
    putBe(out, 6, 4);
    putBe(out, 0, 2);
    putBe(out, 1, 2);
    putBe(out, uint32_t(ticksPerQuarter), 2);
    out.append("MTrk");
    putBe(out, uint32_t(track.size()), 4);
    out.append(track);
    return out;
}

// A tune of short notes, one every half second, lasting about the given
// number of seconds: long enough that decoding it takes a noticeable time.
inline QByteArray midiTune(int seconds)
{
    std::vector<std::pair<uint32_t, QByteArray>> events;
    for (int i = 0; i < seconds * 2; ++i) {
        const char key = char(0x3C + (i % 12));
        events.push_back({i == 0 ? 0u : 240u, QByteArray("\x90", 1) + key + '\x64'});
        events.push_back({240u, QByteArray("\x80", 1) + key + '\x00'});
    }
    return midiFile(events);
}

// MPEG-1 Layer III frames at 128 kbit/s and 44100 Hz whose side information
// and main data are all zero: a valid stream of silence, 1152 frames each.
inline QByteArray mp3Silence(int frames)
{
    QByteArray frame("\xFF\xFB\x90\x00", 4);
    frame.append(QByteArray(417 - 4, '\0'));
    return frame.repeated(frames);
}

// Inputs that once made the back end misbehave: a 43-byte MIDI file whose
// delta times add up to hours of music (29 s and 3.3 GB to fail), and a
// 10-byte ".mp3" whose failed load leaked the reader.
inline QByteArray hoursLongMidi()
{
    return QByteArray::fromHex("4d546864000000060000000100604d54726b0000000c0098d66401d0610000ef"
                               "903c6460803c0000ff2f00");
}
inline QByteArray junkMp3()
{
    return QByteArray::fromHex("aeb623b9b99699664f71");
}

// The same music wrapped as a RIFF "RMID" file.
inline QByteArray riffMidi(const QByteArray& smf)
{
    QByteArray out("RIFF");
    putLe(out, uint32_t(4 + 8 + smf.size() + (smf.size() & 1)), 4);
    out.append("RMIDdata");
    putLe(out, uint32_t(smf.size()), 4);
    out.append(smf);
    if (smf.size() & 1)
        out.append('\0');
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace soundfiles

// The seam of the speech synthesiser behind the announcement tape. Implemented
// by EspeakSpeechEngine (espeak-ng with MeCab readings); tests use a recording
// double.
#pragma once

#include "reading/ReadingDictionary.h"

#include <QString>
#include <algorithm>
#include <memory>

// The voice in espeak-ng's own units and ranges.
struct VoiceSettings
{
    static constexpr int kRateMin = 80, kRateMax = 450;    // words per minute
    static constexpr int kPitchMin = 0, kPitchMax = 100;   // base pitch
    static constexpr int kVolumeMin = 0, kVolumeMax = 200; // per cent
    static constexpr int kRangeMin = 0, kRangeMax = 100;   // pitch range

    int rate = 175;
    int pitch = 50;
    int volume = 100;
    int range = 50;

    bool operator==(const VoiceSettings&) const = default;
    // Every value moved into its range.
    constexpr VoiceSettings clamped() const
    {
        return {std::clamp(rate, kRateMin, kRateMax), std::clamp(pitch, kPitchMin, kPitchMax),
                std::clamp(volume, kVolumeMin, kVolumeMax),
                std::clamp(range, kRangeMin, kRangeMax)};
    }
};

class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking text in the background and returns at once; whatever was
    // being spoken is cut.
    virtual void speak(const QString& text) = 0;
    // Cuts the current speech; nothing when silent.
    virtual void stop() = 0;
    virtual VoiceSettings voice() const = 0;
    // Takes effect from the next speak().
    virtual void setVoice(const VoiceSettings& voice) = 0;
    // Loads in the background what speaking needs (libraries, voice,
    // dictionary), so that the first announcement starts at once; returns at
    // once. Nothing for an engine that is ready from its creation.
    virtual void prepare() {}
    // The user's readings for the route's announcements, from the next
    // speak(); null: none.
    virtual void setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary) = 0;
};

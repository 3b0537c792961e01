// Test double of SpeechEngine: logs "speak TEXT" and "stop" in order and keeps
// the voice and reading dictionary it was given.
#pragma once

#include "sound/SpeechEngine.h"

#include <QStringList>

class RecordingSpeechEngine final : public SpeechEngine
{
public:
    void speak(const QString& text) override
    {
        log << QStringLiteral("speak ") + text;
        spoken << text;
    }
    void stop() override { log << QStringLiteral("stop"); }
    VoiceSettings voice() const override { return current; }
    void setVoice(const VoiceSettings& voice) override
    {
        current = voice;
        log << QStringLiteral("voice %1 %2 %3 %4")
                   .arg(voice.rate)
                   .arg(voice.pitch)
                   .arg(voice.volume)
                   .arg(voice.range);
    }

    void setReadingDictionary(std::shared_ptr<const ReadingDictionary> d) override
    {
        dictionary = std::move(d);
        log << QStringLiteral("dictionary %1").arg(dictionary ? dictionary->size() : 0);
    }

    QStringList log;
    QStringList spoken;
    VoiceSettings current;
    std::shared_ptr<const ReadingDictionary> dictionary;
};

// The program's SpeechEngine: it loads the speech module and creates the
// espeak-ng engine on the first announcement, so that start-up pays neither
// the libraries' loading nor the voice's and dictionary's. Before that it
// keeps the voice settings it is given.
#pragma once

#include "sound/SpeechEngine.h"

#include <QString>
#include <QStringList>
#include <memory>

class AudioBackend;

class ModuleSpeechEngine final : public SpeechEngine
{
public:
    struct Paths
    {
        QStringList modules; // where the module may lie, in order
        QString espeakData;  // espeak-ng's data folder
        QString mecabDictionary;
    };
    // The module beside the executable (build tree) or in its installed folder,
    // Debian's espeak-ng data and MeCab IPA dictionary.
    static Paths defaultPaths();

    // nullptr when the module, espeak-ng's Japanese voice or MeCab's
    // dictionary is missing, which the tape then reports as unavailable.
    static std::unique_ptr<SpeechEngine> create(AudioBackend& audio,
                                                const Paths& paths = defaultPaths());
    ~ModuleSpeechEngine() override;

    void speak(const QString& text) override;
    void stop() override;
    VoiceSettings voice() const override;
    void setVoice(const VoiceSettings& voice) override;
    void setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary) override;

    // True once the first announcement made the engine (or failed to).
    bool loaded() const { return m_tried; }

private:
    ModuleSpeechEngine(AudioBackend& audio, QString module);
    SpeechEngine* engine();

    AudioBackend& m_audio;
    QString m_module;
    bool m_tried = false;
    std::unique_ptr<SpeechEngine> m_engine;
    VoiceSettings m_voice;
    std::shared_ptr<const ReadingDictionary> m_dictionary;
};

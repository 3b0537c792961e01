// The program's SpeechEngine: it loads the speech module and creates the
// espeak-ng engine on a thread of its own when asked to prepare (soon after
// the windows first show), so that start-up pays neither the libraries'
// loading nor the voice's and dictionary's, and the first announcement does
// not either. An announcement before that loads it on the spot; one while it
// loads waits for it. Until then it keeps the voice and readings it is given.
#pragma once

#include "sound/SpeechEngine.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

    void prepare() override;
    void speak(const QString& text) override;
    void stop() override;
    VoiceSettings voice() const override;
    void setVoice(const VoiceSettings& voice) override;
    void setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary) override;

    // True once the engine was made (or failed to be).
    bool loaded() const;

private:
    enum class State
    {
        Idle,
        Loading,
        Done
    };
    ModuleSpeechEngine(AudioBackend& audio, QString module);
    // Waits for the load, begun now if it was not; null when it failed.
    SpeechEngine* engine();
    // The load runs on m_loader, once; m_mutex held.
    void startLoadingLocked();
    void load();

    AudioBackend& m_audio;
    const QString m_module;
    mutable std::mutex m_mutex; // everything below
    std::condition_variable m_loaded;
    State m_state = State::Idle;
    std::unique_ptr<SpeechEngine> m_engine;
    VoiceSettings m_voice;
    std::shared_ptr<const ReadingDictionary> m_dictionary;
    std::thread m_loader;
};

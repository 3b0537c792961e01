// The module stays loaded until the process ends: espeak-ng cannot be
// initialised twice in one process, and its threads run code inside it.
#include "sound/ModuleSpeechEngine.h"

#include "sound/AudioBackend.h"
#include "sound/ModulePath.h"
#include "sound/SpeechModule.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#ifndef VANTA_SPEECH_MODULE_NAME
#error "VANTA_SPEECH_MODULE_NAME names the speech module's file"
#endif

ModuleSpeechEngine::Paths ModuleSpeechEngine::defaultPaths()
{
    return {moduleCandidates(QStringLiteral(VANTA_SPEECH_MODULE_NAME)),
            QStringLiteral(VANTA_ESPEAK_DATA), QStringLiteral("/var/lib/mecab/dic/ipadic-utf8")};
}

std::unique_ptr<SpeechEngine> ModuleSpeechEngine::create(AudioBackend& audio, const Paths& paths)
{
    // What loading needs, checked without loading it: the Japanese voice's
    // dictionary and MeCab's resource file.
    if (!QFileInfo(paths.espeakData + QStringLiteral("/ja_dict")).isFile() ||
        !QFileInfo(paths.mecabDictionary + QStringLiteral("/dicrc")).isFile())
        return nullptr;
    for (const QString& module : paths.modules) {
        if (QFileInfo(module).isFile())
            return std::unique_ptr<SpeechEngine>(new ModuleSpeechEngine(audio, module));
    }
    return nullptr;
}

ModuleSpeechEngine::ModuleSpeechEngine(AudioBackend& audio, QString module)
    : m_audio(audio), m_module(std::move(module))
{
}

ModuleSpeechEngine::~ModuleSpeechEngine()
{
    if (m_loader.joinable())
        m_loader.join();
}

bool ModuleSpeechEngine::loaded() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Done;
}

void ModuleSpeechEngine::startLoadingLocked()
{
    if (m_state != State::Idle)
        return;
    m_state = State::Loading;
    m_loader = std::thread([this] { load(); });
}

void ModuleSpeechEngine::prepare()
{
    // Speech plays through the sound output: it gets ready meanwhile.
    m_audio.preload();
    const std::lock_guard lock(m_mutex);
    startLoadingLocked();
}

void ModuleSpeechEngine::load()
{
    std::unique_ptr<SpeechEngine> made;
    void* handle = dlopen(QFile::encodeName(m_module).constData(), RTLD_NOW | RTLD_LOCAL);
    const auto make =
        handle ? reinterpret_cast<SpeechCreateFn>(dlsym(handle, kSpeechCreateSymbol)) : nullptr;
    if (make)
        made.reset(make(&m_audio));
    const std::lock_guard lock(m_mutex);
    // Announcements are silent when the engine does not load, as every
    // sound failure is.
    if (made) {
        made->setVoice(m_voice);
        made->setReadingDictionary(m_dictionary);
    }
    m_engine = std::move(made);
    m_state = State::Done;
    m_loaded.notify_all();
}

SpeechEngine* ModuleSpeechEngine::engine()
{
    std::unique_lock lock(m_mutex);
    startLoadingLocked();
    m_loaded.wait(lock, [this] { return m_state == State::Done; });
    return m_engine.get();
}

void ModuleSpeechEngine::speak(const QString& text)
{
    if (SpeechEngine* e = engine())
        e->speak(text);
}

void ModuleSpeechEngine::stop()
{
    // Nothing speaks before the engine is made.
    const std::lock_guard lock(m_mutex);
    if (m_engine)
        m_engine->stop();
}

VoiceSettings ModuleSpeechEngine::voice() const
{
    const std::lock_guard lock(m_mutex);
    return m_engine ? m_engine->voice() : m_voice;
}

void ModuleSpeechEngine::setVoice(const VoiceSettings& voice)
{
    const std::lock_guard lock(m_mutex);
    m_voice = voice.clamped();
    if (m_engine)
        m_engine->setVoice(m_voice);
}

void ModuleSpeechEngine::setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary)
{
    const std::lock_guard lock(m_mutex);
    m_dictionary = dictionary;
    if (m_engine)
        m_engine->setReadingDictionary(std::move(dictionary));
}

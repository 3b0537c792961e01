// The module stays loaded until the process ends: espeak-ng cannot be
// initialised twice in one process, and its threads run code inside it.
#include "sound/ModuleSpeechEngine.h"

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

ModuleSpeechEngine::~ModuleSpeechEngine() = default;

SpeechEngine* ModuleSpeechEngine::engine()
{
    if (m_tried)
        return m_engine.get();
    m_tried = true;
    void* handle = dlopen(QFile::encodeName(m_module).constData(), RTLD_NOW | RTLD_LOCAL);
    const auto make =
        handle ? reinterpret_cast<SpeechCreateFn>(dlsym(handle, kSpeechCreateSymbol)) : nullptr;
    if (make)
        m_engine.reset(make(&m_audio));
    // Announcements are silent when the engine does not load, as every
    // sound failure is.
    if (m_engine) {
        m_engine->setVoice(m_voice);
        m_engine->setReadingDictionary(m_dictionary);
    }
    return m_engine.get();
}

void ModuleSpeechEngine::speak(const QString& text)
{
    if (SpeechEngine* e = engine())
        e->speak(text);
}

void ModuleSpeechEngine::stop()
{
    // Nothing speaks before the first announcement.
    if (m_engine)
        m_engine->stop();
}

VoiceSettings ModuleSpeechEngine::voice() const
{
    return m_engine ? m_engine->voice() : m_voice;
}

void ModuleSpeechEngine::setVoice(const VoiceSettings& voice)
{
    m_voice = voice.clamped();
    if (m_engine)
        m_engine->setVoice(voice);
}

void ModuleSpeechEngine::setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary)
{
    m_dictionary = dictionary;
    if (m_engine)
        m_engine->setReadingDictionary(std::move(dictionary));
}

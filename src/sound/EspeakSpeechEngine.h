// SpeechEngine on espeak-ng's library with its Japanese voice. Text is first
// turned into kana by the reading step (with the route's reading dictionary), then synthesised into
// memory on a worker thread and handed to the AudioBackend's speech stream as it comes, so that
// speech starts before the whole entry is synthesised and the program keeps one sound output
// (espeak-ng's own audio output is not used).
//
// espeak-ng keeps one global state per process and cannot be initialised
// again after it was terminated: it is initialised once, on first use, and
// never terminated; engines share it under one lock.
#pragma once

#include "sound/SpeechEngine.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class AudioBackend;
class ReadingStep;

class EspeakSpeechEngine final : public SpeechEngine
{
public:
    struct Options
    {
        QString voiceName = QStringLiteral("ja");
        QString dicDir; // MeCab's dictionary; empty: ReadingStep's default
        // espeak-ng's data folder, taken by the first engine of the process
        // only; empty: the library's own.
        QString dataPath;
    };

    // nullptr when espeak-ng, its voice or MeCab's dictionary does not load.
    static std::unique_ptr<EspeakSpeechEngine> create(AudioBackend& audio, const Options& options);
    static std::unique_ptr<EspeakSpeechEngine> create(AudioBackend& audio)
    {
        return create(audio, Options{});
    }
    ~EspeakSpeechEngine() override;
    EspeakSpeechEngine(const EspeakSpeechEngine&) = delete;
    EspeakSpeechEngine& operator=(const EspeakSpeechEngine&) = delete;

    void speak(const QString& text) override;
    void stop() override;
    VoiceSettings voice() const override;
    void setVoice(const VoiceSettings& voice) override;
    void setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary) override;

    int sampleRate() const { return m_sampleRate; }

    // For tests and benchmarks, on the calling thread, with espeak-ng's lock:
    // the phonemes espeak-ng makes of text in voice (its own notation), and a
    // synthesis of text as given (no MeCab) whose samples go to sink, which
    // returns false to stop. Both empty / false when espeak-ng is unavailable.
    static QString phonemesOf(const QString& text, const QString& voiceName = QStringLiteral("ja"));
    static bool synthesizeNow(const QString& text, const VoiceSettings& voice,
                              const std::function<bool(const int16_t*, size_t)>& sink,
                              const QString& voiceName = QStringLiteral("ja"));

private:
    struct Request
    {
        QString text;
        uint64_t generation;
        std::shared_ptr<const ReadingDictionary> dictionary;
    };

    EspeakSpeechEngine(AudioBackend& audio, std::unique_ptr<ReadingStep> reader, int sampleRate,
                       QString voiceName);
    void run();
    void synthesize(const Request& request, const VoiceSettings& voice);
    bool deliver(uint64_t generation, const int16_t* samples, size_t count);

    AudioBackend& m_audio;
    std::unique_ptr<ReadingStep> m_reader; // the worker's only
    const int m_sampleRate;
    const QString m_voiceName;

    mutable std::mutex m_mutex; // m_pending, m_voice, m_dictionary, m_quit
    std::condition_variable m_wake;
    std::optional<Request> m_pending;
    VoiceSettings m_voice;
    std::shared_ptr<const ReadingDictionary> m_dictionary;
    bool m_quit = false;

    // Every speak() and stop() starts a new generation; samples of an older
    // one are dropped. m_audioMutex orders appendPcm() against stopPcm(), so
    // that nothing of a cut speech reaches the stream after the cut.
    std::mutex m_audioMutex;
    std::atomic<uint64_t> m_generation{0};

    std::thread m_worker;
};

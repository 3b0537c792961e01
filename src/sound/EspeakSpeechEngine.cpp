// espeak-ng behind the SpeechEngine seam. See EspeakSpeechEngine.h.
#include "sound/EspeakSpeechEngine.h"

#include "reading/ReadingStep.h"
#include "sound/AudioBackend.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QFile>

#include <algorithm>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Samples are handed on every 20 ms of speech: the first reach the stream soon.
constexpr int kBufferMs = 20;
// Below this a sample at the start of speech is not heard (of 32767).
constexpr int16_t kLeadingSilence = 64;

// espeak-ng writes some failures to standard error itself (a missing
// dictionary file while a voice loads); they are the engine's "not created",
// not the user's business.
class QuietStderr
{
public:
    // Points descriptor 2 at /dev/null for the object's lifetime, which affects the whole process
    // and not just this thread. Flushing first sends text already buffered to the real standard
    // error.
    QuietStderr()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If either descriptor could not be had, standard error stays as it is, since it could not
        // be both silenced and restored.
        if (m_saved >= 0 && devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0)
            ::close(devNull);
    }
    ~QuietStderr()
    {
        // Flushed while the descriptor still leads to /dev/null; otherwise text buffered meanwhile
        // would appear after the restore.
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// The process's one espeak-ng, and which voice it has loaded.
std::mutex& espeakLock()
{
    static std::mutex lock;
    return lock;
}
QString g_loadedVoice; // under espeakLock()

// The synthesis running on this thread; espeak-ng calls back on the thread
// that called espeak_Synth in synchronous mode.
thread_local const std::function<bool(const int16_t*, size_t)>* t_sink = nullptr;

// espeak-ng reads 0 as go on and 1 as stop, the reverse of the sink's true and false. A call
// without samples, such as the one ending a synthesis, carries on.
int synthCallback(short* wav, int count, espeak_EVENT*)
{
    if (!t_sink)
        return 1;
    if (count <= 0 || !wav)
        return 0;
    return (*t_sink)(wav, static_cast<size_t>(count)) ? 0 : 1;
}

// Call with espeakLock() held. The sample rate, or 0 when espeak-ng has no data.
// dataPath counts on the first call only.
int runtimeSampleRate(const QString& dataPath = QString())
{
    // The static initialiser runs once per process, and its result is kept even when it is 0:
    // after a failed start, later calls return 0 without trying again.
    static const int rate = [&dataPath] {
        QuietStderr quiet;
        const QByteArray path = QFile::encodeName(dataPath);
        espeak_ng_InitializePath(path.isEmpty() ? nullptr : path.constData());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        if (context)
            espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK)
            return 0;
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMs, nullptr) != ENS_OK)
            return 0;
        espeak_SetSynthCallback(synthCallback);
        return espeak_ng_GetSampleRate();
    }();
    return rate;
}

// Each call converts one clause and moves the pointer past it, setting it to null at the end of
// the text. The clauses are joined with single spaces.
QString phonemesLocked(const QByteArray& utf8)
{
    QString out;
    const void* at = utf8.constData();
    while (at) {
        const char* phonemes = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
        if (!phonemes)
            break;
        if (!out.isEmpty())
            out += u' ';
        out += QString::fromUtf8(phonemes);
    }
    return out;
}

// Call with espeakLock() held. A voice whose dictionary is missing loads
// without complaint but reads nothing: it must turn kana into phonemes.
bool useVoiceLocked(const QString& name)
{
    if (runtimeSampleRate() <= 0)
        return false;
    if (g_loadedVoice == name)
        return true;
    // Forgotten before the attempt, so that a failed load is not taken for the loaded voice and
    // the next call tries again.
    g_loadedVoice.clear();
    QuietStderr quiet;
    if (espeak_ng_SetVoiceByName(name.toUtf8().constData()) != ENS_OK)
        return false;
    if (phonemesLocked(QStringLiteral("テスト").toUtf8()).trimmed().isEmpty())
        return false;
    g_loadedVoice = name;
    return true;
}

void applyVoiceLocked(const VoiceSettings& v)
{
    espeak_SetParameter(espeakRATE, v.rate, 0);
    espeak_SetParameter(espeakPITCH, v.pitch, 0);
    espeak_SetParameter(espeakVOLUME, v.volume, 0);
    espeak_SetParameter(espeakRANGE, v.range, 0);
}

void synthLocked(const QByteArray& utf8, const std::function<bool(const int16_t*, size_t)>& sink)
{
    t_sink = &sink;
    // The size counts the terminating zero, hence the + 1. In synchronous mode the call returns
    // only after the callbacks are done, so the sink needs to live no longer than this function.
    espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8, nullptr, nullptr);
    t_sink = nullptr;
}

} // namespace

std::unique_ptr<EspeakSpeechEngine> EspeakSpeechEngine::create(AudioBackend& audio,
                                                               const Options& options)
{
    int rate = 0;
    {
        std::lock_guard lock(espeakLock());
        rate = runtimeSampleRate(options.dataPath);
        if (rate <= 0 || !useVoiceLocked(options.voiceName))
            return nullptr;
    }
    std::unique_ptr<ReadingStep> reader = ReadingStep::open(options.dicDir);
    if (!reader)
        return nullptr;
    return std::unique_ptr<EspeakSpeechEngine>(
        new EspeakSpeechEngine(audio, std::move(reader), rate, options.voiceName));
}

EspeakSpeechEngine::EspeakSpeechEngine(AudioBackend& audio, std::unique_ptr<ReadingStep> reader,
                                       int sampleRate, QString voiceName)
    : m_audio(audio), m_reader(std::move(reader)), m_sampleRate(sampleRate),
      m_voiceName(std::move(voiceName))
{
    // Started in the body, once every member run() uses has been constructed.
    m_worker = std::thread([this] { run(); });
}

// Raising the generation makes a running synthesis stop at its next block of samples, so the join
// does not wait for the rest of the text. The members the worker uses stay alive until it has
// ended.
EspeakSpeechEngine::~EspeakSpeechEngine()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_pending.reset();
    }
    {
        std::lock_guard audioLock(m_audioMutex);
        ++m_generation;
        m_audio.stopPcm();
    }
    m_wake.notify_one();
    m_worker.join();
}

// Cuts the current speech first, then leaves the new request in the single pending slot. If the
// worker is busy with generation 1 while 2 and then 3 arrive, 3 overwrites 2, which is never
// spoken.
void EspeakSpeechEngine::speak(const QString& text)
{
    uint64_t generation = 0;
    {
        std::lock_guard audioLock(m_audioMutex);
        generation = ++m_generation;
        m_audio.stopPcm();
    }
    {
        std::lock_guard lock(m_mutex);
        // The dictionary is fixed at this moment, while the voice settings are read only when the
        // worker takes the request.
        m_pending = Request{text, generation, m_dictionary};
    }
    m_wake.notify_one();
}

void EspeakSpeechEngine::stop()
{
    {
        std::lock_guard audioLock(m_audioMutex);
        ++m_generation;
        m_audio.stopPcm();
    }
    std::lock_guard lock(m_mutex);
    m_pending.reset();
}

VoiceSettings EspeakSpeechEngine::voice() const
{
    std::lock_guard lock(m_mutex);
    return m_voice;
}

void EspeakSpeechEngine::setVoice(const VoiceSettings& voice)
{
    std::lock_guard lock(m_mutex);
    // Clamped on the way in, so the worker gets values in range. A speech already being
    // synthesised keeps the settings it started with.
    m_voice = voice.clamped();
}

void EspeakSpeechEngine::setReadingDictionary(std::shared_ptr<const ReadingDictionary> dictionary)
{
    std::lock_guard lock(m_mutex);
    m_dictionary = std::move(dictionary);
}

void EspeakSpeechEngine::run()
{
    for (;;) {
        Request request;
        VoiceSettings voice;
        {
            std::unique_lock lock(m_mutex);
            // The condition also covers a notification sent before the worker was waiting, and
            // spurious wake-ups.
            m_wake.wait(lock, [this] { return m_quit || m_pending.has_value(); });
            if (m_quit)
                return;
            request = std::move(*m_pending);
            m_pending.reset();
            voice = m_voice;
        }
        // A stop() or newer speak() may have come since the request was taken out.
        if (request.generation == m_generation.load())
            synthesize(request, voice);
    }
}

bool EspeakSpeechEngine::deliver(uint64_t generation, const int16_t* samples, size_t count)
{
    // The check and the append share one lock: a cut falls either before both, and the samples are
    // dropped, or after both, and stopPcm() clears them.
    std::lock_guard audioLock(m_audioMutex);
    if (generation != m_generation.load())
        return false;
    m_audio.appendPcm(samples, count);
    return true;
}

void EspeakSpeechEngine::synthesize(const Request& request, const VoiceSettings& voice)
{
    static const ReadingDictionary none;
    // Done before taking espeak-ng's lock, which the kana conversion does not need.
    const QByteArray utf8 =
        m_reader->kana(request.text, request.dictionary ? *request.dictionary : none).toUtf8();
    const uint64_t generation = request.generation;
    std::lock_guard lock(espeakLock());
    // Another engine or phonemesOf() may have loaded a different voice since the last request.
    if (!useVoiceLocked(m_voiceName))
        return;
    // The parameters belong to the shared library, not to this engine, so they are set again for
    // each synthesis.
    applyVoiceLocked(voice);
    {
        // Taken inside espeak-ng's lock, and nowhere the other way round; keep that order to avoid
        // a deadlock. speak() and stop() do not touch espeak-ng's lock, so they need not wait for
        // a synthesis to finish.
        std::lock_guard audioLock(m_audioMutex);
        if (generation != m_generation.load())
            return;
        m_audio.beginPcm(m_sampleRate);
    }
    // espeak-ng starts every text with some 40 ms of near-silence: the
    // listener waits for the first sound, so it is not handed on.
    bool leading = true;
    const std::function<bool(const int16_t*, size_t)> sink =
        [this, generation, &leading](const int16_t* samples, size_t count) {
            if (leading) {
                // Finds the first audible sample. For 0, 10, -70, 500 that is -70: count falls
                // from 4 to 2 and delivery starts there. Later blocks pass whole, so pauses within
                // the speech are kept.
                const int16_t* first = std::find_if(samples, samples + count, [](int16_t s) {
                    return s > kLeadingSilence || s < -kLeadingSilence;
                });
                // A wholly quiet block is dropped, but the generation is still checked so that a
                // cut ends the synthesis here too.
                if (first == samples + count)
                    return generation == m_generation.load();
                leading = false;
                count -= size_t(first - samples);
                samples = first;
            }
            return deliver(generation, samples, count);
        };
    synthLocked(utf8, sink);
    std::lock_guard audioLock(m_audioMutex);
    // After a cut the stream may already belong to a newer speech, which this must not end.
    if (generation == m_generation.load())
        m_audio.endPcm();
}

QString EspeakSpeechEngine::phonemesOf(const QString& text, const QString& voiceName)
{
    std::lock_guard lock(espeakLock());
    if (!useVoiceLocked(voiceName))
        return QString();
    return phonemesLocked(text.toUtf8());
}

bool EspeakSpeechEngine::synthesizeNow(const QString& text, const VoiceSettings& voice,
                                       const std::function<bool(const int16_t*, size_t)>& sink,
                                       const QString& voiceName)
{
    std::lock_guard lock(espeakLock());
    if (!useVoiceLocked(voiceName))
        return false;
    // Clamped here because the settings come straight from the caller and not through setVoice().
    applyVoiceLocked(voice.clamped());
    synthLocked(text.toUtf8(), sink);
    return true;
}

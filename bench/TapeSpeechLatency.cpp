// Speech latency of the announcement tape: time from the press of "送り" to
// the first audible sample of speech handed to the audio back end, for a
// 20-character entry through the real engine (MeCab, espeak-ng, worker
// thread). Baseline in the same process: espeak-ng synthesising the entry's
// reading directly on the calling thread, the floor the engine stands on.
// Goal: under 150 ms.
#include "settings/OptionModel.h"
#include "sound/AudioBackend.h"
#include "sound/EspeakSpeechEngine.h"
#include "reading/ReadingStep.h"
#include "sound/SoundPort.h"
#include "sound/mdlQ_Tape.h"
#include "text/Sjis.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "TapeDoubles.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

const QString kEntry = QStringLiteral("次は、市民文化センター前です。ご注意を。");
constexpr int kPresses = 30;
// Samples from -100 to 100 count as silence, so the quiet lead-in of a synthesised utterance does
// not end a measurement; 101 or -101 does.
constexpr int16_t kAudible = 100;

// One loud sample anywhere in the buffer is enough, and an empty buffer is silent.
bool audible(const int16_t* samples, size_t count)
{
    return std::any_of(samples, samples + count,
                       [](int16_t s) { return s > kAudible || s < -kAudible; });
}

// Notes when the first audible sample arrives after arm().
class FirstSoundBackend final : public AudioBackend
{
public:
    // The calls for opened sounds do nothing here; only the PCM stream is measured.
    bool open(int, const QString&, SoundType) override { return false; }
    void close(int) override {}
    void play(int, bool, bool) override {}
    void stop(int) override {}
    bool isPlaying(int) const override { return false; }
    void appendPcm(const int16_t* samples, size_t count) override
    {
        // The clock's epoch stands for "nothing heard yet", so the first audible buffer after
        // arm() sets the time and later ones leave it alone. The time is that of the buffer's
        // arrival, wherever in it the loud sample lies.
        if (m_armed.load() && m_first.load() == Steady::time_point{} && audible(samples, count))
            m_first.store(Steady::now());
    }

    void arm()
    {
        // m_armed is not cleared again, so from the second press on it is this reset that opens a
        // new measurement.
        m_first.store(Steady::time_point{});
        m_armed.store(true);
    }
    Steady::time_point first() const { return m_first.load(); }

private:
    // Both are atomic because main() polls first() while the engine's worker thread may be
    // delivering samples.
    std::atomic<bool> m_armed{false};
    std::atomic<Steady::time_point> m_first{Steady::time_point{}};
};

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy, so the caller's order stays. The list must not be empty; with an even count the
// upper middle value is taken, for 30 values v[15], the 16th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Needs at least one value, as front() and back() are read; the median is picked as in median().
void report(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-44s n=%2zu  min %7.2f  median %7.2f  max %7.2f ms\n", what, v.size(), v.front(),
                v[v.size() / 2], v.back());
}

} // namespace

int main()
{
    std::printf("entry: %s (%lld characters)\n", qPrintable(kEntry),
                static_cast<long long>(kEntry.size()));

    QTemporaryDir dir;
    QByteArray file;
    // One row for each press, all with the same text, so the entry's length does not vary between
    // measurements.
    for (int i = 0; i < kPresses; ++i)
        file += sjis::fromUnicode(kEntry) + ",0,0\r\n";
    QFile out(dir.filePath(QStringLiteral("20tp.csv")));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        std::printf("cannot write the tape file\n");
        return 1;
    }
    // Closing flushes QFile's buffer, so the whole file is on disk before LoadTapeData() is given
    // its folder.
    out.close();

    FakeClock clock;
    OptionModel options(clock);
    SilentSound sound;
    FakeCompanion companion;
    NoPanel panel;
    NoStepping stepping;
    FirstSoundBackend audio;

    const Steady::time_point creating = Steady::now();
    // The factory holds a reference to audio, which is declared earlier and so is destroyed after
    // the tape.
    mdlQ_Tape tape(
        {options, sound, companion, panel, stepping},
        [&audio]() -> std::unique_ptr<SpeechEngine> { return EspeakSpeechEngine::create(audio); },
        QString());
    tape.InitTape();
    const double createMs = ms(Steady::now() - creating);
    if (!tape.TapeAvailable()) {
        std::printf("the speech engine could not be created\n");
        return 1;
    }
    std::printf("engine created in %.1f ms (espeak-ng and the MeCab dictionary)\n", createMs);
    // The cast relies on the factory above making an EspeakSpeechEngine. The rate is read now
    // because the engine is released before the sample total is turned into seconds.
    const int rate = static_cast<EspeakSpeechEngine*>(tape.engine())->sampleRate();
    tape.LoadTapeData(dir.path() + u'/', QStringLiteral("20"));

    std::vector<double> press;
    for (int i = 0; i < kPresses; ++i) {
        tape.TapeStop();
        // The pause runs from 30 to 36 ms and starts over every seven presses, giving sound from
        // the previous press time to end before arm().
        std::this_thread::sleep_for(30ms + std::chrono::milliseconds(i % 7));
        audio.arm();
        // Taken before the click, so the handler's own time on this thread counts as latency.
        const Steady::time_point start = Steady::now();
        tape.cmdTapeNext_Click();
        const Steady::time_point deadline = start + 2s;
        // Polling every 100 us does not blur the result, as the backend takes the time itself. A
        // press with no sound in 2 s is dropped, so the reported n can be below 30.
        while (audio.first() == Steady::time_point{} && Steady::now() < deadline)
            std::this_thread::sleep_for(100us);
        if (audio.first() != Steady::time_point{})
            press.push_back(ms(audio.first() - start));
    }
    tape.ReleaseSpeechEngine();

    const auto reader = ReadingStep::open();
    // Made once, outside the timed loop, so the baseline holds synthesis alone; without a reader
    // it stays empty.
    const QString reading = reader ? reader->kana(kEntry) : QString();
    std::vector<double> direct;
    for (int i = 0; i < kPresses; ++i) {
        Steady::time_point first{};
        const Steady::time_point start = Steady::now();
        // The callback answers true to go on and false once the first audible chunk has been
        // timed.
        EspeakSpeechEngine::synthesizeNow(reading, VoiceSettings(),
                                          [&](const int16_t* s, size_t n) {
                                              if (!audible(s, n))
                                                  return true;
                                              first = Steady::now();
                                              return false;
                                          });
        if (first != Steady::time_point{})
            direct.push_back(ms(first - start));
    }

    // The whole entry, for scale: how much audio it is and how long it takes.
    size_t total = 0;
    const Steady::time_point whole = Steady::now();
    EspeakSpeechEngine::synthesizeNow(reading, VoiceSettings(), [&](const int16_t*, size_t n) {
        total += n;
        return true;
    });
    const double wholeMs = ms(Steady::now() - whole);

    // Guards report() and median(), which cannot take an empty list.
    if (press.empty() || direct.empty()) {
        std::printf("no speech audio arrived\n");
        return 1;
    }
    std::printf("reading: %s\n", qPrintable(reading));
    std::printf("whole entry: %zu samples (%.2f s of speech) synthesised in %.1f ms\n", total,
                double(total) / rate, wholeMs);
    report("press of 送り to first speech audio", press);
    report("baseline: espeak-ng alone on the reading", direct);
    std::printf("ratio press / baseline (medians): %.2f\n", median(press) / median(direct));
    // The median is judged, not the slowest press, and exactly 150.0 is not met. The exit code is
    // 0 either way.
    std::printf("goal: under 150 ms -> %s\n", median(press) < 150.0 ? "met" : "NOT met");
    return 0;
}

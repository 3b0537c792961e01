// Press of 送り to the first audible sample at the sound output, through the
// program's own path: the tape, the speech module (espeak-ng, MeCab) loaded as
// the program loads it, and the SDL mixer module. SDL's disk driver writes
// what it plays into a FIFO read here, so the time a sample is output is the
// time its buffer left SDL plus its place in the buffer.
//
// Each run is a fresh process: its first press, then later presses one to
// two seconds apart and one after the device has closed for idleness. Runs
// alternate between speech loaded on the first press (as before) and speech
// prepared in the background while the program starts (as now), so that both
// see the same machine.
//   speech_output_bench [RUNS]
#include "settings/OptionModel.h"
#include "sound/ModuleSpeechEngine.h"
#include "sound/SdlAudioBackend.h"
#include "sound/SoundPort.h"
#include "sound/mdlQ_Tape.h"
#include "text/Sjis.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "TapeDoubles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

const QString kEntry = QStringLiteral("次は、市民文化センター前です。ご注意を。");
constexpr int kLaterPresses = 8;
constexpr int16_t kAudible = 300; // well above espeak-ng's leading near-silence
constexpr int kRate = 44100;      // the mixer's output, stereo
constexpr int kChannels = 2;

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Reads the FIFO SDL's disk driver writes to; notes when the first audible
// sample after arm() was output.
class OutputWatch
{
public:
    explicit OutputWatch(QByteArray fifo) : m_fifo(std::move(fifo))
    {
        m_thread = std::thread([this] { run(); });
    }
    ~OutputWatch()
    {
        m_quit = true;
        // Opening the write end wakes a reader blocked in open().
        const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        m_thread.join();
    }
    void arm()
    {
        m_first.store(Steady::time_point{});
        m_armed.store(true);
    }
    Steady::time_point first() const { return m_first.load(); }

private:
    void run()
    {
        std::vector<int16_t> buffer(8192);
        while (!m_quit) {
            const int fd = ::open(m_fifo.constData(), O_RDONLY);
            if (fd < 0)
                return;
            for (;;) {
                const ssize_t n = ::read(fd, buffer.data(), buffer.size() * sizeof(int16_t));
                if (n <= 0)
                    break; // the device closed; it opens the FIFO again later
                const Steady::time_point at = Steady::now();
                if (!m_armed.load() || m_first.load() != Steady::time_point{})
                    continue;
                const size_t count = size_t(n) / sizeof(int16_t);
                for (size_t i = 0; i < count; ++i) {
                    if (buffer[i] > kAudible || buffer[i] < -kAudible) {
                        const auto offset =
                            std::chrono::duration<double>(double(i / kChannels) / kRate);
                        m_first.store(at + std::chrono::duration_cast<Steady::duration>(offset));
                        break;
                    }
                }
            }
            ::close(fd);
        }
    }

    QByteArray m_fifo;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_armed{false};
    std::atomic<Steady::time_point> m_first{Steady::time_point{}};
    std::thread m_thread;
};

// One press: the time to the first audible output sample, or -1.
double press(mdlQ_Tape& tape, OutputWatch& watch)
{
    tape.TapeStop();
    watch.arm();
    const Steady::time_point start = Steady::now();
    tape.cmdTapeNext_Click();
    while (watch.first() == Steady::time_point{} && Steady::now() - start < 3s)
        std::this_thread::sleep_for(200us);
    return watch.first() == Steady::time_point{} ? -1.0 : ms(watch.first() - start);
}

// One run in this process; prints "first LATER... idle" in milliseconds.
int child(bool prepare)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("out.pcm")));
    if (::mkfifo(fifo.constData(), 0600) != 0)
        return 1;
    // SDL's own variables choose the driver; the program's hints give way to them.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fifo.constData(), 1);
    OutputWatch watch(fifo);

    QByteArray tapeBytes;
    for (int i = 0; i < kLaterPresses + 2; ++i)
        tapeBytes += sjis::fromUnicode(kEntry) + ",0,0\r\n";
    QFile tapeFile(dir.filePath(QStringLiteral("20tp.csv")));
    if (!tapeFile.open(QIODevice::WriteOnly) || tapeFile.write(tapeBytes) != tapeBytes.size())
        return 1;
    tapeFile.close();

    FakeClock clock;
    OptionModel options(clock);
    SilentSound sound;
    FakeCompanion companion;
    NoPanel panel;
    NoStepping stepping;
    SdlAudioBackend::Options audioOptions;
    audioOptions.modulePath = QStringLiteral(VANTA_MIXER_MODULE);
    SdlAudioBackend audio(audioOptions);
    ModuleSpeechEngine::Paths paths = ModuleSpeechEngine::defaultPaths();
    paths.modules = QStringList{QStringLiteral(VANTA_SPEECH_MODULE)};
    mdlQ_Tape tape(
        {options, sound, companion, panel, stepping},
        [&] { return ModuleSpeechEngine::create(audio, paths); }, QString());
    tape.InitTape();
    if (!tape.TapeAvailable())
        return 1;
    if (prepare)
        tape.prepareSpeech(); // as the program does after its first paint
    tape.LoadTapeData(dir.path() + u'/', QStringLiteral("20"));
    // The operator's first press comes a while after the windows appear.
    std::this_thread::sleep_for(1500ms);

    std::printf("%.2f", press(tape, watch));
    for (int i = 0; i < kLaterPresses; ++i) {
        std::this_thread::sleep_for(1000ms + std::chrono::milliseconds(97 * i % 500));
        std::printf(" %.2f", press(tape, watch));
    }
    // After the output device has closed for idleness.
    std::this_thread::sleep_for(4500ms);
    std::printf(" %.2f\n", press(tape, watch));
    tape.ReleaseSpeechEngine();
    return 0;
}

struct Figures
{
    std::vector<double> first, later, idle;
};

void report(const char* what, std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty()) {
        std::printf("%-52s no audible output\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-52s n=%2zu  min %6.1f  median %6.1f  max %6.1f ms\n", what, v.size(), v.front(),
                v[v.size() / 2], v.back());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--child")
        return child(args[2] == u"prepared");
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;

    Figures before, now;
    for (int r = 0; r < 2 * runs; ++r) {
        const bool prepared = r % 2 == 1;
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"),
                 prepared ? QStringLiteral("prepared") : QStringLiteral("on-press")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "a run failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        const QStringList v = QString::fromUtf8(p.readAllStandardOutput()).split(u' ');
        Figures& f = prepared ? now : before;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const double x = v[i].toDouble();
            (i == 0 ? f.first : i + 1 == v.size() ? f.idle : f.later).push_back(x);
        }
    }
    std::printf("press of 送り to the first audible sample at the output (SDL disk driver)\n");
    report("loaded on the first press: first press", before.first);
    report("loaded on the first press: later presses", before.later);
    report("loaded on the first press: after the device idled", before.idle);
    report("prepared at start: first press", now.first);
    report("prepared at start: later presses", now.later);
    report("prepared at start: after the device idled", now.idle);
    std::printf("first press, prepared / loaded on press (medians): %.2f\n",
                median(now.first) / std::max(median(before.first), 1e-9));
    const double worst = std::max({median(now.first), median(now.later), median(now.idle)});
    std::printf("goal: at most 60 ms each (medians, prepared) -> %s\n",
                worst <= 60.0 ? "met" : "NOT met");
    return 0;
}

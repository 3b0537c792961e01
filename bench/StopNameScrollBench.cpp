// Scroll benchmark: a long stop name scrolls for 10 seconds on an Xvfb server
// of its own (or offscreen when Xvfb is missing); prints the processor time
// per second of scrolling, for this process and for the X server, and the
// frame rate the strip was painted at. Halfway the thread is blocked for
// 500 ms, as a synchronous sound blocks it: the largest movement between two
// painted frames, against the typical one, shows whether the strip jumped.
#include "X11Harness.h"
#include "widgets/ChimeiCtl_B.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStallMs = 500;

double processSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time of our Xvfb child, from /proc; -1 when there is none.
double xServerSeconds()
{
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 || !stat.mid(0, close).contains("(Xvfb"))
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        // After the name: state, ppid, ... utime is field 14 and stime 15 of the whole line.
        if (fields.size() > 12 && fields[1] == self.toLatin1())
            return (fields[11].toDouble() + fields[12].toDouble()) /
                   static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

// Counts the window's paints and keeps the strip's top and the time of each.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(const ChimeiCtl_B& strip) : m_strip(strip) { m_clock.start(); }
    struct Frame
    {
        double top;
        double ms;
    };
    int paints = 0;
    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            frames.push_back(
                {m_strip.stripTop(), static_cast<double>(m_clock.nsecsElapsed()) / 1e6});
        }
        return false;
    }

private:
    const ChimeiCtl_B& m_strip;
    QElapsedTimer m_clock;
};

// Upward travel between consecutive painted frames and the time between
// them; a restart (the strip put back below the window) is not travel.
struct Step
{
    double px;
    double ms;
};

std::vector<Step> frameSteps(const std::vector<PaintCounter::Frame>& frames)
{
    std::vector<Step> steps;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].top < frames[i - 1].top)
            steps.push_back({frames[i - 1].top - frames[i].top, frames[i].ms - frames[i - 1].ms});
    return steps;
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<XvfbServer> xvfb;
    const char* where = "the current display";
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        xvfb = std::make_unique<XvfbServer>(QSize(640, 480));
        if (xvfb->ok()) {
            qputenv("DISPLAY", xvfb->display().toLatin1());
            qputenv("QT_QPA_PLATFORM", "xcb");
            where = "Xvfb";
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            where = "offscreen";
        }
    }
    QApplication app(argc, argv);

    ChimeiCtl_B strip;
    strip.setScrollStartWait(0); // every second spent rising, the busiest case
    // The speed may be given as the first argument (5 unless).
    if (argc > 1)
        strip.setSpeed(static_cast<int16_t>(std::max(1, std::atoi(argv[1]))));
    strip.show();
    PaintCounter counter(strip);
    strip.findChild<QWidget*>(QStringLiteral("Picture2"))->installEventFilter(&counter);

    constexpr int kSeconds = 10;
    QElapsedTimer wall;
    double cpuStart = 0;
    double xStart = 0;
    QTimer::singleShot(500, &strip, [&] {
        strip.SetChimei(QStringLiteral(u"市立総合病院前・中央バスターミナル"));
        counter.paints = 0;
        counter.frames.clear();
        cpuStart = processSeconds();
        xStart = xServerSeconds();
        wall.start();
        QTimer::singleShot(kSeconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
        QTimer::singleShot(kSeconds * 500, Qt::PreciseTimer, &strip, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs));
        });
    });
    app.exec();

    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = processSeconds() - cpuStart;
    std::printf("platform: %s, Speed %d, %.2f s of scrolling\n", where, strip.Speed(), seconds);
    std::printf("processor time, this process: %.2f %% of one core\n", 100.0 * cpu / seconds);
    if (xvfb) {
        const double x = xServerSeconds();
        if (x >= 0)
            std::printf("processor time, X server:     %.2f %% of one core\n",
                        100.0 * (x - xStart) / seconds);
    }
    std::printf("frames painted: %.1f per second\n", counter.paints / seconds);

    const std::vector<Step> steps = frameSteps(counter.frames);
    if (steps.empty()) {
        std::printf("the strip did not move\n");
        return 1;
    }
    const auto byPx = [](const Step& x, const Step& y) { return x.px < y.px; };
    const Step largest = *std::max_element(steps.begin(), steps.end(), byPx);
    const Step across = *std::max_element(steps.begin(), steps.end(),
                                          [](const Step& x, const Step& y) { return x.ms < y.ms; });
    std::vector<Step> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end(), byPx);
    const Step typical = sorted[sorted.size() / 2];
    // Speed/200 pixels per pass at 4,000 passes a second.
    const double pxPerMs = strip.Speed() / 200.0 * ScrollState::kPassesPerSecond / 1000.0;
    std::printf("movement between two painted frames (one 16 ms frame's travel is %.2f px):\n",
                pxPerMs * 16);
    std::printf("  typical  %6.2f px\n", typical.px);
    std::printf("  largest  %6.2f px = %.2f x typical, over %.1f ms\n", largest.px,
                largest.px / typical.px, largest.ms);
    std::printf("  across the %d ms block: %.2f px = %.2f x typical, over %.1f ms\n", kStallMs,
                across.px, across.px / typical.px, across.ms);
    return 0;
}

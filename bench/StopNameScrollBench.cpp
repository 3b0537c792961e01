// Scroll benchmark: a long stop name scrolling at speed 5, against a bare
// 36 x 192 widget repainting at 60 frames a second, on an Xvfb server of the
// benchmark's own and on the offscreen platform. The two run in turn, each in
// a fresh process, ROUNDS times (5 unless given as the first argument) for
// SECONDS each (3 unless given as the second), so that a busy machine slows
// both alike; printed are the medians with their 10th-90th percentile spread
// of the processor time of the program and of the X server, the frames and
// the wake-ups per second, and the ratios to the anchor. A last run blocks the
// thread for 500 ms, as a synchronous sound does, and shows whether the strip
// jumped across the block.
#include "BenchStats.h"
#include "X11Harness.h"
#include "widgets/ChimeiCtl_B.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStallMs = 500;
const QString kLongName = QStringLiteral(u"市立総合病院前・中央バスターミナル");

// The anchor: what a plain widget of the strip's size costs when it repaints
// at the display's rate, drawing as much as the strip does.
class BareStrip : public QWidget
{
public:
    BareStrip() : m_image(37, 192, QImage::Format_RGB32)
    {
        m_image.fill(QColor(128, 128, 128));
        QPainter(&m_image).fillRect(2, 0, 31, 192, QColor(255, 192, 128));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(36, 192);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_top = m_top <= -192 ? 192 : m_top - 1;
            update();
        });
        m_timer.start(16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        p.drawImage(QPoint(0, m_top), m_image);
    }

private:
    QImage m_image;
    QTimer m_timer;
    int m_top = 192;
};

class PaintLog : public QObject
{
public:
    explicit PaintLog(const ChimeiCtl_B* strip) : m_strip(strip) { m_clock.start(); }
    struct Frame
    {
        double top;
        double ms;
    };
    long paints = 0;
    std::vector<Frame> frames;

    void frame()
    {
        ++paints;
        if (m_strip)
            frames.push_back({m_strip->stripTop(), static_cast<double>(m_clock.nsecsElapsed()) / 1e6});
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            frame();
        return false;
    }

private:
    const ChimeiCtl_B* m_strip;
    QElapsedTimer m_clock;
};

// One measurement in this process: prints "key=value" pairs on one line.
int measureOne(int argc, char** argv, const QString& what, int seconds, qint64 xPid, bool stall)
{
    QApplication app(argc, argv);
    std::unique_ptr<ChimeiCtl_B> strip;
    std::unique_ptr<BareStrip> bare;
    QWidget* painted = nullptr;
    if (what == QLatin1String("strip")) {
        strip = std::make_unique<ChimeiCtl_B>();
        strip->setScrollStartWait(0); // every second spent rising, the busiest case
        strip->setAppearance(0);       // flat, as the main panel's strip
        strip->setWindowFlags(Qt::FramelessWindowHint);
        strip->show();
        painted = strip->findChild<QWidget*>(QStringLiteral("Picture2"));
    } else {
        bare = std::make_unique<BareStrip>();
        bare->setWindowFlags(Qt::FramelessWindowHint);
        bare->show();
        painted = bare.get();
    }
    PaintLog log(strip.get());
    if (strip) // painted or copied by the X server: every frame the window shows
        QObject::connect(strip.get(), &ChimeiCtl_B::frameShown, &log, [&log] { log.frame(); });
    else
        painted->installEventFilter(&log);

    QElapsedTimer wall;
    double cpuStart = 0, xStart = 0;
    long wakesStart = 0;
    QTimer::singleShot(500, &app, [&] {
        if (strip)
            strip->SetChimei(kLongName);
        log.paints = 0;
        log.frames.clear();
        cpuStart = bench::cpuSeconds(getpid());
        xStart = xPid > 0 ? bench::cpuSeconds(xPid) : 0;
        wakesStart = bench::contextSwitches(getpid());
        wall.start();
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QApplication::quit);
        if (stall)
            QTimer::singleShot(seconds * 500, Qt::PreciseTimer, &app, [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kStallMs));
            });
    });
    app.exec();
    const double s = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    std::printf("cpu=%f x=%f fps=%f wakes=%f", 100 * (bench::cpuSeconds(getpid()) - cpuStart) / s,
                xPid > 0 ? 100 * (bench::cpuSeconds(xPid) - xStart) / s : -1.0,
                static_cast<double>(log.paints) / s,
                static_cast<double>(bench::contextSwitches(getpid()) - wakesStart) / s);
    // Upward travel between painted frames; a restart is not travel.
    double typical = 0, largest = 0, across = 0, acrossMs = 0;
    std::vector<double> steps;
    for (size_t i = 1; i < log.frames.size(); ++i) {
        const auto& a = log.frames[i - 1];
        const auto& b = log.frames[i];
        if (b.top >= a.top)
            continue;
        steps.push_back(a.top - b.top);
        largest = std::max(largest, a.top - b.top);
        if (b.ms - a.ms > acrossMs) {
            acrossMs = b.ms - a.ms;
            across = a.top - b.top;
        }
    }
    if (!steps.empty())
        typical = bench::spreadOf(steps).median;
    std::printf(" typical=%f largest=%f across=%f acrossms=%f\n", typical, largest, across,
                acrossMs);
    return 0;
}

std::map<QString, double> runChild(const QString& self, const QString& platform,
                                   const QString& display, const QString& what, int seconds,
                                   qint64 xPid, bool stall = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(self, {QStringLiteral("--one"), what, QString::number(seconds), QString::number(xPid),
                   stall ? QStringLiteral("stall") : QStringLiteral("-")});
    p.waitForFinished(seconds * 1000 + 30000);
    return bench::keyValues(p.readAllStandardOutput());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && QByteArray(argv[1]) == "--one")
        return measureOne(1, argv, QString::fromLatin1(argv[2]), std::atoi(argv[3]),
                          std::atoll(argv[4]), QByteArray(argv[5]) == "stall");

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString self = QCoreApplication::applicationFilePath();
    XvfbServer xvfb(QSize(640, 480));
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    struct Platform
    {
        const char* name;
        QString qpa;
        QString display;
        qint64 xPid;
    };
    const Platform platforms[2] = {{"Xvfb", QStringLiteral("xcb"), xvfb.display(), xvfb.pid()},
                                   {"offscreen", QStringLiteral("offscreen"), QString(), 0}};
    const QString subjects[2] = {QStringLiteral("anchor"), QStringLiteral("strip")};
    // samples[platform][subject][key]
    std::map<QString, std::vector<double>> samples[2][2];
    for (int r = 0; r < rounds; ++r)
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 2; ++s) {
                // Alternate which goes first, so neither always follows the other.
                const int k = (r % 2) ? 1 - s : s;
                const auto v = runChild(self, platforms[p].qpa, platforms[p].display,
                                        subjects[k], seconds, platforms[p].xPid);
                for (const auto& [key, value] : v)
                    samples[p][k][key].push_back(value);
            }

    std::printf("stop-name scroll at speed 5 against a bare 36 x 192 widget repainting at 60 "
                "frames a second;\n%d rounds of %d s, medians (10th-90th percentile)\n",
                rounds, seconds);
    for (int p = 0; p < 2; ++p) {
        std::printf("%s:\n", platforms[p].name);
        for (const char* key : {"cpu", "x", "fps", "wakes"}) {
            if (p == 1 && QByteArray(key) == "x")
                continue;
            const char* label = QByteArray(key) == "cpu"  ? "program, % of one core"
                                : QByteArray(key) == "x"  ? "X server, % of one core"
                                : QByteArray(key) == "fps" ? "frames shown per second"
                                                           : "wake-ups per second";
            const bench::Spread a = bench::spreadOf(samples[p][0][key]);
            const bench::Spread b = bench::spreadOf(samples[p][1][key]);
            std::printf("  %-27s anchor %-22s strip %-22s strip/anchor %.2f\n", label,
                        bench::show(a).c_str(), bench::show(b).c_str(),
                        a.median > 0 ? b.median / a.median : 0.0);
        }
        const bench::Spread typical = bench::spreadOf(samples[p][1]["typical"]);
        const bench::Spread largest = bench::spreadOf(samples[p][1]["largest"]);
        std::printf("  strip movement between frames shown: typical %.2f px, largest %.2f px\n",
                    typical.median, largest.median);
    }
    const auto v = runChild(self, platforms[0].qpa, platforms[0].display, subjects[1], seconds,
                            platforms[0].xPid, true);
    const double typical = v.count("typical") ? v.at("typical") : 0;
    std::printf("Xvfb, thread blocked %d ms halfway: %.2f px over %.1f ms across the block "
                "(typical %.2f px)\n",
                kStallMs, v.count("across") ? v.at("across") : 0.0,
                v.count("acrossms") ? v.at("acrossms") : 0.0, typical);
    return 0;
}

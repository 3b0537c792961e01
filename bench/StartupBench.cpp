// Start-up benchmark: time from process start to the first frame of the panel
// on screen, and peak memory, for Vanta_000 against two anchors on the same
// Xvfb server: a frameless window drawing two lines of Japanese text in the
// board's faces, and a bare frameless window. The three run in turn ROUNDS
// times (30 unless given as the first argument), so that a busy machine slows
// all alike; printed are medians, 10th-90th percentile spreads and ratios.
// A second argument names another build of Vanta_000, say from before a
// change, which then runs in turn with them.
// Peak memory is read twice: as the first frame shows, and half a second
// later, when Vanta_000 has also loaded speech and sound in the background.
// `--busy N` keeps N threads spinning meanwhile, as on a fully loaded machine.
// Run under dbus-run-session: on a desktop every Qt program's first window
// connects to the session bus (the accessibility bridge), and without one
// libdbus tries to start a bus instead, which is not what a user meets.
#include "BenchStats.h"
#include "BusyMachine.h"
#include "X11Harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Sample
{
    double firstPaintMs = -1;
    long firstFramePeakKb = -1;
    long peakKb = -1;
};

// The panel's bezel is painted at (4, 120); the root behind it is black.
Sample measure(X11Client& x, const QString& display, const QString& exe, const QStringList& args)
{
    Sample s;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    if (!p.waitForStarted())
        return s;
    while (t.elapsed() < 20000) {
        const QImage px = x.grab(QRect(4, 120, 1, 1));
        if (!px.isNull() && px.pixel(0, 0) != qRgb(0, 0, 0)) {
            s.firstPaintMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            s.firstFramePeakKb = bench::peakMemoryKb(p.processId());
            break;
        }
    }
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    s.peakKb = bench::peakMemoryKb(p.processId());
    p.kill();
    p.waitForFinished();
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const int busy = bench::takeBusyOption(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "no session bus: run under dbus-run-session\n");
        return 1;
    }
    XvfbServer xvfb;
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Client x(xvfb.display());
    struct Subject
    {
        const char* name;
        QString exe;
        QStringList args;
    };
    std::vector<Subject> subjects = {{"Vanta_000", QStringLiteral(VANTA_EXE), {}},
                                     {"text window", QStringLiteral(BARE_EXE), {QStringLiteral("--text")}},
                                     {"bare window", QStringLiteral(BARE_EXE), {}}};
    // A build from before a change, given as the second argument, runs in
    // turn with the others: the only comparison this noisy machine allows.
    if (argc > 2)
        subjects.push_back({"before", QString::fromLocal8Bit(argv[2]), {}});
    const size_t count = subjects.size();
    std::vector<std::vector<double>> paintMs(count), firstPeakMiB(count), peakMiB(count);
    std::optional<bench::BusyMachine> load(std::in_place, busy);
    for (int i = 0; i < rounds; ++i) {
        for (size_t n = 0; n < count; ++n) {
            const size_t k = (size_t(i) + n) % count; // each goes first in turn
            const Sample s = measure(x, xvfb.display(), subjects[k].exe, subjects[k].args);
            if (s.firstPaintMs < 0)
                continue;
            paintMs[k].push_back(s.firstPaintMs);
            firstPeakMiB[k].push_back(double(s.firstFramePeakKb) / 1024);
            peakMiB[k].push_back(double(s.peakKb) / 1024);
        }
    }
    load.reset();
    std::printf("start to the first frame on screen and peak memory, %d rounds, %d threads "
                "spinning; medians (10th-90th percentile)\n", rounds, busy);
    std::vector<bench::Spread> paint(count), firstPeak(count), peak(count);
    for (size_t k = 0; k < count; ++k) {
        if (paintMs[k].empty()) {
            std::printf("%-12s no first frame seen\n", subjects[k].name);
            return 1;
        }
        paint[k] = bench::spreadOf(paintMs[k]);
        firstPeak[k] = bench::spreadOf(firstPeakMiB[k]);
        peak[k] = bench::spreadOf(peakMiB[k]);
        std::printf("%-12s first frame %-22s ms, peak memory then %-22s MiB, 0.5 s later %-22s "
                    "MiB\n",
                    subjects[k].name, bench::show(paint[k], "%.1f").c_str(),
                    bench::show(firstPeak[k], "%.1f").c_str(), bench::show(peak[k], "%.1f").c_str());
    }
    std::printf("Vanta_000 / text window: first frame %.2f x, peak memory at the first frame "
                "%.2f x, 0.5 s later %.2f x\n",
                paint[0].median / paint[1].median, firstPeak[0].median / firstPeak[1].median,
                peak[0].median / peak[1].median);
    std::printf("Vanta_000 / bare window: first frame %.2f x, peak memory %.2f x\n",
                paint[0].median / paint[2].median, peak[0].median / peak[2].median);
    if (count > 3)
        std::printf("before / text window: first frame %.2f x, peak memory at the first frame "
                    "%.2f x, 0.5 s later %.2f x\n",
                    paint[3].median / paint[1].median, firstPeak[3].median / firstPeak[1].median,
                    peak[3].median / peak[1].median);
    return 0;
}

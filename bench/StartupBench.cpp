// Start-up benchmark: time from process start to the first paint of the panel,
// and peak memory, for Vanta_000 and for a bare Qt window on the same server.
#include "X11Harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample
{
    double firstPaintMs = -1;
    long peakKb = -1;
};

long peakMemoryKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The panel's bezel is painted at (4, 120); the root behind it is black.
Sample measure(X11Client& x, const QString& display, const QString& exe)
{
    Sample s;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(exe, {});
    if (!p.waitForStarted())
        return s;
    while (t.elapsed() < 20000) {
        const QImage px = x.grab(QRect(4, 120, 1, 1));
        if (!px.isNull() && px.pixel(0, 0) != qRgb(0, 0, 0)) {
            s.firstPaintMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            break;
        }
    }
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    s.peakKb = peakMemoryKb(p.processId());
    p.kill();
    p.waitForFinished();
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v.size() % 2 ? v[v.size() / 2]
                                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

// Runs the program and the bare window in turn, ROUNDS times each (30 unless
// given as the first argument), and prints the medians and their ratios, so
// that a busy machine slows both alike.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    XvfbServer xvfb;
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Client x(xvfb.display());
    const char* names[2] = {"Vanta_000", "bare Qt window"};
    const char* exes[2] = {VANTA_EXE, BARE_EXE};
    std::vector<double> paintMs[2], peakKb[2];
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Sample s = measure(x, xvfb.display(), QString::fromUtf8(exes[k]));
            if (s.firstPaintMs < 0)
                continue;
            paintMs[k].push_back(s.firstPaintMs);
            peakKb[k].push_back(double(s.peakKb));
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (paintMs[k].empty()) {
            std::printf("%-16s no first paint seen\n", names[k]);
            return 1;
        }
        std::printf("%-16s first paint %6.1f ms, peak memory %6.1f MiB (medians of %zu runs)\n",
                    names[k], median(paintMs[k]), median(peakKb[k]) / 1024, paintMs[k].size());
    }
    std::printf("ratio: first paint %.2f x, peak memory %.2f x\n",
                median(paintMs[0]) / median(paintMs[1]), median(peakKb[0]) / median(peakKb[1]));
    return 0;
}

// Start-up benchmark: time from process start to the first paint of the panel,
// and peak memory, for Vanta_000 and for a bare Qt window on the same server.
#include "X11Harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    XvfbServer xvfb;
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Client x(xvfb.display());
    const int rounds = 5;
    for (const auto& [name, exe] :
         {std::pair{"Vanta_000", VANTA_EXE}, std::pair{"bare Qt window", BARE_EXE}}) {
        double total = 0;
        long peak = 0;
        int ok = 0;
        for (int i = 0; i < rounds; ++i) {
            const Sample s = measure(x, xvfb.display(), QString::fromUtf8(exe));
            if (s.firstPaintMs < 0)
                continue;
            total += s.firstPaintMs;
            peak = std::max(peak, s.peakKb);
            ++ok;
        }
        if (ok == 0)
            std::printf("%-16s no first paint seen\n", name);
        else
            std::printf("%-16s first paint %.1f ms (mean of %d), peak memory %ld KiB\n", name,
                        total / ok, ok, peak);
    }
    return 0;
}

// Scroll benchmark: a long stop name scrolls for 10 seconds on an Xvfb server
// of its own (or offscreen when Xvfb is missing); prints the processor time
// per second of scrolling, for this process and for the X server, and the
// frame rate the strip was painted at.
#include "X11Harness.h"
#include "widgets/ChimeiCtl_B.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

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

class PaintCounter : public QObject
{
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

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
    strip.show();
    PaintCounter counter;
    strip.findChild<QWidget*>(QStringLiteral("Picture2"))->installEventFilter(&counter);

    constexpr int kSeconds = 10;
    QElapsedTimer wall;
    double cpuStart = 0;
    double xStart = 0;
    QTimer::singleShot(500, &strip, [&] {
        strip.SetChimei(QStringLiteral(u"市立総合病院前・中央バスターミナル"));
        counter.paints = 0;
        cpuStart = processSeconds();
        xStart = xServerSeconds();
        wall.start();
        QTimer::singleShot(kSeconds * 1000, &app, &QApplication::quit);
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
    return 0;
}

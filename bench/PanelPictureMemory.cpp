// Peak memory and time of reading a user panel picture: a phone's 6000 x 4000
// JPEG (baseline and progressive) against one of the panel's own 630 x 240,
// and against Qt's reader decoding the whole photograph as it was read
// before. Each load runs in a child process of its own whose peak resident
// memory is reset just before it, so the figures are the load's alone.
//   panel_picture_memory_bench
#include "panel/PanelImage.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A photograph's worth of detail, so the file is as large as a camera's.
QImage photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int n = int(seed >> 28);
            line[x] = qRgb((x / 8 + n) & 0xFF, (y / 8 + n) & 0xFF, ((x + y) / 16) & 0xFF);
        }
    }
    return img;
}

bool writeJpeg(const QString& path, const QImage& img, bool progressive)
{
    QImageWriter writer(path, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(img);
}

long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Measure
{
    double peakMb = 0;
    double ms = 0;
    bool ok = false;
};

// Runs load in a child: the growth of its peak resident memory and its time.
Measure inChild(const std::function<bool()>& load)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets the peak to the present
        clear.close();
        const long before = statusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const bool ok = load();
        Measure m{double(statusKb("VmHWM:") - before) / 1024.0, timer.nsecsElapsed() / 1e6, ok};
        (void)!::write(pipeFds[1], &m, sizeof m);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Measure m;
    if (::read(pipeFds[0], &m, sizeof m) != sizeof m)
        m = {};
    ::close(pipeFds[0]);
    ::waitpid(pid, nullptr, 0);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // image plug-ins
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("panel.jpg"));
    const QString big = dir.filePath(QStringLiteral("photo.jpg"));
    const QString bigProgressive = dir.filePath(QStringLiteral("photo-progressive.jpg"));
    {
        const QImage p = photo(6000, 4000);
        if (!writeJpeg(small, p.copy(0, 0, 630, 240), false) || !writeJpeg(big, p, false) ||
            !writeJpeg(bigProgressive, p, true))
            return 1;
    }
    const auto program = [](const QString& path) {
        return [path] {
            const panelimage::Result r = panelimage::loadPanelImage(path);
            return r.error == 0 && r.image.size() == QSize(630, 240);
        };
    };
    const auto wholeByQt = [](const QString& path) {
        return [path] {
            QImageReader reader(path);
            reader.setAllocationLimit(0);
            const QImage whole = reader.read();
            return whole.size() == QSize(6000, 4000) && !whole.copy(0, 0, 630, 240).isNull();
        };
    };
    const Measure anchor = inChild(program(small));
    std::printf("%-44s %10s %10s %12s\n", "load", "peak MB", "ms", "x 630x240");
    const struct
    {
        const char* name;
        std::function<bool()> load;
    } rows[] = {
        {"630 x 240 JPEG, the program (anchor)", program(small)},
        {"6000 x 4000 baseline JPEG, the program", program(big)},
        {"6000 x 4000 progressive JPEG, the program", program(bigProgressive)},
        {"6000 x 4000 baseline JPEG, Qt whole picture", wholeByQt(big)},
    };
    for (const auto& row : rows) {
        const Measure m = inChild(row.load);
        std::printf("%-44s %10.1f %10.1f %12.1f%s\n", row.name, m.peakMb, m.ms,
                    anchor.peakMb > 0 ? m.peakMb / anchor.peakMb : 0.0, m.ok ? "" : "  FAILED");
    }
    std::printf("files: %lld, %lld and %lld bytes\n", QFileInfo(small).size(),
                QFileInfo(big).size(), QFileInfo(bigProgressive).size());
    return 0;
}

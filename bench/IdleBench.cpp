// Processor use of the whole program while nothing happens, on an Xvfb server
// of its own: after start-up with no route, with a short stop name standing,
// and with a long one scrolling at speed 5, each over 20 seconds (or the
// seconds given as the first argument), for the program and the X server.
#include "BenchStats.h"
#include "PanelKeys.h"
#include "X11Harness.h"

#include "FareFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

using panelkeys::keyCentre;
using panelscreen::kCtlOrigin;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir data;
    // Route 7 stands a short name, route 8 scrolls a long one.
    std::vector<StopRecord> shortRoute = numberedRoute(3);
    std::vector<StopRecord> longRoute = numberedRoute(3);
    for (StopRecord& s : longRoute)
        s.StopName = QStringLiteral("市役所前第二バスターミナル");
    if (!writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(shortRoute)) ||
        !writeBytes(data.filePath(QStringLiteral("8.hy3")), writeFareFile(longRoute))) {
        std::fprintf(stderr, "cannot write the routes\n");
        return 1;
    }

    std::printf("processor time over %d s, %% of one core\n", seconds);
    for (int route : {0, 7, 8}) {
        XvfbServer xvfb;
        X11Client x(xvfb.display());
        ProgramUnderTest program(xvfb.display(), data.path());
        if (!xvfb.ok() || !x.ok() || !program.started() ||
            !x.waitForWindow(QStringLiteral("集中操作盤"))) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        pause(1000ms);
        if (route != 0) {
            for (int key : {10, route, 11, 1}) {
                x.click(keyCentre(key));
                pause(150ms);
            }
            x.click(kCtlOrigin + QPoint(68, 160)); // リセット
            pause(4500ms);                         // the lamp test and the first stop
        }
        const auto programBefore = bench::threadTimes(program.process().processId());
        const auto serverBefore = bench::threadTimes(xvfb.pid());
        pause(std::chrono::seconds(seconds));
        const double programUse =
            bench::cpuSecondsSince(program.process().processId(), programBefore) / seconds * 100;
        const double serverUse = bench::cpuSecondsSince(xvfb.pid(), serverBefore) / seconds * 100;
        const char* what = route == 0   ? "no route"
                           : route == 7 ? "short name standing"
                                        : "long name scrolling";
        std::printf("  %-22s program %6.3f %%, X server %6.3f %%\n", what, programUse, serverUse);
    }
    return 0;
}

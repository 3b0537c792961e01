// A press of データ送り / データ戻し to the new fares on screen, driven from
// outside the program as a person's click is: an XTest press and release on
// the button of the real program on an Xvfb server of its own, timed from the
// release (a button acts on it), then the screen is read until the first
// pixel of fare cell 1 changes. STEPS presses (60 unless given as
// the first argument), alternating forward and back; printed are the median
// and the 10th-90th percentile spread, against one display frame (16.7 ms),
// and, measured in the same run, the time of one read of the cell, which
// bounds how finely the change is seen.
#include "BenchStats.h"
#include "PanelKeys.h"
#include "X11Harness.h"

#include "FareFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

using panelkeys::keyCentre;
using panelscreen::kCtlOrigin;

const QRect kCell1(124, 40, 76, 29); // Form1 stands at (0, 0)
const QPoint kForward = kCtlOrigin + panelscreen::kForward;
const QPoint kBack = kCtlOrigin + QPoint(138 + 21, 33 + 25);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
    QTemporaryDir data;
    if (!writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(numberedRoute(3)))) {
        std::fprintf(stderr, "cannot write the route\n");
        return 1;
    }
    XvfbServer xvfb;
    X11Client x(xvfb.display());
    ProgramUnderTest program(xvfb.display(), data.path());
    if (!xvfb.ok() || !x.ok() || !program.started() ||
        !x.waitForWindow(QStringLiteral("集中操作盤"))) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    pause(1000ms);
    for (int key : {10, 7, 11, 1}) { // 系統 7, 区間 1
        x.click(keyCentre(key));
        pause(150ms);
    }
    x.click(kCtlOrigin + QPoint(68, 160)); // リセット
    pause(4500ms);                         // the lamp test and the first stop

    Display* dpy = XOpenDisplay(xvfb.display().toLocal8Bit().constData());
    if (!dpy)
        return 1;
    std::vector<double> toFares, reads;
    for (int i = 0; i < steps; ++i) {
        const QImage before = x.grab(kCell1);
        const QPoint at = i % 2 == 0 ? kForward : kBack;
        XTestFakeMotionEvent(dpy, -1, at.x(), at.y(), 0);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XSync(dpy, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QElapsedTimer t;
        t.start();
        XTestFakeButtonEvent(dpy, 1, False, 0);
        XFlush(dpy);
        bool changed = false;
        while (t.elapsed() < 2000) {
            QElapsedTimer r;
            r.start();
            const QImage now = x.grab(kCell1);
            reads.push_back(double(r.nsecsElapsed()) / 1e6);
            if (!now.isNull() && now != before) {
                changed = true;
                break;
            }
        }
        if (!changed) {
            std::fprintf(stderr, "press %d: cell 1 did not change\n", i + 1);
            return 1;
        }
        toFares.push_back(double(t.nsecsElapsed()) / 1e6);
        pause(120ms);
    }
    XCloseDisplay(dpy);
    const bench::Spread s = bench::spreadOf(toFares);
    const bench::Spread r = bench::spreadOf(reads);
    std::printf("press to new fares in cell 1, %d presses: %s ms, / one frame (16.7 ms) %.2f\n",
                steps, bench::show(s, "%.1f").c_str(), s.median / (1000.0 / 60));
    std::printf("one read of the cell (the polling step): %s ms\n", bench::show(r, "%.2f").c_str());
    return 0;
}

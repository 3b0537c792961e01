// Time of one DispData on the real panel, on the offscreen platform: a step
// onto a stop whose fares and name differ (24 cells and the strip painted)
// and one onto a stop that shows the same (nothing to paint), with the paint
// events each causes. Prints both and their ratio, measured in one run.
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "settings/OptionModel.h"
#include "shell/Form1.h"
#include "shell/PanelBridge.h"

#include "FakeClock.h"
#include "PaintCounter.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 40;

struct Result
{
    double microseconds; // median of the batches, per DispData
    double paints;       // paint events per DispData
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    std::vector<StopRecord> route(kRows);
    for (size_t i = 0; i < route.size(); ++i) {
        // Short names stand still; a long one would start the scroll timer.
        route[i].StopName = QStringLiteral("駅前%1").arg(i % 10);
        for (int k = 0; k < kFareColumns; ++k)
            route[i].Fare[static_cast<size_t>(k)] =
                static_cast<int16_t>(170 + 10 * k + static_cast<int>(i));
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0) {
        std::fprintf(stderr, "cannot write the fare file\n");
        return 1;
    }
    f.close();

    FakeClock clock; // the lamp test's sleep is recorded, not slept
    OptionModel options(clock);
    options.setText(Opt::FareDataDir, dir.path());
    Form1 form1(clock);
    form1.setPicture(form1.imgRes(0));
    form1.show();
    FareDisplayBridge display(form1);
    RecordingRouteDisplay others; // tape, preview and locked controls
    DataIo data;
    RecordingSoundPort sound;
    RecordingPrompter prompter;
    FakeEntryPanel entry;
    RouteOperation op(
        {data, options, sound, clock, prompter, display, entry, others, others, others});
    for (int key : {10, 1, 2, 0, 11, 1}) // 系統 1 2 0, 区間 1
        op.CommandButton1_Click(key);
    op.SetRoute(1);
    if (data.StopCount() != kRows) {
        std::fprintf(stderr, "route not loaded\n");
        return 1;
    }
    PaintCounter counter;
    app.installEventFilter(&counter);

    // step(i) is the row shown at the i-th DispData.
    const auto measure = [&](auto step) {
        constexpr int kBatch = 200;
        std::vector<double> batches;
        const long paintsBefore = counter.paints;
        int calls = 0;
        for (int b = 0; b < 15; ++b) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kBatch; ++i, ++calls)
                op.DispData(static_cast<int16_t>(step(calls)));
            batches.push_back(double(t.nsecsElapsed()) / 1000.0 / kBatch);
        }
        std::sort(batches.begin(), batches.end());
        return Result{batches[batches.size() / 2],
                      double(counter.paints - paintsBefore) / double(calls)};
    };
    const Result changed = measure([](int i) { return i % kRows + 1; });
    op.DispData(5);
    const Result same = measure([](int) { return 5; });

    std::printf("DispData, every fare and the name change: %8.1f us, %5.1f paint events\n",
                changed.microseconds, changed.paints);
    std::printf("DispData, the same stop again:           %8.1f us, %5.1f paint events\n",
                same.microseconds, same.paints);
    std::printf("same / changed: %.3f\n", same.microseconds / changed.microseconds);
    return 0;
}

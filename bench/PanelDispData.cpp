// Time of one DispData on the real panel: 24 fare cells redrawn, the stop name
// laid on the strip and the panel painted, on the offscreen platform.
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "settings/OptionModel.h"
#include "shell/Form1.h"
#include "shell/PanelBridge.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_PanelDispData(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<StopRecord> route(40);
    for (size_t i = 0; i < route.size(); ++i) {
        // Short names stand still; a long one would start the scroll timer.
        route[i].StopName = QStringLiteral("駅前%1").arg(i % 10);
        for (int k = 0; k < kFareColumns; ++k)
            route[i].Fare[static_cast<size_t>(k)] =
                static_cast<int16_t>(170 + 10 * k + static_cast<int>(i));
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0) {
        state.SkipWithError("cannot write the fare file");
        return;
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
    if (data.StopCount() != 40) {
        state.SkipWithError("route not loaded");
        return;
    }
    int16_t row = 1;
    for (auto _ : state) {
        op.DispData(row);
        row = static_cast<int16_t>(row % 40 + 1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PanelDispData)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

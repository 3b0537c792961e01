// Time of one DispData: a full redraw of the 24 fare cells, the info digits
// and the stop name, against a display that only stores what it is given.
// The integrator reruns it with the real panel behind the seam.
#include "core/Prompter.h"
#include "fare/DataIo.h"
#include "fare/EntryPanel.h"
#include "fare/FareDisplay.h"
#include "fare/PanelControls.h"
#include "fare/RouteOperation.h"
#include "fare/TicketPreview.h"
#include "settings/OptionModel.h"
#include "sound/SoundPort.h"
#include "sound/TapePort.h"

#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>

namespace {

// Times RouteOperation::DispData with every collaborator stubbed, so the figure covers route logic
// and not painting, sound or dialogs. BM_DispData writes a 40-stop fare file, keys the route in
// through the button handler, then loops over the rows. This class stands behind four interfaces
// at once and keeps just the cell values and the stop name. The options and the night flag must be
// set before the loop, since each argument pair is one fixed configuration.
class StoringDisplay final : public FareDisplay,
                             public TapePort,
                             public TicketPreview,
                             public PanelControls
{
public:
    // The cell number is used as the index without a check, so it must lie in 0 to 24.
    void setCellValue(int cell, const QVariant& value) override { cells[cell] = value; }
    void ResetDegit(int, bool) override {}
    void processPendingEvents() override {}
    void processPendingInput() override {}
    void SetChimei(const QString& name) override { stopName = name; }
    void LoadTapeData(const QString&, const QString&) override {}
    bool TapeAvailable() const override { return false; }
    bool TapeUsable() const override { return false; }
    void setTapeGroupEnabled(bool) override {}
    void clearPreview() override {}
    void drawPreview(const TicketDraw&) override {}
    void stopClockTimer() override {}
    void setClockCellsBlank() override {}
    void startClockTimerIfVisible() override {}

    std::array<QVariant, 25> cells;
    QString stopName;
};

class NoEntry final : public EntryPanel
{
public:
    int routeListDigit(int) const override { return -1; }
    int sectionListDigit(int) const override { return -1; }
    void showRouteKeys(const QString&) override {}
    void showSectionKeys(const QString&) override {}
    void sendFrameToBack(int) override {}
    void setEntryFramesEnabled(bool) override {}
    void setSteppingEnabled(bool) override {}
    void setDisplayClearEnabled(bool) override {}
    void setSliderFrameEnabled(bool) override {}
    bool nightFare() const override { return night; }
    void setNightFare(bool on) override { night = on; }

    // Public so that the benchmark can preset it; setNightFare writes the same flag.
    bool night = false;
};

class NoSound final : public SoundPort
{
public:
    void PlaySnd(const QString&, const QString&, int16_t, int16_t) override {}
    void StopAllSnd() override {}
};

// Answers at once, so a prompt cannot hold up an unattended run.
class NoPrompter final : public Prompter
{
public:
    PromptAnswer ask(const Prompt&) override { return PromptAnswer::Ok; }
};

// A fixed date and time keep runs alike, and sleepMs returns at once so that waits in the
// operation add nothing.
class NoSleepClock final : public Clock
{
public:
    QDate today() const override { return {2026, 12, 20}; }
    QTime now() const override { return {14, 5, 9}; }
    void sleepMs(int) override {}
};

void BM_DispData(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<StopRecord> route(40);
    for (size_t i = 0; i < route.size(); ++i) {
        route[i].StopName = QStringLiteral("市役所前第%1バス停").arg(i + 1);
        route[i].SeiriNum = static_cast<int16_t>(i + 1);
        // Fares climb by column, 170, 180, 190 and so on, and are the same at each stop; the name
        // and SeiriNum differ.
        for (int k = 0; k < kFareColumns; ++k)
            route[i].Fare[static_cast<size_t>(k)] = static_cast<int16_t>(170 + 10 * k);
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0) {
        state.SkipWithError("cannot write the fare file");
        return;
    }
    // Flushes the buffered bytes to disk before the route is loaded from them.
    f.close();

    NoSleepClock clock;
    OptionModel options(clock);
    options.setText(Opt::FareDataDir, dir.path());
    const bool info = state.range(0) != 0;
    for (Opt on : {Opt::InfoStopOn, Opt::InfoSeiriOn, Opt::InfoRouteOn, Opt::InfoColumnOn})
        options.setTick(on, info ? 1 : 0);
    DataIo data;
    NoSound sound;
    NoPrompter prompter;
    StoringDisplay display;
    NoEntry entry;
    entry.night = state.range(1) != 0;
    // The one display object fills four of the constructor's slots.
    RouteOperation op(
        {data, options, sound, clock, prompter, display, entry, display, display, display});
    // 系統 0 1 2 0, 区間 1, リセット
    for (int key : {10, 0, 1, 2, 0, 11, 1})
        op.CommandButton1_Click(key);
    op.SetRoute(1);
    // Without this check a failed load would be timed as if it were a redraw.
    if (data.StopCount() != 40) {
        state.SkipWithError("route not loaded");
        return;
    }

    int16_t row = 1;
    for (auto _ : state) {
        op.DispData(row);
        benchmark::DoNotOptimize(display.cells);
        // Steps 1 to 40 and wraps: 39 gives 40, 40 gives 1, so successive calls draw different
        // stops.
        row = static_cast<int16_t>(row % 40 + 1);
    }
    // One item is one DispData call, so the item rate reads as redraws per second.
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Night fare is timed only with the info digits on.
BENCHMARK(BM_DispData)->ArgNames({"info", "night"})->Args({0, 0})->Args({1, 0})->Args({1, 1});
BENCHMARK_MAIN();

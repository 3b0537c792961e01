// Time of one DispData on the real panel: 24 fare cells redrawn, the stop name
// laid on the strip and the panel painted, on the offscreen platform.
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "settings/OptionModel.h"
#include "shell/Form1.h"
#include "shell/PanelBridge.h"
#include "shell/Prompter.h"
#include "sound/SoundPort.h"
#include "widgets/ScrollSliders.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class KeyedEntry final : public EntryPanel
{
public:
    int routeListDigit(int) const override { return -1; }
    int sectionListDigit(int) const override { return -1; }
    QString routeKeys() const override { return QStringLiteral("120"); }
    void setRouteKeys(const QString&) override {}
    QString sectionKeys() const override { return QStringLiteral("1"); }
    void setSectionKeys(const QString&) override {}
    void sendFrameToBack(int) override {}
    void setEntryFramesEnabled(bool) override {}
    void setSteppingEnabled(bool) override {}
    void setDisplayClearEnabled(bool) override {}
};

class Silent final : public SoundPort
{
public:
    void PlaySnd(const QString&, const QString&, int16_t, int16_t) override {}
    void StopAllSnd() override {}
};

class Quiet final : public Prompter
{
public:
    PromptAnswer ask(const Prompt&) override { return PromptAnswer::Ok; }
};

class NoWait final : public Clock
{
public:
    QDate today() const override { return {2026, 12, 20}; }
    QTime now() const override { return {14, 5, 9}; }
    void sleepMs(int) override {}
};

void BM_PanelDispData(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<StopRecord> route(40);
    for (size_t i = 0; i < route.size(); ++i) {
        // Short names stand still; a long one would start the scroll timer.
        route[i].StopName = QStringLiteral("駅前%1").arg(i % 10);
        for (int k = 0; k < kFareColumns; ++k)
            route[i].Fare[static_cast<size_t>(k)] = static_cast<int16_t>(170 + 10 * k + static_cast<int>(i));
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0) {
        state.SkipWithError("cannot write the fare file");
        return;
    }
    f.close();

    NoWait clock;
    OptionModel options(clock);
    options.setText(Opt::FareDataDir, dir.path());
    Form1 form1(clock);
    form1.setPicture(form1.imgRes(0));
    form1.show();
    ScrollSliders sliders(*form1.ChimeiCtl());
    RouteDisplayBridge display(form1, sliders);
    DataIo data;
    Silent sound;
    Quiet prompter;
    KeyedEntry entry;
    RouteOperation op({data, options, sound, clock, prompter, display, entry});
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

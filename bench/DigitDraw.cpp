// Cost of redrawing digit cells: one Value write per fare cell, as a stop
// step or the lamp test does for all 24 cells.
#include "widgets/Q_Degit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>

#include <memory>

namespace {

void BM_WriteValue(benchmark::State& state)
{
    Q_Degit d;
    d.setDegitSize(static_cast<int16_t>(state.range(0)));
    d.setDegitStyle(static_cast<int16_t>(state.range(1)));
    int fare = 0;
    for (auto _ : state) {
        d.setValue(fare);
        fare = (fare + 10) % 1000;
        benchmark::DoNotOptimize(d.surface().constBits());
    }
}
BENCHMARK(BM_WriteValue)->ArgsProduct({{0, 2}, {0, 1, 2}})->ArgNames({"size", "style"});

void BM_LampTest24Cells(benchmark::State& state)
{
    std::array<std::unique_ptr<Q_Degit>, 24> cells;
    for (auto& c : cells) {
        c = std::make_unique<Q_Degit>();
        c->setDegitSize(2);
        c->setDegitStyle(1);
    }
    for (auto _ : state) {
        for (auto& c : cells)
            c->ResetDegit(true);
        for (auto& c : cells)
            c->setValue(0);
    }
}
BENCHMARK(BM_LampTest24Cells);

} // namespace

int main(int argc, char** argv)
{
    // A benchmark needs no screen.
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platform, offscreen, nullptr};
    int qtArgc = 3;
    QApplication app(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One stop step (DispData) on the real panel, on an Xvfb server of the
// benchmark's own and on the offscreen platform, each in a fresh process:
// a step onto a stop whose fares and name differ (24 cells and the strip to
// paint) and one onto the same stop again (nothing to paint). A step is timed
// from the call until the paint it causes has been handed to the display, and
// the flushes to the display and the X server's processor time per step are
// counted. The anchor is one display frame, 16.7 ms; the step as it was
// before (pending events handled with a paint of their own: "old") runs in
// the same process for comparison.
#include "BenchStats.h"
#include "BusyMachine.h"
#include "X11Harness.h"
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "settings/OptionModel.h"
#include "views/Form1.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr double kFrameMs = 1000.0 / 60;

// Paint events of every widget, and flushes: the update requests of a window
// (each ends in one flush to the display) that painted anything.
struct Counter : QObject
{
    long paints = 0;
    long flushes = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType())
            ++m_request;
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (m_request != m_flushedRequest) {
                m_flushedRequest = m_request;
                ++flushes;
            }
        }
        return false;
    }

private:
    long m_request = 0;
    long m_flushedRequest = 0;
};

// Step 5 as it was: the pending events handled with a paint and a flush of
// their own, before the stop name is set and painted in a second one.
class PaintingTwice final : public FareDisplay
{
public:
    explicit PaintingTwice(FareDisplay& d) : m_d(d) {}
    void setCellValue(int cell, const QVariant& value) override { m_d.setCellValue(cell, value); }
    void ResetDegit(int cell, bool lit) override { m_d.ResetDegit(cell, lit); }
    void processPendingEvents() override { m_d.processPendingEvents(); }
    void processPendingInput() override { m_d.processPendingEvents(); }
    void SetChimei(const QString& name) override { m_d.SetChimei(name); }

private:
    FareDisplay& m_d;
};

int measureOne(int argc, char** argv, qint64 xPid)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::vector<StopRecord> route(kRows);
    for (size_t i = 0; i < route.size(); ++i) {
        // Short names stand still; a long one would start the scroll.
        route[i].StopName = QStringLiteral("駅前%1").arg(i % 10);
        for (int k = 0; k < kFareColumns; ++k)
            route[i].Fare[static_cast<size_t>(k)] =
                static_cast<int16_t>(170 + 10 * k + static_cast<int>(i));
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0)
        return 1;
    f.close();

    FakeClock clock; // the lamp test's sleep is recorded, not slept
    OptionModel options(clock);
    options.setText(Opt::FareDataDir, dir.path());
    RecordingPrompter prompter;
    Form1 form1(clock, prompter);
    form1.useBuiltInPictures();
    form1.move(0, 0);
    form1.show();
    FareDisplay& display = form1;
    PaintingTwice twice(display);
    RecordingRouteDisplay others; // tape, preview and locked controls
    DataIo data;
    RecordingSoundPort sound;
    FakeEntryPanel entry;
    RouteOperation op(
        {data, options, sound, clock, prompter, display, entry, others, others, others});
    RouteOperation oldOp(
        {data, options, sound, clock, prompter, twice, entry, others, others, others});
    for (int key : {10, 1, 2, 0, 11, 1}) // 系統 1 2 0, 区間 1
        op.CommandButton1_Click(key);
    op.SetRoute(1);
    if (data.StopCount() != kRows)
        return 1;
    for (int key : {10, 1, 2, 0, 11, 1})
        oldOp.CommandButton1_Click(key);
    // Let the window appear and settle before timing.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents();
    Counter counter;
    app.installEventFilter(&counter);

    const auto measure = [&](RouteOperation& o, auto step, const char* name) {
        std::vector<double> callUs, stepUs;
        const long paintsBefore = counter.paints, flushesBefore = counter.flushes;
        const double xBefore = xPid > 0 ? bench::cpuSeconds(xPid) : 0;
        constexpr int kSteps = 400;
        for (int i = 0; i < kSteps; ++i) {
            QElapsedTimer t;
            t.start();
            o.DispData(static_cast<int16_t>(step(i)));
            const qint64 called = t.nsecsElapsed();
            // What the step left to paint is painted and flushed now.
            QCoreApplication::processEvents();
            callUs.push_back(double(called) / 1000);
            stepUs.push_back(double(t.nsecsElapsed()) / 1000);
            // Steps come from clicks: the display has taken the last frame
            // before the next step begins.
            QThread::usleep(1500);
            QCoreApplication::processEvents();
        }
        const double x = xPid > 0 ? (bench::cpuSeconds(xPid) - xBefore) * 1e6 / kSteps : -1;
        std::printf("%s_call=%f %s_step=%f %s_paints=%f %s_flushes=%f %s_x=%f ", name,
                    bench::spreadOf(callUs).median, name, bench::spreadOf(stepUs).median, name,
                    double(counter.paints - paintsBefore) / kSteps, name,
                    double(counter.flushes - flushesBefore) / kSteps, name, x);
    };
    // The old step first, then the new one, then both again on the same stop.
    measure(oldOp, [](int i) { return i % kRows + 1; }, "oldchanged");
    measure(op, [](int i) { return i % kRows + 1; }, "changed");
    op.DispData(5);
    QCoreApplication::processEvents();
    measure(oldOp, [](int) { return 5; }, "oldsame");
    measure(op, [](int) { return 5; }, "same");
    std::printf("\n");
    return 0;
}

std::map<QString, double> runChild(const QString& self, const QString& platform,
                                   const QString& display, qint64 xPid)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(self, {QStringLiteral("--one"), QString::number(xPid)});
    p.waitForFinished(60000);
    return bench::keyValues(p.readAllStandardOutput());
}

} // namespace

// ROUNDS (7 unless given) fresh processes per platform, in turn; `--busy N`
// keeps N threads spinning meanwhile.
int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--one")
        return measureOne(1, argv, std::atoll(argv[2]));
    const int busy = bench::takeBusyOption(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    XvfbServer xvfb;
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::map<QString, std::vector<double>> samples[2];
    std::optional<bench::BusyMachine> load(std::in_place, busy);
    for (int r = 0; r < rounds; ++r) {
        for (const auto& [key, value] : runChild(self, QStringLiteral("xcb"), xvfb.display(), xvfb.pid()))
            samples[0][key].push_back(value);
        for (const auto& [key, value] : runChild(self, QStringLiteral("offscreen"), QString(), 0))
            samples[1][key].push_back(value);
    }
    load.reset();
    std::printf("DispData on the panel, %d processes per platform, %d threads spinning; medians "
                "of the per-process medians (10th-90th percentile)\n", rounds, busy);
    const char* names[2] = {"Xvfb", "offscreen"};
    for (int p = 0; p < 2; ++p) {
        std::printf("%s:\n", names[p]);
        for (const char* what : {"oldchanged", "changed", "oldsame", "same"}) {
            const QString w = QString::fromLatin1(what);
            const bench::Spread step = bench::spreadOf(samples[p][w + "_step"]);
            std::printf("  %-10s step %-24s us (call alone %s us), %.1f paints, %.2f flushes",
                        what, bench::show(step, "%.1f").c_str(),
                        bench::show(bench::spreadOf(samples[p][w + "_call"]), "%.1f").c_str(),
                        bench::spreadOf(samples[p][w + "_paints"]).median,
                        bench::spreadOf(samples[p][w + "_flushes"]).median);
            if (p == 0)
                std::printf(", X server %.1f us", bench::spreadOf(samples[p][w + "_x"]).median);
            std::printf("; / one frame %.4f\n", step.median / 1000 / kFrameMs);
        }
    }
    return 0;
}

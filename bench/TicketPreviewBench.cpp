// What the ticket preview adds to a stop: DispData on the real panel with the
// preview off (the baseline) and on with each sample plug-in, which reads,
// parses and draws the .4SP file at every stop. Prints microseconds per stop
// and the ratio to the baseline, measured in the same process.
#include "companion/QtCompanion.h"
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "panel/TicketPreviewPane.h"
#include "settings/OptionModel.h"
#include "views/Form1.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kStops = 40;
constexpr int kRounds = 2000;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    std::vector<StopRecord> route(kStops);
    for (int i = 0; i < kStops; ++i) {
        route[static_cast<size_t>(i)].StopName = QStringLiteral("市民文化センター前%1").arg(i);
        route[static_cast<size_t>(i)].SeiriNum = static_cast<int16_t>(i + 1);
    }
    QFile f(dir.path() + QStringLiteral("/120.hy3"));
    if (!f.open(QIODevice::WriteOnly) || f.write(writeFareFile(route)) < 0)
        return 1;
    f.close();

    FakeClock clock;
    OptionModel options(clock);
    options.setText(Opt::FareDataDir, dir.path());
    RecordingPrompter prompter;
    Form1 form1(clock, prompter);
    form1.useBuiltInPictures();
    form1.show();
    QWidget panel;
    panel.setFixedSize(600, 173);
    panel.show();
    QtCompanion companion;
    TicketPreviewPane pane(panel, companion);
    FareDisplay& display = form1;
    RecordingRouteDisplay others; // tape and locked controls
    DataIo data;
    RecordingSoundPort sound;
    FakeEntryPanel entry;
    RouteOperation op(
        {data, options, sound, clock, prompter, display, entry, others, pane, others});
    for (int key : {10, 1, 2, 0, 11, 1})
        op.CommandButton1_Click(key);
    op.SetRoute(1);
    if (data.StopCount() != kStops)
        return 1;

    const auto perStop = [&] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kRounds; ++i)
            op.DispData(static_cast<int16_t>(i % kStops + 1));
        return static_cast<double>(t.nsecsElapsed()) / 1000.0 / kRounds;
    };

    options.setTick(Opt::UseSeiriPrev, 0);
    perStop(); // warm up
    const double baseline = perStop();
    std::printf("%-36s %8.1f us/stop  1.00\n", "DispData, preview off", baseline);
    options.setTick(Opt::UseSeiriPrev, 1);
    for (const char* plugin : {"ticket-plain.4SP", "ticket-barcode.4SP"}) {
        const QString path = QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/") + QLatin1String(plugin);
        options.setText(Opt::SeiriPlgPath, path);
        pane.setPreviewSize(220, 112);
        const double on = perStop();
        const QByteArray label = QByteArray("DispData, preview ") + plugin;
        std::printf("%-36s %8.1f us/stop  %.2f\n", label.constData(), on, on / baseline);
    }
    return 0;
}

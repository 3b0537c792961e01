// A remote call to its reply: a client on its own connection calls the board
// interface's Forward, whose handler does a fixed amount of work, and the time
// beyond that work is what the call costs (target: at most 2 ms). Baselines of
// the same run: the bus daemon's own round trip (GetId), and a bare Qt D-Bus
// slot doing the same work and replying at once, without the request queue.
// Run it on a private bus: dbus-run-session -- remote_call_bench
#include "remote/BoardControl.h"
#include "remote/RemoteService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// A board whose Forward spins for workUs microseconds and records how long it took.
class WorkBoard final : public RemoteBoard
{
public:
    BoardState state() const override { return shown; }
    bool enabled(BoardButton) const override { return true; }
    bool checked(BoardButton) const override { return false; }
    void press(BoardButton) override
    {
        QElapsedTimer t;
        t.start();
        while (t.nsecsElapsed() < workUs * 1000) {
        }
        ++shown.row;
        lastWorkNs = t.nsecsElapsed();
    }
    bool busy() const override { return false; }
    bool modalOpen() const override { return false; }
    void setMessageHandler(std::function<void(const QString&)>) override {}
    void setChangeHandler(std::function<void()>) override {}

    BoardState shown;
    qint64 workUs = 0;
    std::atomic<qint64> lastWorkNs{0};
};

// The baseline: the same work in a plain exported slot.
class BareService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.faredisplay.BenchBare")
public:
    explicit BareService(WorkBoard& board) : m_board(board) {}
public slots:
    void Spin() { m_board.press(BoardButton::Forward); }

private:
    WorkBoard& m_board;
};

struct Stats
{
    double median, p95;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 95 / 100]};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection serviceBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench-service"));
    if (!serviceBus.isConnected()) {
        std::fprintf(stderr, "no session bus: run under dbus-run-session\n");
        return 1;
    }
    WorkBoard board;
    RemoteService service(board, serviceBus);
    serviceBus.registerObject(QLatin1String(remote::kObjectPath), &service,
                              QDBusConnection::ExportAllSlots |
                                  QDBusConnection::ExportAllProperties);
    BareService bare(board);
    serviceBus.registerObject(QStringLiteral("/bare"), &bare, QDBusConnection::ExportAllSlots);
    const QString serviceName = serviceBus.baseService();

    constexpr int kCalls = 400;
    struct Result
    {
        const char* what;
        qint64 workUs;
        std::vector<double> roundTripMs, beyondMs;
    };
    std::vector<Result> results;
    std::vector<double> busMs;

    std::unique_ptr<QThread> client(QThread::create([&] {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                            QStringLiteral("bench-client"));
        const auto timed = [&](const QDBusMessage& m) {
            QElapsedTimer t;
            t.start();
            bus.call(m, QDBus::Block, 5000);
            return double(t.nsecsElapsed()) / 1e6;
        };
        const QDBusMessage getId = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
        for (int i = 0; i < kCalls; ++i)
            busMs.push_back(timed(getId));
        const QDBusMessage forward = QDBusMessage::createMethodCall(
            serviceName, QLatin1String(remote::kObjectPath), QLatin1String(remote::kInterface),
            QStringLiteral("Forward"));
        const QDBusMessage spin = QDBusMessage::createMethodCall(
            serviceName, QStringLiteral("/bare"), QStringLiteral("io.github.faredisplay.BenchBare"),
            QStringLiteral("Spin"));
        for (qint64 work : {qint64(0), qint64(1000), qint64(5000)}) {
            board.workUs = work;
            Result r{"Forward", work, {}, {}};
            Result b{"bare slot", work, {}, {}};
            // Interleaved, so that both see the same load of the machine.
            for (int i = 0; i < kCalls; ++i) {
                for (Result* which : {&r, &b}) {
                    const double ms = timed(which == &r ? forward : spin);
                    which->roundTripMs.push_back(ms);
                    which->beyondMs.push_back(ms - double(board.lastWorkNs.load()) / 1e6);
                }
            }
            results.push_back(std::move(r));
            results.push_back(std::move(b));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
        QMetaObject::invokeMethod(
            &app, [&app] { app.quit(); }, Qt::QueuedConnection);
    }));
    client->start();
    app.exec();
    client->wait();

    const Stats bus = stats(busMs);
    std::printf("bus daemon round trip (GetId)          median %6.3f  p95 %6.3f ms\n", bus.median,
                bus.p95);
    bool within = true;
    for (const Result& r : results) {
        const Stats rt = stats(r.roundTripMs);
        const Stats beyond = stats(r.beyondMs);
        std::printf("%-9s handler %4lld us: round trip median %6.3f p95 %6.3f ms; beyond the "
                    "handler median %6.3f p95 %6.3f ms (%.1fx the bus round trip)\n",
                    r.what, static_cast<long long>(r.workUs), rt.median, rt.p95, beyond.median,
                    beyond.p95, beyond.median / bus.median);
        if (r.what == std::string_view("Forward"))
            within = within && beyond.median <= 2.0;
    }
    std::printf("%s: the median beyond the handler is %s 2 ms\n", within ? "ok" : "SLOW",
                within ? "within" : "above");
    return within ? 0 : 1;
}

#include "RemoteCallBench.moc"

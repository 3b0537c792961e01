// Time and memory of `vanta-hy3 gtfs` on a feed as large as a published one
// (63,745 fare rules, about 2.9 MB of text) and on two and four times that,
// against merely reading the feed's files out of the same archive in the same
// run: one route, and every route as --all reads them. Per MB of text both must
// stay flat as the feed grows (linear), and an import of one route under 2 s.
// Memory is the peak resident growth of a child process doing the work.
#include "GtfsFixture.h"
#include "tools/GtfsImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRules = 63'745;
constexpr int kStopsPerRoute = 39;
constexpr int kTripsPerRoute = 15;
constexpr int kRouteStep = 17; // routes overlap: route r starts at stop r * kRouteStep

struct Feed
{
    GtfsFiles files;
    int routes = 0;
    qsizetype textBytes = 0;
};

// Routes over a shared pool of stops, one zone a stop, a rule for every
// forward pair of each route's stops until the count is reached.
Feed makeFeed(int scale)
{
    Feed feed;
    const int kRules = ::kRules * scale;
    const int routes = kRules / (kStopsPerRoute * (kStopsPerRoute - 1) / 2) + 1;
    const int stops = (routes - 1) * kRouteStep + kStopsPerRoute;
    QByteArray& stopsTxt = feed.files["stops.txt"];
    stopsTxt = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n";
    for (int s = 0; s < stops; ++s)
        stopsTxt += "S" + QByteArray::number(s) + "," +
                    QStringLiteral("停留所%1番").arg(s).toUtf8() + ",35.0,139.0,Z" +
                    QByteArray::number(s) + "\n";

    QByteArray& fares = feed.files["fare_attributes.txt"];
    fares = "fare_id,price,currency_type,payment_method,transfers\n";
    for (int k = 1; k < kStopsPerRoute; ++k)
        fares +=
            "F" + QByteArray::number(k) + "," + QByteArray::number(150 + 10 * k) + ",JPY,0,0\n";

    QByteArray& routesTxt = feed.files["routes.txt"];
    QByteArray& trips = feed.files["trips.txt"];
    QByteArray& times = feed.files["stop_times.txt"];
    QByteArray& rules = feed.files["fare_rules.txt"];
    routesTxt = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
    trips = "route_id,service_id,trip_id,direction_id\n";
    times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
    int ruleCount = 0;
    for (int r = 0; r < routes; ++r) {
        const QByteArray route = "R" + QByteArray::number(r);
        routesTxt += route + ",A," + QByteArray::number(r) + ",,3\n";
        for (int t = 0; t < kTripsPerRoute; ++t) {
            const QByteArray trip = route + "_" + QByteArray::number(t);
            trips += route + ",WD," + trip + ",0\n";
            for (int i = 0; i < kStopsPerRoute; ++i) {
                const QByteArray time = QByteArray::number(10 + t) + ":" +
                                        QByteArray::number(10 + i).rightJustified(2, '0') + ":00";
                times += trip + "," + time + "," + time + ",S" +
                         QByteArray::number(r * kRouteStep + i) + "," + QByteArray::number(i + 1) +
                         "\n";
            }
        }
        for (int i = 0; i < kStopsPerRoute && ruleCount < kRules; ++i) {
            for (int j = i + 1; j < kStopsPerRoute && ruleCount < kRules; ++j, ++ruleCount)
                rules += "F" + QByteArray::number(j - i) + "," + route + ",Z" +
                         QByteArray::number(r * kRouteStep + i) + ",Z" +
                         QByteArray::number(r * kRouteStep + j) + ",\n";
        }
    }
    feed.routes = routes;
    for (const auto& [name, bytes] : feed.files)
        feed.textBytes += bytes.size();
    return feed;
}

// The median of runs of work, in milliseconds.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

long statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')[0]
                .toLong();
    }
    return 0;
}

struct Measure
{
    double ms = 0;
    double mib = 0; // peak resident growth
    bool ok = false;
};

// work in a child process of its own, so that its peak memory is its alone.
Measure inChild(int runs, const std::function<bool()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // Memory the parent freed goes back first, so that reusing it is not free here.
        ::malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // the peak starts again from here
        clear.close();
        const long base = statusKiB("VmRSS:");
        bool ok = true;
        Measure m;
        m.ms = medianMs(runs, [&] { ok &= work(); });
        m.mib = static_cast<double>(statusKiB("VmHWM:") - base) / 1024.0;
        m.ok = ok;
        (void)!::write(fds[1], &m, sizeof m);
        ::_exit(0);
    }
    ::close(fds[1]);
    Measure m;
    if (::read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m))
        m.ok = false;
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return m;
}

struct Row
{
    double mb = 0;
    Measure read, one, all;
    int stops = 0;
    int patterns = 0;
};

} // namespace

int main()
{
    constexpr int kRuns = 5;
    std::vector<Row> rows;
    bool failed = false;
    for (int scale : {1, 2, 4}) {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("feed.zip"));
        Row row;
        QString route;
        QString trip;
        {
            const Feed feed = makeFeed(scale);
            if (!writeGtfsZip(archive, feed.files)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(archive));
                return 1;
            }
            row.mb = static_cast<double>(feed.textBytes) / 1e6;
            // The last route whose every pair of stops has its rule.
            route = QStringLiteral("R%1").arg(feed.routes - 2);
            trip = route + QStringLiteral("_%1").arg(kTripsPerRoute - 1);
            std::printf("feed %dx: %d fare rules, %d routes, %lld bytes of text, zip of %lld "
                        "bytes\n",
                        scale, kRules * scale, feed.routes, static_cast<long long>(feed.textBytes),
                        static_cast<long long>(QFileInfo(archive).size()));
        }
        const QStringList names{
            QStringLiteral("stops.txt"),           QStringLiteral("routes.txt"),
            QStringLiteral("trips.txt"),           QStringLiteral("stop_times.txt"),
            QStringLiteral("fare_attributes.txt"), QStringLiteral("fare_rules.txt")};
        row.read = inChild(kRuns, [&] {
            hy3::GtfsFeed f;
            bool ok = !f.open(archive).has_value();
            for (const QString& name : names) {
                QByteArray content;
                bool present = false;
                ok &= !f.read(name, content, present).has_value() && present;
            }
            return ok;
        });
        row.one = inChild(kRuns, [&] {
            hy3::GtfsFeed f;
            if (f.open(archive))
                return false;
            const hy3::GtfsImport imported = hy3::importGtfsRoute(f, route, trip);
            if (imported.error) {
                std::fprintf(stderr, "%s\n", qPrintable(*imported.error));
                return false;
            }
            (void)writeFareFile(imported.route.stops);
            (void)hy3::writeTapeFile(imported.route.announcements);
            return imported.route.stops.size() == static_cast<size_t>(kStopsPerRoute);
        });
        row.all = inChild(kRuns, [&] {
            hy3::GtfsFeed f;
            if (f.open(archive))
                return false;
            const hy3::GtfsCatalog catalog = hy3::GtfsCatalog::read(f, {});
            if (catalog.error())
                return false;
            // Routes past the rule count have no rules and are refused: that is work too.
            for (size_t r = 0; r < catalog.routes().size(); ++r) {
                for (size_t p = 0; p < catalog.routes()[r].patterns.size(); ++p)
                    (void)writeFareFile(catalog.importPattern(r, p).route.stops);
            }
            return true;
        });
        failed |= !row.read.ok || !row.one.ok || !row.all.ok;
        rows.push_back(row);
    }
    if (failed) {
        std::fprintf(stderr, "the feed did not read or import\n");
        return 1;
    }
    std::printf("\n%-6s %8s %22s %22s %22s\n", "feed", "MB text", "reading files", "one route",
                "every route (--all)");
    std::printf("%-6s %8s %11s %10s %11s %10s %11s %10s\n", "", "", "ms/MB", "MiB/MB", "ms/MB",
                "MiB/MB", "ms/MB", "MiB/MB");
    const char* names[] = {"1x", "2x", "4x"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::printf("%-6s %8.2f %11.2f %10.2f %11.2f %10.2f %11.2f %10.2f\n", names[i], r.mb,
                    r.read.ms / r.mb, r.read.mib / r.mb, r.one.ms / r.mb, r.one.mib / r.mb,
                    r.all.ms / r.mb, r.all.mib / r.mb);
    }
    const Row& small = rows.front();
    const Row& large = rows.back();
    std::printf("\none route at 1x: %.1f ms, %.2f x reading the files\n", small.one.ms,
                small.one.ms / small.read.ms);
    std::printf("per MB at 4x against 1x (1.00 is linear): one route %.2f time, %.2f memory; "
                "every route %.2f time, %.2f memory\n",
                (large.one.ms / large.mb) / (small.one.ms / small.mb),
                (large.one.mib / large.mb) / std::max(0.01, small.one.mib / small.mb),
                (large.all.ms / large.mb) / (small.all.ms / small.mb),
                (large.all.mib / large.mb) / std::max(0.01, small.all.mib / small.mb));
    std::printf("limit 2000 ms for one route: %s\n", small.one.ms < 2000.0 ? "met" : "MISSED");
    return small.one.ms < 2000.0 ? 0 : 1;
}

// Time of `vanta-hy3 gtfs` on a feed as large as a published one (63,745 fare
// rules, about 2.9 MB of text), against merely reading the feed's files out of
// the same archive in the same run. An import must stay under 2 s.
#include "GtfsFixture.h"
#include "tools/GtfsImport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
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
Feed makeFeed()
{
    Feed feed;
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

} // namespace

int main()
{
    const Feed feed = makeFeed();
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("feed.zip"));
    if (!writeGtfsZip(archive, feed.files)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(archive));
        return 1;
    }
    // The last route whose every pair of stops has its rule.
    const QString route = QStringLiteral("R%1").arg(feed.routes - 2);
    const QString trip = route + QStringLiteral("_%1").arg(kTripsPerRoute - 1);
    std::printf("feed: %d fare rules, %d routes, %lld bytes of text, zip of %lld bytes\n", kRules,
                feed.routes, static_cast<long long>(feed.textBytes),
                static_cast<long long>(QFileInfo(archive).size()));

    constexpr int kRuns = 7;
    bool failed = false;
    const double read = medianMs(kRuns, [&] {
        hy3::GtfsFeed f;
        failed |= f.open(archive).has_value();
        for (const auto& [name, bytes] : feed.files) {
            QByteArray content;
            bool present = false;
            failed |= f.read(name, content, present).has_value() || content.size() != bytes.size();
        }
    });
    int stops = 0;
    const double import = medianMs(kRuns, [&] {
        hy3::GtfsFeed f;
        failed |= f.open(archive).has_value();
        const hy3::GtfsImport imported = hy3::importGtfsRoute(f, route, trip);
        if (imported.error) {
            std::fprintf(stderr, "%s\n", qPrintable(*imported.error));
            failed = true;
        }
        stops = static_cast<int>(imported.route.stops.size());
        (void)writeFareFile(imported.route.stops);
        (void)hy3::writeTapeFile(imported.route.announcements);
    });
    if (failed) {
        std::fprintf(stderr, "the feed did not read or import\n");
        return 1;
    }
    std::printf("reading the files out of the archive: %.1f ms (median of %d)\n", read, kRuns);
    std::printf("importing trip %s of route %s (%d stops): %.1f ms, %.2f x reading the files\n",
                qPrintable(trip), qPrintable(route), stops, import, import / read);
    std::printf("limit 2000 ms: %s\n", import < 2000.0 ? "met" : "MISSED");
    return import < 2000.0 ? 0 : 1;
}

// Fuzz target for vanta-hy3 gtfs: any bytes, cut at NUL bytes into stops.txt,
// routes.txt, trips.txt, stop_times.txt, fare_attributes.txt and fare_rules.txt
// (files after the last piece are missing), go through --all's reading and
// every pattern's import without crashing. What imports is a route the display
// loads: 2..301 stops, ticket numbers from 1 rising by at most one, fares only
// in the cells of tickets issued, a written file that reads back the same. Each
// table also reads the same in small pieces as whole, or is refused both ways.
#include "fare/FareFile.h"
#include "tools/GtfsFeed.h"
#include "tools/GtfsImport.h"

#include "PieceStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::string records(hy3::GtfsTable& t)
{
    std::string out;
    if (auto e = t.start())
        return "start: " + e->what.toStdString();
    while (t.next()) {
        out += std::to_string(t.line()) + ":";
        for (int c = 0; c < 8; ++c)
            out += "|" + t.field(c).toByteArray().toStdString();
        out += "\n";
    }
    if (t.error())
        out += "error " + std::to_string(t.error()->line) + ": " + t.error()->what.toStdString();
    return out;
}

void checkRoute(const hy3::GtfsRoute& route)
{
    const size_t n = route.stops.size();
    require(n >= 2 && n <= static_cast<size_t>(kFareRows), "a route outside 2..301 stops");
    require(route.timetable.size() == n && route.announcements.size() == n - 1,
            "timetable or announcements do not match the stops");
    require(route.tickets >= 1 && route.tickets <= kFareColumns, "ticket count out of range");
    int before = 0;
    for (const StopRecord& s : route.stops) {
        require(s.SeiriNum == before || s.SeiriNum == before + 1, "ticket numbers skip");
        before = s.SeiriNum;
        for (int k = s.SeiriNum + 1; k <= kFareColumns; ++k)
            require(s.Fare[static_cast<size_t>(k - 1)] == 0, "a fare for a ticket not issued");
    }
    require(route.stops.front().SeiriNum == 1 && before == route.tickets, "ticket numbers");
    const FareFileResult back = parseFareFile(writeFareFile(route.stops), 1);
    require(back.status == FareFileStatus::Ok && back.records.size() == n,
            "a written route does not load");
    for (size_t i = 0; i < n; ++i)
        require(back.records[i].Fare == route.stops[i].Fare, "a fare changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const char* const names[] = {"stops.txt",      "routes.txt",          "trips.txt",
                                        "stop_times.txt", "fare_attributes.txt", "fare_rules.txt"};
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> parts = input.split('\0');
    for (size_t i = 0; i < std::size(names); ++i) {
        const QString path = QDir(dir.path()).filePath(QLatin1String(names[i]));
        QFile::remove(path);
        if (static_cast<qsizetype>(i) >= parts.size())
            continue;
        const QByteArray& part = parts[static_cast<qsizetype>(i)];
        QFile f(path);
        require(f.open(QIODevice::WriteOnly) && f.write(part) == part.size(),
                "cannot write the feed");

        hy3::GtfsTable whole{QByteArrayView(part)};
        const std::string expected = records(whole);
        hy3::GtfsTable streamed(std::make_unique<PieceStream>(part, 1 + (size % 7)));
        const std::string got = records(streamed);
        // A whole file that is not UTF-8 is refused at once; in pieces, where the reading
        // meets it or at an earlier error.
        const bool refusedWhole = expected.rfind("start: the text is not UTF-8", 0) == 0;
        require(got == expected || (refusedWhole && (got.rfind("start: ", 0) == 0 ||
                                                     got.find("error ") != std::string::npos)),
                "a table reads otherwise in pieces");
    }

    hy3::GtfsFeed feed;
    require(!feed.open(dir.path()).has_value(), "the folder does not open");
    hy3::GtfsOptions options;
    options.onConflict = size % 2 ? hy3::OnConflict::Lowest : hy3::OnConflict::Refuse;
    if (size % 3 == 0)
        options.missingFare = 0;
    options.numbering =
        size % 5 == 0 ? hy3::TicketNumbering::ByZone : hy3::TicketNumbering::ByFares;
    options.noFares = size % 11 == 0;
    const hy3::GtfsCatalog catalog = hy3::GtfsCatalog::read(feed, options);
    if (catalog.error()) {
        require(!catalog.error()->isEmpty(), "an empty refusal");
        return 0;
    }
    for (size_t r = 0; r < catalog.routes().size(); ++r) {
        for (size_t p = 0; p < catalog.routes()[r].patterns.size(); ++p) {
            const hy3::GtfsImport imported = catalog.importPattern(r, p);
            if (imported.error)
                require(!imported.error->isEmpty(), "an empty refusal");
            else
                checkRoute(imported.route);
        }
    }
    return 0;
}

// Trip patterns of a GTFS-JP feed as the display's routes: stop names as
// passengers read them, in trip order; ticket numbers where the fare table
// changes; the fare from every ticket to every stop from fare_attributes.txt
// and fare_rules.txt; an announcement "次は、…です。" linked to stepping for
// every stop after the first; and the trip's timetable.
#pragma once

#include "fare/FareFile.h"
#include "tools/GtfsFeed.h"
#include "tools/RouteCsv.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace hy3 {

enum class TicketNumbering
{
    ByFares, // consecutive stops whose fares to every later stop agree share a number
    ByZone,  // a new number wherever the trip enters another fare zone
};

enum class OnConflict
{
    Refuse,
    Lowest,
    Highest,
};

struct GtfsOptions
{
    TicketNumbering numbering = TicketNumbering::ByFares;
    OnConflict onConflict = OnConflict::Refuse;
    std::optional<int16_t> missingFare; // written, with a warning, where the feed has no fare
    bool noFares = false;               // names, numbers by position and announcements only
    // Stop times kept in memory at most (24 bytes each), for the trips read: far
    // above the largest published bus feeds; a feed over it is refused.
    qint64 mostStopTimes = 10'000'000;
};

struct GtfsTimetableRow
{
    QString arrival; // HH:MM:SS, hours may pass 23; empty where the feed gives none
    QString departure;
};

struct GtfsRoute
{
    QString routeId;
    QString tripId;                // the trip whose stops were taken
    std::vector<StopRecord> stops; // names as shown
    QStringList fullNames;         // names as the feed writes them
    std::vector<TapeLine> announcements;
    std::vector<GtfsTimetableRow> timetable; // one per stop
    int tickets = 0;
    int sameZoneCells = 0;  // cells without a rule of their own, given lowestFare
    int16_t lowestFare = 0; // the lowest fare between two stops of the trip
};

struct GtfsImport
{
    GtfsRoute route;
    std::optional<QString> error; // one line: FEED/FILE:LINE: what
    QStringList warnings;         // kept when the import is refused too
};

struct GtfsPattern
{
    QString firstTripId; // the trip to pass as --trip
    int trips = 0;
    int stops = 0;
    QString firstStop; // full names
    QString lastStop;
};

struct GtfsRouteInfo
{
    QString id;
    QString shortName;
    QString longName;
    std::vector<GtfsPattern> patterns; // in the order trips.txt first runs them
};

// A feed read once, then imported pattern by pattern.
class GtfsCatalog
{
public:
    GtfsCatalog();
    ~GtfsCatalog();
    GtfsCatalog(GtfsCatalog&&) noexcept;
    GtfsCatalog& operator=(GtfsCatalog&&) noexcept;

    // Reads the feed's routes, trips, stop times and stops, and its fares
    // unless options.noFares. With a routeId only that route's trips are kept,
    // with a tripId only that trip. error is set when the feed cannot be read.
    static GtfsCatalog read(const GtfsFeed& feed, const GtfsOptions& options,
                            const std::optional<QString>& routeId = std::nullopt,
                            const std::optional<QString>& tripId = std::nullopt);

    const std::optional<QString>& error() const;
    const QStringList& warnings() const; // about the feed as a whole
    const std::vector<GtfsRouteInfo>& routes() const;

    // Route r (an index into routes()), pattern p; the pattern's first trip.
    GtfsImport importPattern(size_t r, size_t p) const;
    // The trip the catalog was read for, or the route's only pattern.
    GtfsImport importChosen() const;

    struct Data;

private:
    std::unique_ptr<Data> m_data;
};

// routeId and tripId as routes.txt and trips.txt write them; without a tripId
// the route must run a single trip pattern, and without a routeId the trip names it.
GtfsImport importGtfsRoute(const GtfsFeed& feed, const std::optional<QString>& routeId,
                           const std::optional<QString>& tripId, const GtfsOptions& options = {});

// The name a passenger reads: the platform suffix (１番のりば, 2番乗り場, 3番線)
// taken off, unless nothing would be left.
QString withoutPlatform(const QString& name);

} // namespace hy3

#include "tools/GtfsImport.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace hy3 {

namespace {

constexpr const char* kFareAttributes = "fare_attributes.txt";
constexpr const char* kFareRules = "fare_rules.txt";
constexpr const char* kRoutes = "routes.txt";
constexpr const char* kTrips = "trips.txt";
constexpr const char* kStopTimes = "stop_times.txt";
constexpr const char* kStops = "stops.txt";

// A refusal on its way out of the importer; caught in importGtfsRoute.
struct Refusal
{
    QString message;
};

// A lookup key that does not copy the bytes; valid while the view is.
QByteArray keyOf(QByteArrayView view)
{
    return QByteArray::fromRawData(view.data(), view.size());
}

QString quoted(QByteArrayView id)
{
    return u'"' + QString::fromUtf8(id) + u'"';
}

QString quoted(const QByteArray& id)
{
    return quoted(QByteArrayView(id));
}

// A whole number of yen for a fare cell: "210", "210.0"; nullopt otherwise.
std::optional<int> parseYen(QByteArrayView text)
{
    text = text.trimmed();
    const qsizetype dot = text.indexOf('.');
    QByteArrayView whole = dot < 0 ? text : text.first(dot);
    if (dot >= 0) {
        const QByteArrayView fraction = text.sliced(dot + 1);
        if (!std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
            return std::nullopt;
    }
    if (whole.isEmpty() || whole.size() > 9 ||
        !std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return whole.toInt();
}

std::optional<long long> parseSequence(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return text.toLongLong();
}

QString announcementFor(const QString& stopName)
{
    return QStringLiteral("次は、%1です。").arg(stopName);
}

struct LoadedTable
{
    QByteArray bytes; // the table reads from these
    std::unique_ptr<GtfsTable> rows;
};

struct StopTime
{
    long long sequence = 0;
    QByteArray stopId;
    int line = 0;
};

struct Trip
{
    QByteArray id;
    int line = 0;
    std::vector<StopTime> stops;
};

struct Stop
{
    QString name;
    QByteArray zone;
    int line = 0;
};

struct FareRule
{
    int16_t price = 0;
    QByteArray fareId;
    int line = 0;
    // The first rule for the same route, origin and destination with another price.
    int otherLine = 0;
    int16_t otherPrice = 0;
    QByteArray otherFareId;
};

class Importer
{
public:
    Importer(const GtfsFeed& feed, const QString& routeId, const std::optional<QString>& tripId)
        : m_feed(feed), m_routeId(routeId.toUtf8())
    {
        if (tripId)
            m_tripId = tripId->toUtf8();
    }

    GtfsRoute run(QStringList& warnings);

private:
    [[noreturn]] void refuse(const char* file, int line, const QString& what) const
    {
        const QString where = m_feed.where(QString::fromLatin1(file));
        if (line > 0)
            throw Refusal{QStringLiteral("%1:%2: %3").arg(where).arg(line).arg(what)};
        throw Refusal{QStringLiteral("%1: %2").arg(where, what)};
    }

    LoadedTable load(const char* file, const QString& whenMissing) const;
    int need(const LoadedTable& table, const char* file, const char* column) const;
    void finish(const LoadedTable& table, const char* file) const;

    void readFares();
    void findRoute();
    void readTrips();
    void readStopTimes();
    const Trip& chooseTrip();
    void readStops(const QSet<QByteArray>& wanted);
    void readFareRules(const QSet<QByteArray>& zones, QStringList& warnings);
    const FareRule* fareFor(const QByteArray& origin, const QByteArray& destination) const;
    QString zoneText(const QByteArray& zone, const QString& stopName) const;
    const Stop& stopOf(const StopTime& s) const { return *m_stops.constFind(s.stopId); }

    const GtfsFeed& m_feed;
    QByteArray m_routeId;
    std::optional<QByteArray> m_tripId;

    QHash<QByteArray, int16_t> m_fares; // fare_id -> price
    QHash<QByteArray, int> m_fareLines;
    std::vector<Trip> m_trips;
    QHash<QByteArray, size_t> m_tripIndex;
    QHash<QByteArray, Stop> m_stops;
    // By origin and destination zone; an empty zone stands for any.
    QHash<QByteArray, FareRule> m_routeRules;
    QHash<QByteArray, FareRule> m_allRouteRules;
};

QByteArray ruleKey(QByteArrayView origin, QByteArrayView destination)
{
    return QByteArray::number(origin.size()) + ':' + origin.toByteArray() +
           destination.toByteArray();
}

LoadedTable Importer::load(const char* file, const QString& whenMissing) const
{
    LoadedTable table;
    bool present = false;
    if (auto error = m_feed.read(QString::fromLatin1(file), table.bytes, present))
        throw Refusal{*error};
    if (!present)
        refuse(file, 0, whenMissing);
    table.rows = std::make_unique<GtfsTable>(table.bytes);
    if (auto error = table.rows->start())
        refuse(file, error->line, error->what);
    return table;
}

int Importer::need(const LoadedTable& table, const char* file, const char* column) const
{
    const int c = table.rows->column(column);
    if (c < 0)
        refuse(file, 1, QStringLiteral("the header has no column %1").arg(QLatin1String(column)));
    return c;
}

void Importer::finish(const LoadedTable& table, const char* file) const
{
    if (const auto& error = table.rows->error())
        refuse(file, error->line, error->what);
}

void Importer::readFares()
{
    const LoadedTable table =
        load(kFareAttributes, QStringLiteral("the feed has no fares: there is no such file"));
    GtfsTable& rows = *table.rows;
    const int id = need(table, kFareAttributes, "fare_id");
    const int price = need(table, kFareAttributes, "price");
    const int currency = need(table, kFareAttributes, "currency_type");
    while (rows.next()) {
        if (rows.isBlank())
            continue;
        const QByteArrayView fareId = rows.field(id);
        if (fareId.isEmpty())
            refuse(kFareAttributes, rows.line(), QStringLiteral("fare_id is empty"));
        if (rows.field(currency).trimmed() != "JPY")
            refuse(kFareAttributes, rows.line(),
                   QStringLiteral("fare %1 is in currency_type %2: the display shows yen, so "
                                  "only JPY fares can be imported")
                       .arg(quoted(fareId), quoted(rows.field(currency))));
        const auto yen = parseYen(rows.field(price));
        if (!yen)
            refuse(kFareAttributes, rows.line(),
                   QStringLiteral("price %1 of fare %2 is not a whole number of yen")
                       .arg(quoted(rows.field(price)), quoted(fareId)));
        if (*yen > 32767)
            refuse(kFareAttributes, rows.line(),
                   QStringLiteral("price %1 of fare %2 is more than a fare cell holds (32767)")
                       .arg(*yen)
                       .arg(quoted(fareId)));
        if (const auto seen = m_fareLines.constFind(keyOf(fareId)); seen != m_fareLines.cend())
            refuse(kFareAttributes, rows.line(),
                   QStringLiteral("fare_id %1 is defined twice, first at row %2")
                       .arg(quoted(fareId))
                       .arg(*seen));
        m_fares.insert(fareId.toByteArray(), static_cast<int16_t>(*yen));
        m_fareLines.insert(fareId.toByteArray(), rows.line());
    }
    finish(table, kFareAttributes);
    if (m_fares.isEmpty())
        refuse(kFareAttributes, 0, QStringLiteral("the feed has no fares: the file lists none"));
}

void Importer::findRoute()
{
    const LoadedTable table = load(kRoutes, QStringLiteral("the feed has no such file"));
    const int id = need(table, kRoutes, "route_id");
    while (table.rows->next()) {
        if (table.rows->field(id) == m_routeId)
            return;
    }
    finish(table, kRoutes);
    refuse(kRoutes, 0, QStringLiteral("there is no route_id %1").arg(quoted(m_routeId)));
}

void Importer::readTrips()
{
    const LoadedTable table = load(kTrips, QStringLiteral("the feed has no such file"));
    GtfsTable& rows = *table.rows;
    const int route = need(table, kTrips, "route_id");
    const int id = need(table, kTrips, "trip_id");
    while (rows.next()) {
        const QByteArrayView tripId = rows.field(id);
        if (tripId.isEmpty())
            continue;
        const bool wanted = !m_tripId || tripId == *m_tripId;
        if (rows.field(route) != m_routeId) {
            if (m_tripId && wanted)
                refuse(kTrips, rows.line(),
                       QStringLiteral("trip %1 runs route %2, not %3")
                           .arg(quoted(tripId), quoted(rows.field(route)), quoted(m_routeId)));
            continue;
        }
        if (!wanted || m_tripIndex.contains(keyOf(tripId)))
            continue;
        m_tripIndex.insert(tripId.toByteArray(), m_trips.size());
        m_trips.push_back(Trip{tripId.toByteArray(), rows.line(), {}});
    }
    finish(table, kTrips);
    if (m_tripId && m_trips.empty())
        refuse(kTrips, 0, QStringLiteral("there is no trip_id %1").arg(quoted(*m_tripId)));
    if (m_trips.empty())
        refuse(kTrips, 0, QStringLiteral("route %1 has no trips").arg(quoted(m_routeId)));
}

void Importer::readStopTimes()
{
    const LoadedTable table = load(kStopTimes, QStringLiteral("the feed has no such file"));
    GtfsTable& rows = *table.rows;
    const int trip = need(table, kStopTimes, "trip_id");
    const int stop = need(table, kStopTimes, "stop_id");
    const int sequence = need(table, kStopTimes, "stop_sequence");
    while (rows.next()) {
        const auto found = m_tripIndex.constFind(keyOf(rows.field(trip)));
        if (found == m_tripIndex.cend())
            continue;
        const auto n = parseSequence(rows.field(sequence));
        if (!n)
            refuse(kStopTimes, rows.line(),
                   QStringLiteral("stop_sequence %1 is not a whole number")
                       .arg(quoted(rows.field(sequence))));
        m_trips[*found].stops.push_back(StopTime{*n, rows.field(stop).toByteArray(), rows.line()});
    }
    finish(table, kStopTimes);

    for (Trip& t : m_trips) {
        std::stable_sort(t.stops.begin(), t.stops.end(), [](const StopTime& a, const StopTime& b) {
            return a.sequence < b.sequence;
        });
        const auto twice = std::adjacent_find(
            t.stops.begin(), t.stops.end(),
            [](const StopTime& a, const StopTime& b) { return a.sequence == b.sequence; });
        if (twice != t.stops.end())
            refuse(kStopTimes, std::max(twice->line, (twice + 1)->line),
                   QStringLiteral("trip %1 has stop_sequence %2 twice (rows %3 and %4)")
                       .arg(quoted(t.id))
                       .arg(twice->sequence)
                       .arg(std::min(twice->line, (twice + 1)->line))
                       .arg(std::max(twice->line, (twice + 1)->line)));
    }
}

const Trip& Importer::chooseTrip()
{
    if (m_tripId) {
        const Trip& t = m_trips.front();
        if (t.stops.empty())
            refuse(kStopTimes, 0, QStringLiteral("trip %1 has no stops").arg(quoted(t.id)));
        return t;
    }
    // Trips that stop at the same stops in the same order are one pattern.
    struct Pattern
    {
        size_t firstTrip = 0;
        int trips = 0;
    };
    std::vector<Pattern> patterns;
    QHash<QByteArray, size_t> byStops;
    for (size_t i = 0; i < m_trips.size(); ++i) {
        if (m_trips[i].stops.empty())
            continue;
        QByteArray key;
        for (const StopTime& s : m_trips[i].stops)
            key += QByteArray::number(s.stopId.size()) + ':' + s.stopId;
        const auto found = byStops.constFind(key);
        if (found != byStops.cend()) {
            ++patterns[*found].trips;
            continue;
        }
        byStops.insert(key, patterns.size());
        patterns.push_back(Pattern{i, 1});
    }
    if (patterns.empty())
        refuse(kStopTimes, 0,
               QStringLiteral("no trip of route %1 has stops").arg(quoted(m_routeId)));
    if (patterns.size() == 1)
        return m_trips[patterns.front().firstTrip];

    constexpr size_t kListed = 6;
    QSet<QByteArray> ends;
    for (size_t p = 0; p < std::min(kListed, patterns.size()); ++p) {
        const Trip& t = m_trips[patterns[p].firstTrip];
        ends << t.stops.front().stopId << t.stops.back().stopId;
    }
    readStops(ends);
    QStringList listed;
    for (size_t p = 0; p < std::min(kListed, patterns.size()); ++p) {
        const Trip& t = m_trips[patterns[p].firstTrip];
        listed << QStringLiteral("%1 (%2 → %3, %4 stops, %5 trip(s))")
                      .arg(QString::fromUtf8(t.id), m_stops.value(t.stops.front().stopId).name,
                           m_stops.value(t.stops.back().stopId).name)
                      .arg(t.stops.size())
                      .arg(patterns[p].trips);
    }
    if (patterns.size() > kListed)
        listed << QStringLiteral("and %1 more").arg(patterns.size() - kListed);
    refuse(kTrips, 0,
           QStringLiteral("route %1 runs %2 trip patterns; choose one with --trip: %3")
               .arg(quoted(m_routeId))
               .arg(patterns.size())
               .arg(listed.join(QStringLiteral(", "))));
}

void Importer::readStops(const QSet<QByteArray>& wanted)
{
    const LoadedTable table = load(kStops, QStringLiteral("the feed has no such file"));
    GtfsTable& rows = *table.rows;
    const int id = need(table, kStops, "stop_id");
    const int name = need(table, kStops, "stop_name");
    const int zone = rows.column("zone_id");
    while (rows.next()) {
        const QByteArrayView stopId = rows.field(id);
        if (!wanted.contains(keyOf(stopId)) || m_stops.contains(keyOf(stopId)))
            continue;
        Stop stop{rows.text(name), rows.field(zone).toByteArray(), rows.line()};
        if (stop.name.isEmpty())
            refuse(kStops, rows.line(),
                   QStringLiteral("stop %1 has an empty stop_name").arg(quoted(stopId)));
        if (auto problem = stopNameProblem(stop.name))
            refuse(kStops, rows.line(), *problem);
        if (auto problem = announcementProblem(announcementFor(stop.name)))
            refuse(kStops, rows.line(), *problem);
        m_stops.insert(stopId.toByteArray(), std::move(stop));
    }
    finish(table, kStops);
}

void Importer::readFareRules(const QSet<QByteArray>& zones, QStringList& warnings)
{
    const LoadedTable table =
        load(kFareRules, QStringLiteral("the feed has no fare rules: there is no such file, so no "
                                        "fare applies to any route"));
    GtfsTable& rows = *table.rows;
    const int fare = need(table, kFareRules, "fare_id");
    const int route = rows.column("route_id");
    const int origin = rows.column("origin_id");
    const int destination = rows.column("destination_id");
    const int contains = rows.column("contains_id");
    int ignored = 0;
    int firstIgnored = 0;
    while (rows.next()) {
        const QByteArrayView routeId = rows.field(route);
        if (!routeId.isEmpty() && routeId != m_routeId)
            continue;
        const QByteArrayView from = rows.field(origin);
        const QByteArrayView to = rows.field(destination);
        // Rules for zones the trip never enters cannot apply to it.
        if ((!from.isEmpty() && !zones.contains(keyOf(from))) ||
            (!to.isEmpty() && !zones.contains(keyOf(to))))
            continue;
        if (!rows.field(contains).isEmpty()) {
            if (ignored++ == 0)
                firstIgnored = rows.line();
            continue;
        }
        const QByteArrayView fareId = rows.field(fare);
        const auto price = m_fares.constFind(keyOf(fareId));
        if (price == m_fares.cend())
            refuse(kFareRules, rows.line(),
                   QStringLiteral("fare_id %1 is not in %2")
                       .arg(quoted(fareId), QLatin1String(kFareAttributes)));
        QHash<QByteArray, FareRule>& rules = routeId.isEmpty() ? m_allRouteRules : m_routeRules;
        FareRule& rule = rules[ruleKey(from, to)];
        if (rule.line == 0) {
            rule = FareRule{*price, fareId.toByteArray(), rows.line(), 0, 0, {}};
        } else if (rule.price != *price && rule.otherLine == 0) {
            rule.otherLine = rows.line();
            rule.otherPrice = *price;
            rule.otherFareId = fareId.toByteArray();
        }
    }
    finish(table, kFareRules);
    if (ignored > 0)
        warnings << QStringLiteral("%1:%2: warning: %3 rule(s) with contains_id for this route "
                                   "are ignored; only origin and destination zones are used")
                        .arg(m_feed.where(QString::fromLatin1(kFareRules)))
                        .arg(firstIgnored)
                        .arg(ignored);
    if (m_routeRules.isEmpty() && m_allRouteRules.isEmpty())
        refuse(kFareRules, 0,
               QStringLiteral("no fare rule applies to route %1").arg(quoted(m_routeId)));
}

// Route-specific rules first, then rules for all routes; in each, the rule for
// both zones before one that leaves a zone open.
const FareRule* Importer::fareFor(const QByteArray& origin, const QByteArray& destination) const
{
    const QByteArray keys[] = {ruleKey(origin, destination), ruleKey(origin, {}),
                               ruleKey({}, destination), ruleKey({}, {})};
    for (const QHash<QByteArray, FareRule>* rules : {&m_routeRules, &m_allRouteRules}) {
        for (const QByteArray& key : keys) {
            const auto found = rules->constFind(key);
            if (found == rules->cend())
                continue;
            if (found->otherLine != 0)
                refuse(kFareRules, found->otherLine,
                       QStringLiteral("fare %1 (%2 yen) for %3 from zone %4 to zone %5 "
                                      "contradicts row %6, fare %7 (%8 yen)")
                           .arg(quoted(found->otherFareId))
                           .arg(found->otherPrice)
                           .arg(rules == &m_routeRules
                                    ? QStringLiteral("route %1").arg(quoted(m_routeId))
                                    : QStringLiteral("all routes"),
                                quoted(origin), quoted(destination))
                           .arg(found->line)
                           .arg(quoted(found->fareId))
                           .arg(found->price));
            return &*found;
        }
    }
    return nullptr;
}

QString Importer::zoneText(const QByteArray& zone, const QString& stopName) const
{
    if (zone.isEmpty())
        return QStringLiteral("%1, which has no zone_id").arg(stopName);
    return QStringLiteral("zone %1 (%2)").arg(quoted(zone), stopName);
}

GtfsRoute Importer::run(QStringList& warnings)
{
    readFares();
    findRoute();
    readTrips();
    readStopTimes();
    const Trip& trip = chooseTrip();
    if (trip.stops.size() > static_cast<size_t>(kFareRows))
        refuse(kStopTimes, trip.stops[kFareRows].line,
               QStringLiteral("trip %1 has more than 301 stops").arg(quoted(trip.id)));
    if (trip.stops.size() < 2)
        refuse(kStopTimes, trip.stops.front().line,
               QStringLiteral("trip %1 has 1 stop; a route needs at least 2").arg(quoted(trip.id)));

    QSet<QByteArray> wanted;
    for (const StopTime& s : trip.stops)
        wanted << s.stopId;
    readStops(wanted);
    for (const StopTime& s : trip.stops) {
        if (!m_stops.contains(s.stopId))
            refuse(kStopTimes, s.line,
                   QStringLiteral("stop_id %1 is not in %2")
                       .arg(quoted(s.stopId), QLatin1String(kStops)));
    }

    // A new ticket number wherever the trip enters another fare zone.
    GtfsRoute route;
    route.tripId = QString::fromUtf8(trip.id);
    std::vector<int> ticketOf;       // per stop
    std::vector<size_t> ticketStart; // first stop of each ticket
    QSet<QByteArray> zones;
    for (size_t r = 0; r < trip.stops.size(); ++r) {
        const Stop& stop = stopOf(trip.stops[r]);
        zones << stop.zone;
        if (r == 0 || stop.zone != stopOf(trip.stops[r - 1]).zone) {
            ticketStart.push_back(r);
            if (ticketStart.size() > static_cast<size_t>(kFareColumns))
                refuse(kStopTimes, trip.stops[r].line,
                       QStringLiteral("trip %1 enters more than 150 fare zones, one ticket "
                                      "number each; the fare table has 150 columns")
                           .arg(quoted(trip.id)));
        }
        ticketOf.push_back(static_cast<int>(ticketStart.size()));
    }
    route.tickets = static_cast<int>(ticketStart.size());
    readFareRules(zones, warnings);

    // Fare(k) at stop r: from ticket k's boarding zone to the stop's zone, for
    // every ticket issued so far; 0 for tickets not issued yet.
    std::vector<std::pair<size_t, int>> sameZone; // cells waiting for the lowest fare
    std::optional<int16_t> lowest;
    for (size_t r = 0; r < trip.stops.size(); ++r) {
        const Stop& stop = stopOf(trip.stops[r]);
        StopRecord record;
        record.StopName = stop.name;
        record.SeiriNum = static_cast<int16_t>(ticketOf[r]);
        for (int k = 1; k <= ticketOf[r]; ++k) {
            const Stop& boarding = stopOf(trip.stops[ticketStart[static_cast<size_t>(k - 1)]]);
            const FareRule* rule = fareFor(boarding.zone, stop.zone);
            if (rule) {
                record.Fare[static_cast<size_t>(k - 1)] = rule->price;
                if (boarding.zone != stop.zone)
                    lowest = std::min(lowest.value_or(rule->price), rule->price);
                continue;
            }
            if (boarding.zone != stop.zone)
                refuse(kFareRules, 0,
                       QStringLiteral("no fare for route %1 from %2 to %3")
                           .arg(quoted(m_routeId), zoneText(boarding.zone, boarding.name),
                                zoneText(stop.zone, stop.name)));
            sameZone.emplace_back(r, k);
        }
        route.stops.push_back(std::move(record));
    }
    if (!sameZone.empty()) {
        if (!lowest)
            refuse(kFareRules, 0,
                   QStringLiteral("no fare for route %1 between two of its stops, so boarding and "
                                  "alighting in one zone has no fare either")
                       .arg(quoted(m_routeId)));
        for (const auto& [r, k] : sameZone)
            route.stops[r].Fare[static_cast<size_t>(k - 1)] = *lowest;
    }
    route.sameZoneCells = static_cast<int>(sameZone.size());
    route.lowestFare = lowest.value_or(0);

    for (size_t r = 1; r < route.stops.size(); ++r)
        route.announcements.push_back(TapeLine{announcementFor(route.stops[r].StopName), 1, 0});
    return route;
}

} // namespace

GtfsImport importGtfsRoute(const GtfsFeed& feed, const QString& routeId,
                           const std::optional<QString>& tripId)
{
    GtfsImport result;
    try {
        Importer importer(feed, routeId, tripId);
        result.route = importer.run(result.warnings);
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
        result.warnings.clear();
    }
    return result;
}

} // namespace hy3

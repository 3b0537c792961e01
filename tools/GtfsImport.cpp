/*
 * Turns the tables of a GTFS feed into a display route: stop names, ticket numbers, a fare table,
 * announcements and a timetable. The tables are read once into a catalog, in an order where later
 * readers look up ids that earlier ones stored; trips that call at the same stops are then grouped
 * into patterns. An import takes one trip from that catalog without changing it, finds the fare of
 * each ride by its zones, and shares ticket numbers between stops. A refusal is thrown from any
 * depth and becomes the error text of the catalog or of the single import. Trouble with one fare
 * or one stop is kept as text instead, and refuses only the trips that use it.
 */
#include "tools/GtfsImport.h"

#include "tools/ToolText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

namespace hy3 {

namespace {

constexpr const char* kFareAttributes = "fare_attributes.txt";
constexpr const char* kFareRules = "fare_rules.txt";
constexpr const char* kRoutes = "routes.txt";
constexpr const char* kTrips = "trips.txt";
constexpr const char* kStopTimes = "stop_times.txt";
constexpr const char* kStops = "stops.txt";

// A trip with more stops than the fare table has rows is refused, so no
// more of its rows are kept than it takes to say so.
constexpr int kKeptPerTrip = kFareRows + 1;

// Both markers lie below zero, so timeText prints either as empty text. They differ because only
// kBadTime makes run() add its warning.
constexpr int kNoTime = -1;
constexpr int kBadTime = -2;

// A refusal on its way out of a reader; caught where the import returns.
struct Refusal
{
    // Already names the file and, where there is one, the line, so the catch sites store it as it
    // is.
    QString message;
};

// A lookup key that does not copy the bytes; valid while the view is.
QByteArray keyOf(QByteArrayView view)
{
    // Only for lookups: the view of a field goes stale with the next record, so whatever is stored
    // in a hash is copied with toByteArray instead.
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

QString number(qint64 n)
{
    return QString::number(n);
}

// A whole number of yen for a fare cell: "210", "210.0"; nullopt otherwise.
std::optional<int> parseYen(QByteArrayView text)
{
    // Takes "210" and "210.0", and also "210." because a test over no digits succeeds. "210.5"
    // fails on its fraction and ".0" on its empty whole part. A minus sign is no digit, so a
    // negative price fails too.
    text = text.trimmed();
    const qsizetype dot = text.indexOf('.');
    QByteArrayView whole = dot < 0 ? text : text.first(dot);
    if (dot >= 0) {
        const QByteArrayView fraction = text.sliced(dot + 1);
        if (!std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
            return std::nullopt;
    }
    // Nine digits reach 999999999 at most, which an int holds, so toInt cannot overflow. The
    // tighter limit of a fare cell is tested by readFares, which can then give its own message.
    if (whole.isEmpty() || whole.size() > 9 ||
        !std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return whole.toInt();
}

bool allDigits(QByteArrayView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<long long> parseSequence(QByteArrayView text)
{
    text = text.trimmed();
    // Twelve digits always fit a long long. An empty field is refused here too, since allDigits
    // needs at least one character.
    if (text.size() > 12 || !allDigits(text))
        return std::nullopt;
    return text.toLongLong();
}

// Seconds after midnight of H:MM:SS (hours may pass 23); kNoTime when empty.
int parseTime(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return kNoTime;
    const qsizetype colon = text.indexOf(':');
    // Wants one to three hour digits and then exactly ":MM:SS". In "8:05:00" the first colon is at
    // 1, the length is 7 and the second colon is at 4. The length is tested before text[colon + 3]
    // is read, which keeps that index inside the text.
    if (colon < 1 || colon > 3 || text.size() != colon + 6 || text[colon + 3] != ':')
        return kBadTime;
    const QByteArrayView h = text.first(colon);
    const QByteArrayView m = text.sliced(colon + 1, 2);
    const QByteArrayView s = text.sliced(colon + 4, 2);
    if (!allDigits(h) || !allDigits(m) || !allDigits(s) || m.toInt() > 59 || s.toInt() > 59)
        return kBadTime;
    // "25:10:05" gives 90000 + 600 + 5 = 90605, so a trip that runs past midnight keeps rising
    // times. The largest value, for 999:59:59, is 3599999 and fits an int.
    return h.toInt() * 3600 + m.toInt() * 60 + s.toInt();
}

QString timeText(int seconds)
{
    // Covers both kNoTime and kBadTime.
    if (seconds < 0)
        return {};
    // The hours are not wrapped at 24: 90605 comes out as "25:10:05". Hours below ten gain a zero,
    // so "8:05:00" in the feed becomes "08:05:00" here.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Used both by nameStops, to check the text, and by run(), to write it, so the announcement
// checked is the one that goes out.
QString announcementFor(const QString& stopName)
{
    return QStringLiteral("次は、%1です。").arg(stopName);
}

// One kept row of stop_times.txt. A catalog may hold a great many of these, so the line number and
// the pickup flag are packed into bit-fields.
struct StopTime
{
    long long sequence = 0;
    int stop = 0; // index into the stops; below 0, -1 - index into the unknown ids
    int line : 31;
    unsigned noPickup : 1; // pickup_type 1: nobody boards here
    int arrival = kNoTime;
    int departure = kNoTime;
};

// A trip with its kept rows, sorted by sequence once readStopTimes is done. When rows is greater
// than stops.size(), the trip was cut off at kKeptPerTrip rows.
struct Trip
{
    QByteArray id;
    int route = 0;
    int line = 0;
    int rows = 0; // rows in stop_times.txt, kept or not
    std::vector<StopTime> stops;
};

// A row of stops.txt. The fields shown and problem stay empty until nameStops, which fills them
// only for stops that a kept trip uses.
struct Stop
{
    QByteArray id;
    QString fullName;
    QString shown; // the parent station's name, or the name without its platform
    QByteArray zone;
    QByteArray parent;
    int line = 0;
    // A complete message with file and line, which tripProblem returns unchanged for a trip that
    // calls at this stop.
    std::optional<QString> problem;
};

struct Route
{
    QByteArray id;
    QString shortName;
    QString longName;
};

// The first rule seen for a pair of zones, with what later rules for the same pair add to it. A
// line of 0 marks an entry that the hash has just created and that holds no rule yet.
struct FareRule
{
    int16_t price = 0;
    QByteArray fareId;
    int line = 0;
    // Another rule for the same route, origin and destination with another price.
    int otherLine = 0;
    // Only the first contradicting rule is kept, for the message. The fields lowest and highest
    // cover the prices of further rules as well.
    int16_t otherPrice = 0;
    QByteArray otherFareId;
    int16_t lowest = 0;
    int16_t highest = 0;
    std::optional<QString> problem; // a rule for these zones names a fare that cannot be shown
};

// A fare whose rules list the zones a ride passes through (contains_id): it
// applies to a ride that enters exactly those zones, from its origin to its
// destination where the rules name them.
struct ContainsFare
{
    QByteArray fareId;
    int16_t price = 0;
    QByteArray origin;
    QByteArray destination;
    // Gathered over several rows of fare_rules.txt, each of which adds one zone.
    QSet<QByteArray> zones;
    int line = 0;                   // the first of its rules
    std::optional<QString> problem; // its fare cannot be shown
};

// The rules of one route, or of all routes (route_id empty).
struct RuleSet
{
    QHash<QByteArray, FareRule> byZones; // by origin and destination; empty for any
    std::vector<ContainsFare> containing;
    // Holds positions in containing rather than pointers, because the vector moves its elements as
    // it grows.
    QHash<QByteArray, size_t> containingIndex; // by fare, origin and destination
};

QByteArray ruleKey(QByteArrayView origin, QByteArrayView destination)
{
    // The length in front keeps pairs apart that would otherwise run together: zones "1" and "23"
    // give "1:123", while "12" and "3" give "2:123". An empty origin gives "0:", which is how a
    // rule with an open origin is stored and found.
    return QByteArray::number(origin.size()) + ':' + origin.toByteArray() +
           destination.toByteArray();
}

// An opened table whose header has been read. For an optional file the feed does not have, rows is
// null and present is false, so a caller must look at present before using need or finish.
struct LoadedTable
{
    std::unique_ptr<GtfsTable> rows; // read from the feed a piece at a time
    bool present = false;
};

} // namespace

// Everything of a feed the imports need; read once.
struct GtfsCatalog::Data
{
    // Asking for the place of an empty name yields the prefix that located() puts in front of each
    // file name.
    Data(const GtfsFeed& feed, const GtfsOptions& options)
        : m_where(feed.where(QString())), m_options(options)
    {
    }

    void read(const GtfsFeed& feed, const std::optional<QString>& routeId,
              const std::optional<QString>& tripId);
    // Leaves the catalog as it is, so one read can serve the import of many patterns. The trip is
    // an index into m_trips and is not range-checked.
    GtfsImport import(size_t trip) const;
    GtfsImport importChosen() const;

    std::optional<QString> error;
    QStringList warnings;
    std::vector<GtfsRouteInfo> infos;
    std::vector<std::vector<size_t>> patternTrips; // per route, the first trip of each pattern

    // Leaves through the catch in GtfsCatalog::read or in import(); what the readers had stored by
    // then stays in the catalog.
    [[noreturn]] void refuse(const char* file, int line, const QString& what) const
    {
        throw Refusal{located(file, line, what)};
    }
    QString located(const char* file, int line, const QString& what) const
    {
        const QString where = m_where + QLatin1String(file);
        // A line of 0 stands for the file as a whole and is left out: "FEED/trips.txt: ..."
        // instead of "FEED/trips.txt:12: ...".
        if (line > 0)
            return QStringLiteral("%1:%2: %3").arg(where, number(line), what);
        return QStringLiteral("%1: %2").arg(where, what);
    }

    LoadedTable load(const GtfsFeed& feed, const char* file, bool required) const;
    int need(const LoadedTable& table, const char* file, const char* column) const;
    void finish(const LoadedTable& table, const char* file) const;

    void readFares(const GtfsFeed& feed);
    void readRoutes(const GtfsFeed& feed, const std::optional<QByteArray>& routeId);
    void readStops(const GtfsFeed& feed);
    void readTrips(const GtfsFeed& feed, const std::optional<QByteArray>& routeId,
                   const std::optional<QByteArray>& tripId);
    void readStopTimes(const GtfsFeed& feed);
    void nameStops();
    void findPatterns();
    void readFareRules(const GtfsFeed& feed);

    std::optional<QString> tripProblem(const Trip& t) const;
    // Undoes the coding of StopTime::stop: 0 and above index m_stops, while -1 is the first
    // unknown id and -2 the second.
    QString stopIdOf(int stop) const
    {
        return stop >= 0 ? QString::fromUtf8(m_stops[static_cast<size_t>(stop)].id)
                         : QString::fromUtf8(m_unknownStops[static_cast<size_t>(-1 - stop)]);
    }

    QString m_where; // FEED/ and the folder inside the archive
    GtfsOptions m_options;
    std::vector<Route> m_routes;
    QHash<QByteArray, int> m_routeIndex;
    std::vector<Stop> m_stops;
    QHash<QByteArray, int> m_stopIndex;
    std::vector<QByteArray> m_unknownStops;
    QHash<QByteArray, int> m_unknownIndex;
    std::vector<Trip> m_trips;
    QHash<QByteArray, size_t> m_tripIndex;
    // Counted over the trips together, as the limit in the options is for the whole catalog and
    // not for one trip.
    qint64 m_keptStopTimes = 0;
    // An index into m_trips.
    std::optional<size_t> m_chosenTrip; // --trip
    // An index into m_routes. A named trip sets it as well, to the route that trip runs.
    std::optional<int> m_chosenRoute;   // --route
    QHash<QByteArray, int16_t> m_fares; // fare_id -> price
    // Has an entry for each fare_id of the file, importable or not. Each of them is also in
    // exactly one of m_fares and m_fareProblems.
    QHash<QByteArray, int> m_fareLines;
    QHash<QByteArray, QString> m_fareProblems; // fares that cannot be shown, and why
    QHash<QByteArray, RuleSet> m_rules;        // by route_id; "" for all routes
    std::optional<int16_t> m_onlyFare;         // a feed of one fare and no rules
};

namespace {

// The display's route from one trip of a read catalog.
class PatternImport
{
public:
    // Keeps references into the catalog and to the caller's list, so both must outlive it. The
    // trip must already have passed tripProblem, because stop() relies on known stop ids.
    PatternImport(const GtfsCatalog::Data& data, size_t trip, QStringList& warnings)
        : m_data(data), m_trip(data.m_trips[trip]),
          m_route(data.m_routes[static_cast<size_t>(m_trip.route)]), m_warnings(warnings)
    {
    }
    GtfsRoute run();

private:
    [[noreturn]] void refuse(const char* file, int line, const QString& what) const
    {
        throw Refusal{located(file, line, what)};
    }
    QString located(const char* file, int line, const QString& what) const
    {
        const QString where = m_data.m_where + QLatin1String(file);
        if (line > 0)
            return QStringLiteral("%1:%2: %3").arg(where, number(line), what);
        return QStringLiteral("%1: %2").arg(where, what);
    }
    // Goes to the list of this import, not to the catalog's, so importing one pattern leaves no
    // warnings behind for the next.
    void warn(const char* file, int line, const QString& what)
    {
        m_warnings << located(file, line, ToolText::tr("warning: %1").arg(what));
    }

    // The index cannot be negative here, as tripProblem refuses a trip with an unknown stop before
    // a PatternImport is made.
    const Stop& stop(size_t r) const
    {
        return m_data.m_stops[static_cast<size_t>(m_trip.stops[r].stop)];
    }
    // bothZones: the rule names both zones, not one or none.
    const FareRule* ruleFor(const QByteArray& origin, const QByteArray& destination,
                            bool& forAllRoutes, bool& bothZones) const;
    std::optional<int16_t> fareFor(size_t i, size_t j, bool& missing);
    QString zoneText(const Stop& s) const;
    QString recurrence(const QByteArray& origin, const QByteArray& destination) const;
    void computeFares();
    void numberTickets();
    void prepareContains();
    const ContainsFare* containsFor(size_t i, size_t j) const;

    const GtfsCatalog::Data& m_data;
    const Trip& m_trip;
    const Route& m_route;
    QStringList& m_warnings;
    // Keys of zone pairs already warned about. A pair usually covers many cells of the fare table,
    // and one message is enough for them.
    QSet<QByteArray> m_warnedPairs;
    size_t m_n = 0;
    // m_fares[i * n + j], i <= j: boarding at stop i, alighting at stop j.
    std::vector<int16_t> m_fares;
    // Marks cells for which fareFor had no answer. computeFares fills them at its end, and run()
    // counts those that reach the display.
    std::vector<bool> m_lowestCell; // filled with the lowest fare
    // The ticket number issued at each stop, counted from 1. Ticket k begins at stop
    // m_ticketStart[k - 1], and the numbers never fall along the trip.
    std::vector<int> m_ticketOf;
    std::vector<size_t> m_ticketStart;
    // Empty until computeFares has looked at the pairs, and still empty after an import without
    // fares.
    std::optional<int16_t> m_lowest;
    // The trip's zones, numbered; and each contains_id fare that could apply, as
    // the set of those numbers it needs, route-specific fares first.
    std::vector<int> m_zoneOf; // per stop
    // A contains_id fare turned into the trip's own zone numbers, so that matching a ride compares
    // bits rather than zone names.
    struct Containing
    {
        const ContainsFare* fare;
        std::vector<bool> zones;
        size_t count;
    };
    std::vector<Containing> m_containing;
    // For the pair the last containsFor looked at: the zones the ride enters.
    mutable std::vector<bool> m_entered;
    // The answer of ruleFor for one pair of zones. A null rule is a real answer, that none
    // applies, so known has to say separately whether the lookup was made.
    struct CachedRule
    {
        const FareRule* rule = nullptr;
        bool forAllRoutes = false;
        bool bothZones = false;
        bool known = false;
    };
    size_t m_zoneCount = 0;
    std::vector<CachedRule> m_ruleCache; // by the numbers of two zones
    // The contains_id fare of each ride, m_containsAt[i * n + j], found once.
    std::vector<const ContainsFare*> m_containsAt;
};

} // namespace

// Opens a table and reads its header, so what it returns is ready for need() and next(). A stream
// that cannot be opened or a bad header is thrown as a refusal.
LoadedTable GtfsCatalog::Data::load(const GtfsFeed& feed, const char* file, bool required) const
{
    LoadedTable table;
    std::unique_ptr<GtfsFileStream> stream;
    if (auto error = feed.stream(QString::fromLatin1(file), stream, table.present))
        throw Refusal{*error};
    // Only a file that is required is refused here. For the fare files the callers word their own
    // refusal, which can point to --no-fares.
    if (!table.present) {
        if (required)
            refuse(file, 0, ToolText::tr("the feed has no such file"));
        return table;
    }
    table.rows = std::make_unique<GtfsTable>(std::move(stream));
    if (auto error = table.rows->start())
        refuse(file, error->line, error->what);
    return table;
}

// For columns the import cannot do without. Optional ones are looked up with column() directly: it
// gives -1, and a field at -1 reads as empty.
int GtfsCatalog::Data::need(const LoadedTable& table, const char* file, const char* column) const
{
    const int c = table.rows->column(column);
    if (c < 0)
        refuse(file, 1, ToolText::tr("the header has no column %1").arg(QLatin1String(column)));
    return c;
}

// Must follow each loop over next(), which returns false at a malformed line just as it does at
// the end. Without this a file broken halfway would pass for a short one.
void GtfsCatalog::Data::finish(const LoadedTable& table, const char* file) const
{
    if (const auto& error = table.rows->error())
        refuse(file, error->line, error->what);
}

void GtfsCatalog::Data::readFares(const GtfsFeed& feed)
{
    const LoadedTable table = load(feed, kFareAttributes, false);
    if (!table.present)
        refuse(kFareAttributes, 0,
               ToolText::tr(
                   "the feed has no fares: there is no such file; --no-fares imports its stops "
                   "and announcements without them"));
    GtfsTable& rows = *table.rows;
    const int id = need(table, kFareAttributes, "fare_id");
    const int price = need(table, kFareAttributes, "price");
    const int currency = need(table, kFareAttributes, "currency_type");
    while (rows.next()) {
        // A row of empty fields is skipped, whereas one that has other fields but no fare_id is
        // refused below.
        if (rows.isBlank())
            continue;
        const QByteArrayView fareId = rows.field(id);
        if (fareId.isEmpty())
            refuse(kFareAttributes, rows.line(), ToolText::tr("fare_id is empty"));
        // A second definition could carry another price, so it refuses the feed. For routes, stops
        // and trips a repeated id is simply dropped and the first row counts.
        if (const auto seen = m_fareLines.constFind(keyOf(fareId)); seen != m_fareLines.cend())
            refuse(kFareAttributes, rows.line(),
                   ToolText::tr("fare_id %1 is defined twice, first at row %2")
                       .arg(quoted(fareId), number(*seen)));
        m_fareLines.insert(fareId.toByteArray(), rows.line());
        // A fare the display cannot show refuses the routes that use it, not the feed.
        const auto yen = parseYen(rows.field(price));
        std::optional<QString> problem;
        // The first failing test supplies the message. The test for a missing yen value comes
        // before the one for its size, which reads the value.
        if (rows.field(currency).trimmed() != "JPY")
            problem = ToolText::tr("fare %1 is in currency_type %2: the display shows yen, so only "
                                   "JPY fares can be imported")
                          .arg(quoted(fareId), quoted(rows.field(currency)));
        else if (!yen)
            problem = ToolText::tr("price %1 of fare %2 is not a whole number of yen")
                          .arg(quoted(rows.field(price)), quoted(fareId));
        else if (*yen > 32767)
            problem = ToolText::tr("price %1 of fare %2 is more than a fare cell holds (32767)")
                          .arg(number(*yen), quoted(fareId));
        // The message is located now, while the row's line is at hand, because it is thrown only
        // later, when a trip turns out to need the fare. A price that gets past the tests fits
        // int16_t.
        if (problem)
            m_fareProblems.insert(fareId.toByteArray(),
                                  located(kFareAttributes, rows.line(), *problem));
        else
            m_fares.insert(fareId.toByteArray(), static_cast<int16_t>(*yen));
    }
    finish(table, kFareAttributes);
    // Looks at m_fareLines and not at m_fares: a file whose fares all have problems still counts
    // as listing fares, and is refused only through the rules that use them.
    if (m_fareLines.isEmpty())
        refuse(kFareAttributes, 0,
               ToolText::tr(
                   "the feed has no fares: the file lists none; --no-fares imports its stops and "
                   "announcements without them"));
}

// Stores the routes in file order, so that the index in m_routeIndex is also the index in infos
// and patternTrips later. With routeId given, the others are still read and kept.
void GtfsCatalog::Data::readRoutes(const GtfsFeed& feed, const std::optional<QByteArray>& routeId)
{
    const LoadedTable table = load(feed, kRoutes, true);
    GtfsTable& rows = *table.rows;
    const int id = need(table, kRoutes, "route_id");
    const int shortName = rows.column("route_short_name");
    const int longName = rows.column("route_long_name");
    while (rows.next()) {
        const QByteArrayView routeOf = rows.field(id);
        if (routeOf.isEmpty() || m_routeIndex.contains(keyOf(routeOf)))
            continue;
        // The size before push_back is the index the new route is about to get.
        m_routeIndex.insert(routeOf.toByteArray(), static_cast<int>(m_routes.size()));
        m_routes.push_back(Route{routeOf.toByteArray(), rows.text(shortName).trimmed(),
                                 rows.text(longName).trimmed()});
    }
    finish(table, kRoutes);
    // Looked up after finish(), so a malformed file is reported as such and not as a missing
    // route.
    if (routeId) {
        const auto found = m_routeIndex.constFind(*routeId);
        if (found == m_routeIndex.cend())
            refuse(kRoutes, 0, ToolText::tr("there is no route_id %1").arg(quoted(*routeId)));
        m_chosenRoute = *found;
    }
}

// Stores names and zones only. A platform's parent station may come further down the file, so the
// names to show are worked out by nameStops when the whole table is known.
void GtfsCatalog::Data::readStops(const GtfsFeed& feed)
{
    const LoadedTable table = load(feed, kStops, true);
    GtfsTable& rows = *table.rows;
    const int id = need(table, kStops, "stop_id");
    const int name = need(table, kStops, "stop_name");
    const int zone = rows.column("zone_id");
    const int parent = rows.column("parent_station");
    while (rows.next()) {
        const QByteArrayView stopId = rows.field(id);
        // Rows without an id cannot be referred to, and the first row of a repeated id wins.
        if (stopId.isEmpty() || m_stopIndex.contains(keyOf(stopId)))
            continue;
        m_stopIndex.insert(stopId.toByteArray(), static_cast<int>(m_stops.size()));
        m_stops.push_back(Stop{stopId.toByteArray(),
                               rows.text(name).trimmed(),
                               {},
                               rows.field(zone).trimmed().toByteArray(),
                               rows.field(parent).trimmed().toByteArray(),
                               rows.line(),
                               {}});
    }
    finish(table, kStops);
}

// Platforms show their station's name; a name is checked as it will be shown.
// Only for the stops of the trips kept, which may be few of the feed's.
void GtfsCatalog::Data::nameStops()
{
    // A bad name matters only if the display would show it, so stops that no kept trip calls at
    // are not checked.
    std::vector<bool> used(m_stops.size(), false);
    for (const Trip& t : m_trips) {
        for (const StopTime& st : t.stops) {
            if (st.stop >= 0)
                used[static_cast<size_t>(st.stop)] = true;
        }
    }
    for (size_t i = 0; i < m_stops.size(); ++i) {
        if (!used[i])
            continue;
        Stop& s = m_stops[i];
        // An empty parent_station goes straight to the not-found case, as does a parent that
        // stops.txt does not list.
        const auto p = s.parent.isEmpty() ? m_stopIndex.cend() : m_stopIndex.constFind(s.parent);
        // Without a parent this binds to a temporary empty string, which lives as long as the
        // reference does.
        const QString& parentName =
            p == m_stopIndex.cend() ? QString() : m_stops[static_cast<size_t>(*p)].fullName;
        // The station's name is taken as it stands. Only a stop's own name, used when the parent
        // is missing or has no name, loses its platform suffix.
        s.shown = parentName.isEmpty() ? withoutPlatform(s.fullName) : parentName;
        // The stop's own name must be there even when the station's is shown, since messages,
        // pattern lists and fullNames use it. The first problem found is the one kept.
        if (s.fullName.isEmpty())
            s.problem = located(kStops, s.line,
                                ToolText::tr("stop %1 has an empty stop_name").arg(quoted(s.id)));
        else if (auto problem = stopNameProblem(s.shown))
            s.problem = located(kStops, s.line, *problem);
        else if (auto spoken = announcementProblem(announcementFor(s.shown)))
            s.problem = located(kStops, s.line, *spoken);
    }
}

// Keeps the trips that fit the given route and trip, or all trips of known routes when neither is
// given. Later readers look only at what is kept here.
void GtfsCatalog::Data::readTrips(const GtfsFeed& feed, const std::optional<QByteArray>& routeId,
                                  const std::optional<QByteArray>& tripId)
{
    const LoadedTable table = load(feed, kTrips, true);
    GtfsTable& rows = *table.rows;
    const int route = need(table, kTrips, "route_id");
    const int id = need(table, kTrips, "trip_id");
    while (rows.next()) {
        const QByteArrayView tripOf = rows.field(id);
        if (tripOf.isEmpty())
            continue;
        // Tested before the route, so with a trip named, other rows never reach the refusals
        // below.
        if (tripId && tripOf != *tripId)
            continue;
        const QByteArrayView routeOf = rows.field(route);
        // A mismatch is an error only if the trip was asked for by name. Otherwise it is just a
        // trip of another route.
        if (routeId && routeOf != *routeId) {
            if (tripId)
                refuse(kTrips, rows.line(),
                       ToolText::tr("trip %1 runs route %2, not %3")
                           .arg(quoted(tripOf), quoted(routeOf), quoted(*routeId)));
            continue;
        }
        if (m_tripIndex.contains(keyOf(tripOf)))
            continue;
        const auto r = m_routeIndex.constFind(keyOf(routeOf));
        // In a read of many trips, one on an unlisted route is passed over. A trip that was named
        // is refused, as leaving it out would end in a misleading message that it does not exist.
        if (r == m_routeIndex.cend()) {
            if (tripId)
                refuse(kTrips, rows.line(),
                       ToolText::tr("trip %1 runs route %2, which is not in %3")
                           .arg(quoted(tripOf), quoted(routeOf), QLatin1String(kRoutes)));
            continue;
        }
        m_tripIndex.insert(tripOf.toByteArray(), m_trips.size());
        m_trips.push_back(Trip{tripOf.toByteArray(), *r, rows.line(), 0, {}});
    }
    finish(table, kTrips);
    if (tripId && m_trips.empty())
        refuse(kTrips, 0, ToolText::tr("there is no trip_id %1").arg(quoted(*tripId)));
    if (routeId && m_trips.empty())
        refuse(kTrips, 0, ToolText::tr("route %1 has no trips").arg(quoted(*routeId)));
    // With a trip named, rows of other ids and repeats were skipped and an empty list was refused,
    // so m_trips holds exactly one trip, at 0. Its route lets readFareRules pass over the rules of
    // other routes.
    if (tripId) {
        m_chosenTrip = 0;
        m_chosenRoute = m_trips.front().route;
    }
}

void GtfsCatalog::Data::readStopTimes(const GtfsFeed& feed)
{
    const LoadedTable table = load(feed, kStopTimes, true);
    GtfsTable& rows = *table.rows;
    const int trip = need(table, kStopTimes, "trip_id");
    const int stop = need(table, kStopTimes, "stop_id");
    const int sequence = need(table, kStopTimes, "stop_sequence");
    const int arrival = rows.column("arrival_time");
    const int departure = rows.column("departure_time");
    const int pickup = rows.column("pickup_type");
    while (rows.next()) {
        // Rows of trips that were not kept are dropped before anything in them is parsed, so
        // errors in them do not matter.
        const auto found = m_tripIndex.constFind(keyOf(rows.field(trip)));
        if (found == m_tripIndex.cend())
            continue;
        Trip& t = m_trips[*found];
        // The count goes on past the limit while the rows are dropped, so tripProblem and
        // findPatterns can still tell that the trip is too long.
        if (++t.rows > kKeptPerTrip)
            continue;
        const auto n = parseSequence(rows.field(sequence));
        if (!n)
            refuse(kStopTimes, rows.line(),
                   ToolText::tr("stop_sequence %1 is not a whole number")
                       .arg(quoted(rows.field(sequence))));
        // Only kept rows count towards the limit. The refusal comes before the row is stored, so
        // memory stays within mostStopTimes entries.
        if (++m_keptStopTimes > m_options.mostStopTimes)
            refuse(kStopTimes, rows.line(),
                   ToolText::tr(
                       "more than %1 stop times for the trips to import: more than the import "
                       "holds; import one route at a time with --route")
                       .arg(number(m_options.mostStopTimes)));
        const QByteArrayView stopOf = rows.field(stop);
        int index = 0;
        if (const auto known = m_stopIndex.constFind(keyOf(stopOf)); known != m_stopIndex.cend()) {
            index = *known;
        } else {
            auto unknown = m_unknownIndex.constFind(keyOf(stopOf));
            if (unknown == m_unknownIndex.cend()) {
                unknown = m_unknownIndex.insert(stopOf.toByteArray(),
                                                static_cast<int>(m_unknownStops.size()));
                m_unknownStops.push_back(stopOf.toByteArray());
            }
            // The first unknown id becomes -1 and the third -3, so 0 stays free for a real stop.
            // The trip is kept this way for listing, and tripProblem refuses it when it is
            // imported.
            index = -1 - *unknown;
        }
        t.stops.push_back(
            StopTime{*n, index, rows.line(), rows.field(pickup).trimmed() == "1" ? 1u : 0u,
                     parseTime(rows.field(arrival)), parseTime(rows.field(departure))});
    }
    finish(table, kStopTimes);
    for (Trip& t : m_trips) {
        t.stops.shrink_to_fit();
        // The file may give a trip's rows in any order. Sorting puts equal stop_sequence values
        // side by side, which the search for repeats in tripProblem depends on, and a stable sort
        // leaves those in file order.
        std::stable_sort(t.stops.begin(), t.stops.end(), [](const StopTime& a, const StopTime& b) {
            return a.sequence < b.sequence;
        });
    }
}

// Says why a trip cannot be imported, or nullopt. Kept apart from reading, so a feed with some
// unusable trips can still be listed and its other trips imported.
std::optional<QString> GtfsCatalog::Data::tripProblem(const Trip& t) const
{
    // With more than kFareRows rows, at least kFareRows + 1 were kept, so the element at kFareRows
    // exists. This is what the extra row in kKeptPerTrip is for.
    if (t.rows > kFareRows)
        return located(kStopTimes, t.stops[static_cast<size_t>(kFareRows)].line,
                       ToolText::tr("trip %1 has more than 301 stops").arg(quoted(t.id)));
    if (t.stops.empty())
        return located(kStopTimes, 0, ToolText::tr("trip %1 has no stops").arg(quoted(t.id)));
    if (t.stops.size() < 2)
        return located(
            kStopTimes, t.stops.front().line,
            ToolText::tr("trip %1 has 1 stop; a route needs at least 2").arg(quoted(t.id)));
    // A repeated sequence leaves the order of two stops open, so the trip is refused instead of
    // picking one. Neighbours are enough to compare because the rows are sorted.
    const auto twice = std::adjacent_find(
        t.stops.begin(), t.stops.end(),
        [](const StopTime& a, const StopTime& b) { return a.sequence == b.sequence; });
    if (twice != t.stops.end()) {
        const int first = std::min(twice->line, (twice + 1)->line);
        const int second = std::max(twice->line, (twice + 1)->line);
        return located(
            kStopTimes, second,
            ToolText::tr("trip %1 has stop_sequence %2 twice (rows %3 and %4)")
                .arg(quoted(t.id), number(twice->sequence), number(first), number(second)));
    }
    for (const StopTime& s : t.stops) {
        if (s.stop < 0)
            return located(kStopTimes, s.line,
                           ToolText::tr("stop_id %1 is not in %2")
                               .arg(u'"' + stopIdOf(s.stop) + u'"', QLatin1String(kStops)));
        // The stop's message is already located in stops.txt and is passed on as it is.
        if (const auto& problem = m_stops[static_cast<size_t>(s.stop)].problem)
            return problem;
    }
    return std::nullopt;
}

void GtfsCatalog::Data::findPatterns()
{
    // Trips that stop at the same stops in the same order are one pattern.
    infos.resize(m_routes.size());
    patternTrips.resize(m_routes.size());
    for (size_t r = 0; r < m_routes.size(); ++r) {
        infos[r].id = QString::fromUtf8(m_routes[r].id);
        infos[r].shortName = m_routes[r].shortName;
        infos[r].longName = m_routes[r].longName;
    }
    // The value is the route and the place of the pattern in that route's list, so a further trip
    // of the same pattern only raises a count.
    QHash<QByteArray, std::pair<size_t, size_t>> byStops; // -> route, pattern
    for (size_t i = 0; i < m_trips.size(); ++i) {
        const Trip& t = m_trips[i];
        // Such a trip makes no pattern, so a route can end up with an empty list; importChosen has
        // a message for that.
        if (t.stops.empty())
            continue;
        // The key is the raw bytes of the route index followed by those of each stop index. All
        // have a fixed width, so two different lists of stops cannot give the same key.
        QByteArray key(reinterpret_cast<const char*>(&t.route), sizeof t.route);
        for (const StopTime& s : t.stops)
            key.append(reinterpret_cast<const char*>(&s.stop), sizeof s.stop);
        // Sets a trip whose rows were cut off apart from one with exactly kKeptPerTrip rows, which
        // may match in all the stops kept.
        if (t.rows > kKeptPerTrip)
            key.append('+');
        const auto found = byStops.constFind(key);
        const size_t r = static_cast<size_t>(t.route);
        if (found != byStops.cend()) {
            ++infos[r].patterns[found->second].trips;
            continue;
        }
        byStops.insert(key, {r, infos[r].patterns.size()});
        // A question mark before the id shows in a listing that stops.txt does not know the stop.
        const auto nameOf = [&](const StopTime& s) {
            return s.stop >= 0 ? m_stops[static_cast<size_t>(s.stop)].fullName
                               : QStringLiteral("?") + stopIdOf(s.stop);
        };
        // Uses t.rows for the number of stops, which is right even for a trip whose rows were cut
        // off.
        infos[r].patterns.push_back(GtfsPattern{QString::fromUtf8(t.id), 1, t.rows,
                                                nameOf(t.stops.front()), nameOf(t.stops.back())});
        // Grows in step with infos[r].patterns, so one index serves both; importPattern and
        // importChosen rely on that.
        patternTrips[r].push_back(i);
    }
}

// Fills m_rules, or sets m_onlyFare when there is no such file and a single fare stands for all
// rides. It needs the fares from readFares and the route chosen by readRoutes or readTrips.
void GtfsCatalog::Data::readFareRules(const GtfsFeed& feed)
{
    const LoadedTable table = load(feed, kFareRules, false);
    if (!table.present) {
        // A feed of a single fare needs no rules to say where it applies.
        if (m_fareLines.size() == 1 && !m_fareProblems.isEmpty())
            throw Refusal{m_fareProblems.cbegin().value()};
        if (m_fares.size() == 1) {
            m_onlyFare = m_fares.cbegin().value();
            warnings << located(
                kFareRules, 0,
                ToolText::tr("warning: there is no such file; the feed's one fare, %1 "
                             "yen, applies to every trip")
                    .arg(number(*m_onlyFare)));
            return;
        }
        refuse(kFareRules, 0,
               ToolText::tr(
                   "the feed has no fare rules: there is no such file, so no fare applies to any "
                   "route; --no-fares imports its stops and announcements without them"));
    }
    GtfsTable& rows = *table.rows;
    const int fare = need(table, kFareRules, "fare_id");
    const int route = rows.column("route_id");
    const int origin = rows.column("origin_id");
    const int destination = rows.column("destination_id");
    const int contains = rows.column("contains_id");
    const QByteArray chosen =
        m_chosenRoute ? m_routes[static_cast<size_t>(*m_chosenRoute)].id : QByteArray();
    while (rows.next()) {
        if (rows.isBlank())
            continue;
        const QByteArrayView routeId = rows.field(route);
        // Rules with an empty route_id are kept whichever route was chosen, because they hold for
        // all routes and ruleFor falls back on them.
        if (m_chosenRoute && !routeId.isEmpty() && routeId != chosen)
            continue;
        const QByteArrayView fareId = rows.field(fare);
        const auto found = m_fares.constFind(keyOf(fareId));
        // The reference stays good for this row because nothing else is inserted into m_rules
        // while it is in use.
        RuleSet& set = m_rules[routeId.toByteArray()];
        // A rule whose fare cannot be shown refuses the trips it applies to, not the feed.
        std::optional<QString> problem;
        if (found == m_fares.cend()) {
            const auto known = m_fareProblems.constFind(keyOf(fareId));
            problem = known != m_fareProblems.cend()
                          ? *known
                          : located(kFareRules, rows.line(),
                                    ToolText::tr("fare_id %1 is not in %2")
                                        .arg(quoted(fareId), QLatin1String(kFareAttributes)));
        }
        // The placeholder 0 never reaches a fare table: fareFor looks at the problem of a rule or
        // contains_id fare before it takes the price.
        const int16_t price = problem ? int16_t{0} : *found;
        if (const QByteArrayView zone = rows.field(contains).trimmed(); !zone.isEmpty()) {
            // Rows with the same fare, origin and destination build up one ContainsFare. Three
            // rows of one fare with contains_id 1, 2 and 3 become a single entry whose zones are
            // {1, 2, 3}.
            const QByteArray key =
                ruleKey(fareId, rows.field(origin)) + '>' + rows.field(destination).toByteArray();
            // This found hides the outer one, which points into m_fares. The price was taken from
            // that above, so it is no longer needed here.
            auto found = set.containingIndex.constFind(key);
            if (found == set.containingIndex.cend()) {
                found = set.containingIndex.insert(key, set.containing.size());
                set.containing.push_back(ContainsFare{fareId.toByteArray(),
                                                      price,
                                                      rows.field(origin).toByteArray(),
                                                      rows.field(destination).toByteArray(),
                                                      {},
                                                      rows.line(),
                                                      problem});
            }
            set.containing[*found].zones.insert(zone.toByteArray());
            continue;
        }
        // Creates the entry if the pair is new. The header takes the first line, so a line of 0
        // cannot belong to a real rule.
        FareRule& rule = set.byZones[ruleKey(rows.field(origin), rows.field(destination))];
        if (rule.line == 0) {
            rule = FareRule{price,
                            fareId.toByteArray(),
                            rows.line(),
                            0,
                            0,
                            {},
                            price,
                            price,
                            problem};
            continue;
        }
        // One unusable fare is enough to refuse the pair, whichever row came first. The first
        // message is kept, and the prices are left alone as they will not be read.
        if (problem) {
            if (!rule.problem)
                rule.problem = problem;
            continue;
        }
        rule.lowest = std::min(rule.lowest, price);
        rule.highest = std::max(rule.highest, price);
        // Rows of 210, 230 and 190 yen leave price 210, otherPrice 230, lowest 190 and highest
        // 230. A repeat at the same price is no contradiction and leaves otherLine at 0.
        if (rule.price != price && rule.otherLine == 0) {
            rule.otherLine = rows.line();
            rule.otherPrice = price;
            rule.otherFareId = fareId.toByteArray();
        }
    }
    finish(table, kFareRules);
}

// The order matters: trips need the route index, stop times need the trips and stops, nameStops
// needs to know which stops are used, and the fare rules need the fares and the chosen route.
void GtfsCatalog::Data::read(const GtfsFeed& feed, const std::optional<QString>& routeId,
                             const std::optional<QString>& tripId)
{
    // Ids are compared as the feed's UTF-8 bytes, so the arguments are converted once here.
    std::optional<QByteArray> route;
    std::optional<QByteArray> trip;
    if (routeId)
        route = routeId->toUtf8();
    if (tripId)
        trip = tripId->toUtf8();
    if (!m_options.noFares)
        readFares(feed);
    readRoutes(feed, route);
    readStops(feed);
    readTrips(feed, route, trip);
    readStopTimes(feed);
    nameStops();
    findPatterns();
    if (!m_options.noFares)
        readFareRules(feed);
}

// Never throws a Refusal on; it ends up in result.error. Warnings go straight into the result, so
// those given before a refusal are kept beside the error.
GtfsImport GtfsCatalog::Data::import(size_t trip) const
{
    GtfsImport result;
    try {
        if (auto problem = tripProblem(m_trips[trip]))
            throw Refusal{*problem};
        PatternImport pattern(*this, trip, result.warnings);
        result.route = pattern.run();
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
    }
    return result;
}

// Imports the named trip, or the route's only pattern. When the route has several, the result is
// an error that lists trips to choose from, since picking one would hide the others.
GtfsImport GtfsCatalog::Data::importChosen() const
{
    // A named trip is imported even if its route has many patterns.
    if (m_chosenTrip)
        return import(*m_chosenTrip);
    GtfsImport result;
    const size_t r = static_cast<size_t>(m_chosenRoute.value_or(0));
    const std::vector<GtfsPattern>& patterns = infos[r].patterns;
    const QString routeText = u'"' + infos[r].id + u'"';
    if (patterns.empty()) {
        result.error =
            located(kStopTimes, 0, ToolText::tr("no trip of route %1 has stops").arg(routeText));
        return result;
    }
    if (patterns.size() == 1)
        return import(patternTrips[r].front());

    // Keeps the message readable: with eight patterns, six are listed and "and 2 more" is added.
    constexpr size_t kListed = 6;
    QStringList listed;
    for (size_t p = 0; p < std::min(kListed, patterns.size()); ++p)
        listed << ToolText::tr("%1 (%2 → %3, %4 stops, %5 trip(s))")
                      .arg(patterns[p].firstTripId, patterns[p].firstStop, patterns[p].lastStop,
                           number(patterns[p].stops), number(patterns[p].trips));
    if (patterns.size() > kListed)
        listed << ToolText::tr("and %1 more (--list shows them all)")
                      .arg(number(patterns.size() - kListed));
    result.error =
        located(kTrips, 0,
                ToolText::tr("route %1 runs %2 trip patterns; choose one with --trip: %3")
                    .arg(routeText, number(patterns.size()), listed.join(QStringLiteral(", "))));
    return result;
}

namespace {

// Route-specific rules first, then rules for all routes; in each, the rule for
// both zones before one that leaves a zone open.
const FareRule* PatternImport::ruleFor(const QByteArray& origin, const QByteArray& destination,
                                       bool& forAllRoutes, bool& bothZones) const
{
    // From the strictest key to the loosest: both zones, origin only, destination only, neither.
    const QByteArray keys[] = {ruleKey(origin, destination), ruleKey(origin, {}),
                               ruleKey({}, destination), ruleKey({}, {})};
    // The route is the outer loop, so a rule of the route's own with both zones open still beats a
    // rule for all routes that names both. Route ids are never empty here, so the two rounds look
    // at different sets.
    for (const QByteArray& routeId : {m_route.id, QByteArray()}) {
        const auto set = m_data.m_rules.constFind(routeId);
        if (set == m_data.m_rules.cend())
            continue;
        for (const QByteArray& key : keys) {
            const auto found = set->byZones.constFind(key);
            if (found != set->byZones.cend()) {
                forAllRoutes = routeId.isEmpty();
                // An open zone makes the first key one of the others: it is found first.
                bothZones = &key == &keys[0];
                // Points into the catalog's hash, which does not change during an import, so the
                // pointer can be cached.
                return &*found;
            }
        }
    }
    return nullptr;
}

QString PatternImport::zoneText(const Stop& s) const
{
    if (s.zone.isEmpty())
        return ToolText::tr("%1, which has no zone_id").arg(s.fullName);
    return ToolText::tr("zone %1 (%2)").arg(quoted(s.zone), s.fullName);
}

// Why a pair of zones can have two fares on this trip: it passes one of them twice.
QString PatternImport::recurrence(const QByteArray& origin, const QByteArray& destination) const
{
    // For a trip through zones 1, 1, 2, 1 the entries into zone 1 are at stops 1 and 4, counted
    // from 1. Staying in a zone is not a new entry, as only a change from the stop before counts.
    for (const QByteArray& zone : {origin, destination}) {
        std::vector<size_t> visits; // stops where the trip enters the zone
        for (size_t r = 0; r < m_n; ++r) {
            if (stop(r).zone == zone && (r == 0 || stop(r - 1).zone != zone))
                visits.push_back(r + 1);
        }
        if (visits.size() > 1)
            return ToolText::tr(
                       "; the trip passes zone %1 twice (stops %2 and %3), and the feed gives a "
                       "fare for each pass")
                .arg(quoted(zone), number(visits[0]), number(visits[1]));
    }
    return {};
}

// The fare from stop i to stop j (i < j); nullopt where the zones are the same and
// the feed has no rule of their own, for the lowest fare to fill in.
std::optional<int16_t> PatternImport::fareFor(size_t i, size_t j, bool& missing)
{
    // Tells computeFares that the returned fare was written into a gap and is not the feed's.
    missing = false;
    const Stop& from = stop(i);
    const Stop& to = stop(j);
    // Has to come before any look at rules: in this case m_rules is empty, and each pair would
    // seem to have no fare.
    if (m_data.m_onlyFare)
        return *m_data.m_onlyFare;
    // The trip meets each pair of zones many times: look its rule up once.
    CachedRule& entry = m_ruleCache[static_cast<size_t>(m_zoneOf[i]) * m_zoneCount +
                                    static_cast<size_t>(m_zoneOf[j])];
    if (!entry.known) {
        entry.rule = ruleFor(from.zone, to.zone, entry.forAllRoutes, entry.bothZones);
        entry.known = true;
    }
    const bool forAllRoutes = entry.forAllRoutes;
    const FareRule* rule = entry.rule;
    const auto pair = [&] { return ruleKey(from.zone, to.zone); };
    // Both zones named outdo the zones passed through; those outdo a rule that leaves one open.
    if (!m_containing.empty() && (!rule || !entry.bothZones)) {
        // Depends on the stops and not only on the two zones, since rides between the same zones
        // may pass through different ones. That is why it is not part of m_ruleCache.
        if (const ContainsFare* containing = m_containsAt[i * m_n + j]) {
            if (containing->problem)
                throw Refusal{*containing->problem};
            return containing->price;
        }
    }
    if (!rule) {
        // Two stops without a zone_id also compare equal here, and so count as being in one zone.
        if (from.zone == to.zone)
            return std::nullopt;
        const QString what = ToolText::tr("no fare for route %1 from %2 to %3")
                                 .arg(quoted(m_route.id), zoneText(from), zoneText(to));
        if (!m_data.m_options.missingFare)
            refuse(kFareRules, 0,
                   what + ToolText::tr("; --missing-fare YEN writes a fare of your choice there"));
        // The warning is given once for the pair, while the fare is returned for each of its
        // cells.
        if (!m_warnedPairs.contains(pair())) {
            m_warnedPairs.insert(pair());
            warn(kFareRules, 0,
                 ToolText::tr("%1; %2 yen written (--missing-fare)")
                     .arg(what, number(*m_data.m_options.missingFare)));
        }
        missing = true;
        return *m_data.m_options.missingFare;
    }
    // Thrown only now, when a ride of this trip needs the rule, so an unusable fare does not
    // disturb other trips.
    if (rule->problem)
        throw Refusal{*rule->problem};
    if (rule->otherLine == 0)
        return rule->price;
    const QString scope = forAllRoutes ? ToolText::tr("all routes")
                                       : ToolText::tr("route %1").arg(quoted(m_route.id));
    // The message names the first rule and the first one that contradicts it. The suffix from
    // recurrence is empty unless the trip enters one of the zones more than once.
    const QString what =
        ToolText::tr("fare %1 (%2 yen) for %3 from zone %4 to zone %5 contradicts row %6, "
                     "fare %7 (%8 yen)")
            .arg(quoted(rule->otherFareId), number(rule->otherPrice), scope, quoted(from.zone),
                 quoted(to.zone), number(rule->line), quoted(rule->fareId), number(rule->price)) +
        recurrence(from.zone, to.zone);
    switch (m_data.m_options.onConflict) {
    // refuse() does not return, so this case cannot fall into the next.
    case OnConflict::Refuse:
        refuse(kFareRules, rule->otherLine,
               what + ToolText::tr("; --on-conflict lowest or --on-conflict highest chooses one"));
    case OnConflict::Lowest:
    case OnConflict::Highest: {
        // The range covers the contradicting rows together, so the choice does not depend on their
        // order in the file.
        const int16_t chosen =
            m_data.m_options.onConflict == OnConflict::Lowest ? rule->lowest : rule->highest;
        if (!m_warnedPairs.contains(pair())) {
            m_warnedPairs.insert(pair());
            warn(kFareRules, rule->otherLine,
                 ToolText::tr("%1; %2 yen taken (--on-conflict)").arg(what, number(chosen)));
        }
        return chosen;
    }
    }
    return rule->price;
}

// Also numbers the trip's zones and sizes the rule cache, so it has to run before fareFor even
// when the feed has no contains_id at all.
void PatternImport::prepareContains()
{
    QHash<QByteArray, int> zones;
    for (size_t r = 0; r < m_n; ++r) {
        const QByteArray& zone = stop(r).zone;
        // Numbers follow first appearance: zones A, A, B, A give 0, 0, 1, 0.
        auto found = zones.constFind(zone);
        if (found == zones.cend())
            found = zones.insert(zone, static_cast<int>(zones.size()));
        m_zoneOf.push_back(*found);
    }
    m_zoneCount = static_cast<size_t>(zones.size());
    m_entered.assign(m_zoneCount, false);
    m_ruleCache.assign(m_zoneCount * m_zoneCount, CachedRule{});
    int unmatched = 0;
    int firstUnmatched = 0;
    // The route's own fares go in first because containsFor returns the first match, which makes
    // them win over fares for all routes.
    for (const QByteArray& routeId : {m_route.id, QByteArray()}) {
        const auto set = m_data.m_rules.constFind(routeId);
        if (set == m_data.m_rules.cend())
            continue;
        for (const ContainsFare& fare : set->containing) {
            Containing c{&fare, std::vector<bool>(static_cast<size_t>(zones.size()), false),
                         static_cast<size_t>(fare.zones.size())};
            bool onTrip = true;
            for (const QByteArray& zone : fare.zones) {
                const auto found = zones.constFind(zone);
                // A fare with a zone the trip never enters cannot fit a ride on it, so it is
                // dropped without counting as unmatched.
                if (found == zones.cend()) {
                    onTrip = false;
                    break;
                }
                c.zones[static_cast<size_t>(*found)] = true;
            }
            if (onTrip)
                m_containing.push_back(std::move(c));
        }
    }
    // A fare whose zones the trip enters, but never as one ride, is worth a word
    // before any refusal for a pair without a fare.
    m_containsAt.assign(m_n * m_n, nullptr);
    QSet<const ContainsFare*> used;
    for (size_t i = 0; i < m_n && !m_containing.empty(); ++i) {
        // Finds the fare of each ride once for fareFor, and notes which fares were used. Rides
        // without one put a null into the set, which equals no fare in m_containing.
        for (size_t j = i; j < m_n; ++j)
            used << (m_containsAt[i * m_n + j] = containsFor(i, j));
    }
    for (size_t c = 0; c < m_containing.size(); ++c) {
        // What remains are fares whose zones are all on the trip but that no ride was given.
        if (used.contains(m_containing[c].fare))
            continue;
        // The warning carries one line number, that of the first such fare.
        if (unmatched++ == 0)
            firstUnmatched = m_containing[c].fare->line;
    }
    if (unmatched > 0)
        warn(kFareRules, firstUnmatched,
             ToolText::tr("%1 fare(s) with contains_id for the zones of route %2 fit no ride of "
                          "trip %3: such a fare applies to a ride through exactly its zones")
                 .arg(number(unmatched), quoted(m_route.id), quoted(m_trip.id)));
}

// The first contains_id fare for exactly the zones a ride from stop i to stop j enters.
const ContainsFare* PatternImport::containsFor(size_t i, size_t j) const
{
    if (m_containing.empty())
        return nullptr;
    std::fill(m_entered.begin(), m_entered.end(), false);
    size_t count = 0;
    // A zone entered twice counts once: a ride through A, B, A enters two zones and fits a fare
    // that lists A and B.
    for (size_t r = i; r <= j; ++r) {
        const size_t zone = static_cast<size_t>(m_zoneOf[r]);
        if (!m_entered[zone]) {
            m_entered[zone] = true;
            ++count;
        }
    }
    const QByteArray& origin = stop(i).zone;
    const QByteArray& destination = stop(j).zone;
    for (const Containing& c : m_containing) {
        // The counts are compared first, as that is cheap and rules out many fares. The sets must
        // then be equal: a ride through A and B fits neither a fare for A alone nor one for A, B
        // and C.
        if (c.count == count && c.zones == m_entered &&
            (c.fare->origin.isEmpty() || c.fare->origin == origin) &&
            (c.fare->destination.isEmpty() || c.fare->destination == destination))
            return c.fare;
    }
    return nullptr;
}

// Works in two passes. The first asks fareFor for each ride and notes the lowest fare; the second
// fills the cells left open, because that fare is known only when all rides have been seen.
void PatternImport::computeFares()
{
    m_fares.assign(m_n * m_n, 0);
    m_lowestCell.assign(m_n * m_n, false);
    // The table stays at zero with no cell marked, so run() can read it like any other.
    if (m_data.m_options.noFares)
        return;
    std::optional<int16_t> sameZoneRule;
    for (size_t i = 0; i < m_n; ++i) {
        // Starts at j = i, so boarding and alighting at the same stop gets a cell as well. Cells
        // below the diagonal stay 0 and are not read.
        for (size_t j = i; j < m_n; ++j) {
            bool missing = false;
            const auto fare = fareFor(i, j, missing);
            if (!fare) {
                m_lowestCell[i * m_n + j] = true;
                continue;
            }
            m_fares[i * m_n + j] = *fare;
            // The lowest fare is the feed's, not one written in a gap.
            if (missing)
                continue;
            // Rules within one zone are kept apart and only step in when no ride between zones has
            // a fare. With 210 and 180 yen between zones and 150 within one, the lowest fare is
            // 180.
            if (stop(i).zone != stop(j).zone)
                m_lowest = std::min(m_lowest.value_or(*fare), *fare);
            else
                sameZoneRule = std::min(sameZoneRule.value_or(*fare), *fare);
        }
    }
    // Boarding and alighting in one zone without a rule of its own: the lowest fare.
    if (!m_lowest)
        m_lowest = sameZoneRule;
    // The feed gave no fare at all for this trip, so the chosen amount also serves for rides
    // within a zone. The warning makes that visible.
    if (!m_lowest && m_data.m_options.missingFare) {
        m_lowest = *m_data.m_options.missingFare;
        warn(kFareRules, 0,
             ToolText::tr(
                 "no fare for route %1 between two of its stops; %2 yen written within one zone "
                 "(--missing-fare)")
                 .arg(quoted(m_route.id), number(*m_lowest)));
    }
    if (!m_lowest &&
        std::find(m_lowestCell.begin(), m_lowestCell.end(), true) != m_lowestCell.end())
        refuse(kFareRules, 0,
               ToolText::tr(
                   "no fare for route %1 between two of its stops, so boarding and alighting in "
                   "one zone has no fare either; --missing-fare YEN writes a fare of your choice")
                   .arg(quoted(m_route.id)));
    // An open cell here implies that m_lowest has a value, since the refusal above covers the
    // other case.
    for (size_t c = 0; c < m_fares.size(); ++c) {
        if (m_lowestCell[c])
            m_fares[c] = *m_lowest;
    }
}

// Gives a stop the ticket number of the stop before it, or a new one. The first stop starts ticket
// 1 even if nobody may board there. Numbering by fares reads m_fares, so computeFares must have
// run in that case.
void PatternImport::numberTickets()
{
    m_ticketOf.assign(m_n, 0);
    for (size_t r = 0; r < m_n; ++r) {
        bool same = r > 0;
        const size_t first = same ? m_ticketStart.back() : 0; // of the ticket issued last
        // Without fares there is nothing to tell stops apart by, so each gets a number of its own.
        // This comes before the pickup test, which therefore has no say here.
        if (same && m_data.m_options.noFares) {
            same = false;
        } else if (same && m_trip.stops[r].noPickup) {
            // Where nobody boards, no ticket is issued.
        } else if (same && m_data.m_options.numbering == TicketNumbering::ByZone) {
            // Compared with the first stop of the latest ticket only, so a zone entered again
            // later gets a new number: zones A, A, B, A give tickets 1, 1, 2, 3.
            same = stop(r).zone == stop(first).zone;
        } else if (same) {
            // Boarding at the ticket's first stop or at r costs the same to every stop after r.
            for (size_t j = r + 1; j < m_n && same; ++j)
                same = m_fares[first * m_n + j] == m_fares[r * m_n + j];
        }
        if (!same) {
            m_ticketStart.push_back(r);
            // Tested as each ticket is added, so the message carries the line of the stop that
            // needed one too many.
            if (m_ticketStart.size() > static_cast<size_t>(kFareColumns))
                refuse(
                    kStopTimes, m_trip.stops[r].line,
                    m_data.m_options.numbering == TicketNumbering::ByZone
                        ? ToolText::tr("trip %1 enters more than 150 fare zones, one ticket number "
                                       "each; the fare table has 150 columns")
                              .arg(quoted(m_trip.id))
                        : ToolText::tr(
                              "trip %1 needs more than 150 ticket numbers; the fare table has "
                              "150 columns")
                              .arg(quoted(m_trip.id)));
        }
        // The size after a possible push is the number of the current ticket, counted from 1.
        m_ticketOf[r] = static_cast<int>(m_ticketStart.size());
    }
}

// Puts the display route together: fares and ticket numbers first, then one record for each stop,
// then the announcements.
GtfsRoute PatternImport::run()
{
    m_n = m_trip.stops.size();
    if (!m_data.m_options.noFares) {
        prepareContains();
        const auto own = m_data.m_rules.constFind(m_route.id);
        const auto all = m_data.m_rules.constFind(QByteArray());
        // A route has no rules if its set is missing or holds neither kind of rule.
        const auto none = [&](QHash<QByteArray, RuleSet>::const_iterator set) {
            return set == m_data.m_rules.cend() ||
                   (set->byZones.isEmpty() && set->containing.empty());
        };
        // Tested before single pairs of zones, so a route the rules leave out gets one clear
        // message instead of a complaint about its first pair.
        if (!m_data.m_onlyFare && none(own) && none(all))
            refuse(kFareRules, 0,
                   ToolText::tr("no fare rule applies to route %1").arg(quoted(m_route.id)));
    }
    // Numbers by zone or position need no fares: a trip with too many is refused first.
    const bool byFares =
        !m_data.m_options.noFares && m_data.m_options.numbering == TicketNumbering::ByFares;
    if (!byFares)
        numberTickets();
    computeFares();
    if (byFares)
        numberTickets();

    GtfsRoute route;
    route.routeId = QString::fromUtf8(m_route.id);
    route.tripId = QString::fromUtf8(m_trip.id);
    route.tickets = static_cast<int>(m_ticketStart.size());
    bool badTimes = false;
    for (size_t r = 0; r < m_n; ++r) {
        StopRecord record;
        record.StopName = stop(r).shown;
        record.SeiriNum = static_cast<int16_t>(m_ticketOf[r]);
        // Fare(k) at stop r: from ticket k's first stop to r, for every ticket issued so far.
        for (int k = 1; k <= m_ticketOf[r]; ++k) {
            // The row is the ticket's first stop and the column is r. With 5 stops, a ticket that
            // starts at index 2 and is read at index 4 uses cell 2 * 5 + 4 = 14. A ticket issued
            // so far starts at r or earlier, so the cell is on or above the diagonal.
            const size_t cell = m_ticketStart[static_cast<size_t>(k - 1)] * m_n + r;
            record.Fare[static_cast<size_t>(k - 1)] = m_fares[cell];
            // Counts cells that are written to the records, not those of the whole table, so fares
            // from stops that only share a ticket are left out.
            if (m_lowestCell[cell])
                ++route.sameZoneCells;
        }
        route.stops.push_back(std::move(record));
        route.fullNames << stop(r).fullName;
        const StopTime& st = m_trip.stops[r];
        // Collected over the trip, so that many bad times give one warning. An empty time is
        // allowed and does not count.
        badTimes |= st.arrival == kBadTime || st.departure == kBadTime;
        route.timetable.push_back(GtfsTimetableRow{timeText(st.arrival), timeText(st.departure)});
    }
    if (badTimes)
        warn(kStopTimes, 0,
             ToolText::tr(
                 "trip %1 has times that are not H:MM:SS; they are left empty in the timetable")
                 .arg(quoted(m_trip.id)));
    // Stays 0 when fares were not imported.
    route.lowestFare = m_lowest.value_or(0);
    // Begins at the second stop, as the text announces the next stop and nothing comes before the
    // first. Stop r has its announcement at index r - 1.
    for (size_t r = 1; r < route.stops.size(); ++r)
        route.announcements.push_back(TapeLine{announcementFor(route.stops[r].StopName), 1, 0});
    return route;
}

} // namespace

// These members are defined here because Data is complete only in this file, and destroying the
// pointer to it needs the full type.
GtfsCatalog::GtfsCatalog() = default;
GtfsCatalog::~GtfsCatalog() = default;
// Hands over the data pointer, so a catalog that was moved from holds none and must be assigned
// again before use.
GtfsCatalog::GtfsCatalog(GtfsCatalog&&) noexcept = default;
GtfsCatalog& GtfsCatalog::operator=(GtfsCatalog&&) noexcept = default;

// Always returns a catalog, with data in it even after a refusal. A caller has to look at error()
// first, because after a refusal the lists contain only what was read up to then.
GtfsCatalog GtfsCatalog::read(const GtfsFeed& feed, const GtfsOptions& options,
                              const std::optional<QString>& routeId,
                              const std::optional<QString>& tripId)
{
    GtfsCatalog catalog;
    catalog.m_data = std::make_unique<Data>(feed, options);
    try {
        catalog.m_data->read(feed, routeId, tripId);
    } catch (const Refusal& refusal) {
        catalog.m_data->error = refusal.message;
    }
    return catalog;
}

const std::optional<QString>& GtfsCatalog::error() const
{
    return m_data->error;
}

const QStringList& GtfsCatalog::warnings() const
{
    return m_data->warnings;
}

// Every route of routes.txt is listed, also those whose trips were not kept; they simply have no
// patterns.
const std::vector<GtfsRouteInfo>& GtfsCatalog::routes() const
{
    return m_data->infos;
}

// The arguments index routes() and the patterns of that route, and are not range-checked.
GtfsImport GtfsCatalog::importPattern(size_t r, size_t p) const
{
    return m_data->import(m_data->patternTrips[r][p]);
}

GtfsImport GtfsCatalog::importChosen() const
{
    return m_data->importChosen();
}

// Reads and imports in one call, for a single route or trip. An error from reading is passed on
// with the warnings given so far, and nothing is imported.
GtfsImport importGtfsRoute(const GtfsFeed& feed, const std::optional<QString>& routeId,
                           const std::optional<QString>& tripId, const GtfsOptions& options)
{
    const GtfsCatalog catalog = GtfsCatalog::read(feed, options, routeId, tripId);
    if (catalog.error()) {
        GtfsImport result;
        result.error = catalog.error();
        result.warnings = catalog.warnings();
        return result;
    }
    GtfsImport result = catalog.importChosen();
    // Puts the warnings about the feed ahead of those about the trip.
    result.warnings = catalog.warnings() + result.warnings;
    return result;
}

// Cuts a boarding point off the end of a stop name: "駅前（3番のりば）" becomes "駅前". The pattern is tied
// to the end, so the same words in the middle of a name are left alone.
QString withoutPlatform(const QString& name)
{
    // A boarding point's number or letter (half- or full-width), then のりば,
    // 乗り場 or 乗場, or 番線; or the word alone; at the end, in brackets or not.
    static const QRegularExpression suffix(
        QStringLiteral("[ 　]*[（(［\\[【〔]?[ 　]*"
                       "(?:[0-9０-９A-Za-zＡ-Ｚａ-ｚ]{1,3}[ 　]*番?[ 　]*(?:のりば|乗り場|乗場)"
                       "|[0-9０-９]{1,3}[ 　]*番線"
                       "|(?:のりば|乗り場|乗場)[ 　]*[0-9０-９A-Za-zＡ-Ｚａ-ｚ]{0,3}[ 　]*番?)"
                       "[ 　]*[）)］\\]】〕]?$"));
    const QRegularExpressionMatch m = suffix.match(name);
    if (!m.hasMatch())
        return name;
    const QString rest = name.first(m.capturedStart()).trimmed();
    // A name that is nothing but a platform, such as "のりば", is returned whole, since a stop with
    // no name could not be shown.
    return rest.isEmpty() ? name : rest;
}

} // namespace hy3

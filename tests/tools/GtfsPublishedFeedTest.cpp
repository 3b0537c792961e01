// vanta-hy3 gtfs --all on the two published feeds kept for development (outside
// the repository; the build names their folder), with fares checked against the
// feeds' own tables read here by a reader of the test's own.
#include "tools/Hy3Tool.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace hy3;

namespace {

// Imports whole published feeds, reads the written boards back and compares their fares with those
// worked out here from the feed's tables. table() parses those files independently of the tool, so
// a mistake in the tool's own reader cannot hide in the expected values. dumped() turns the text
// of the dump command into a Board, and imported() tells from index.csv which number belongs to
// which route. The tests are skipped unless both feed folders exist under VANTA_GTFS_DATA.
QString feedFolder(const char* name)
{
    return QDir(QStringLiteral(VANTA_GTFS_DATA)).filePath(QLatin1String(name));
}

// The rows of a feed file that quotes nothing, as maps from column name to text.
std::vector<QHash<QString, QString>> table(const QString& folder, const char* file)
{
    QFile f(QDir(folder).filePath(QLatin1String(file)));
    std::vector<QHash<QString, QString>> rows;
    // A file that cannot be opened gives no rows, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    // A byte-order mark left on the first header would make lookups of that column come back
    // empty.
    QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(u'\n');
    // split() returns at least one item, so there is a first line to take even from an empty file.
    // Trimming removes the CR of CR LF files.
    const QStringList header = lines.takeFirst().trimmed().split(u',');
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.trimmed().split(u',');
        QHash<QString, QString> row;
        // value() gives empty text past the end, so a row shorter than the header still has all
        // the columns.
        for (qsizetype i = 0; i < header.size(); ++i)
            row.insert(header[i], fields.value(i).trimmed());
        rows.push_back(row);
    }
    return rows;
}

// The three vectors run in parallel, one entry for each stop r; ticket k is in column k - 1.
struct Board
{
    std::vector<QString> names;
    std::vector<int> tickets;
    std::vector<std::vector<int>> fares; // fares[r][k - 1]
};

Board dumped(const QString& hy3)
{
    Board b;
    const CommandResult r =
        runCommand({QStringLiteral("dump"), QStringLiteral("--encoding=utf-8"), hy3});
    QStringList lines = QString::fromUtf8(r.standardOutput).split(u'\n', Qt::SkipEmptyParts);
    // A dump without output gives an empty board, so callers assert that there are names before
    // they index.
    if (lines.isEmpty())
        return b;
    lines.removeFirst();
    for (const QString& line : lines) {
        const QStringList f = line.split(u',');
        b.names.push_back(f[0]);
        b.tickets.push_back(f[1].toInt());
        std::vector<int> row;
        for (qsizetype i = 2; i < f.size(); ++i)
            row.push_back(f[i].toInt());
        // A dumped row ends at the last ticket with a fare. Padding it with 0 to 150 columns lets
        // the tests index any ticket from 1 to 150.
        row.resize(150, 0);
        b.fares.push_back(row);
    }
    return b;
}

// number -> route_id of every imported pattern in index.csv.
std::map<int, QString> imported(const QString& out)
{
    std::map<int, QString> numbers;
    QFile f(QDir(out).filePath(QStringLiteral("index.csv")));
    if (!f.open(QIODevice::ReadOnly))
        return numbers;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 to pass over the header. Lines of patterns that were not imported are left out,
    // and several numbers may map to one route.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(u',');
        if (lines[i].contains(QStringLiteral(",imported,")))
            numbers[f[0].toInt()] = f[1];
    }
    return numbers;
}

class GtfsPublishedFeed : public ::testing::Test
{
protected:
    // A skip raised in SetUp keeps the test body from running. Both folders are required even
    // though each test reads one.
    void SetUp() override
    {
        if (!QDir(feedFolder("gtfs-gifu")).exists() || !QDir(feedFolder("gtfs-rinko")).exists())
            GTEST_SKIP() << "the development feeds are not in " << VANTA_GTFS_DATA
                         << " (configure with -DVANTA_GTFS_DATA=FOLDER)";
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(GtfsPublishedFeed, FlatFareCommunityBusesEachGetOneTicketNumberAndTheirRoutesFare)
{
    const QString feed = feedFolder("gtfs-gifu");
    const CommandResult r =
        runCommand({QStringLiteral("gtfs"), feed, QStringLiteral("--all"), m_dir.path()});
    ASSERT_EQ(r.exitCode, ExitOk) << r.messages.join(u'\n').toStdString();

    // fare_rules.txt gives each route_id its fare_id, fare_attributes.txt its price.
    QHash<QString, int> price;
    // Filled before the rules are read, as the next loop turns each fare_id into its price through
    // this map.
    for (const auto& row : table(feed, "fare_attributes.txt"))
        price.insert(row.value(QStringLiteral("fare_id")),
                     row.value(QStringLiteral("price")).toInt());
    QHash<QString, int> routeFare;
    for (const auto& row : table(feed, "fare_rules.txt"))
        routeFare.insert(row.value(QStringLiteral("route_id")),
                         price.value(row.value(QStringLiteral("fare_id"))));

    const std::map<int, QString> numbers = imported(m_dir.path());
    // Each pattern has a number of its own, so there must be at least as many numbers as routes.
    ASSERT_GE(numbers.size(), table(feed, "routes.txt").size()) << "a pattern or more a route";
    int checked = 0;
    for (const auto& [number, routeId] : numbers) {
        // Takes the numbers ending in 1 (1, 11, 21 and so on), about a tenth of them, as each one
        // costs a dump.
        if (number % 10 != 1)
            continue; // a few of them
        const Board b = dumped(m_dir.filePath(QStringLiteral("%1.hy3").arg(number)));
        ASSERT_FALSE(b.names.empty()) << number;
        ASSERT_TRUE(routeFare.contains(routeId)) << routeId.toStdString();
        // With a flat fare, boarding anywhere costs the same onward, so all stops share ticket 1
        // and its column shows the route's fare from the first stop on.
        for (size_t s = 0; s < b.names.size(); ++s) {
            EXPECT_EQ(b.tickets[s], 1) << number << " stop " << s + 1;
            EXPECT_EQ(b.fares[s][0], routeFare.value(routeId)) << number << " stop " << s + 1;
        }
        ++checked;
    }
    // Keeps the test from passing when the loop checked next to nothing.
    EXPECT_GE(checked, 3);
}

TEST_F(GtfsPublishedFeed, ZoneFaresMatchTheFeedsOwnTableAtEveryStop)
{
    const QString feed = feedFolder("gtfs-rinko");
    const CommandResult all =
        runCommand({QStringLiteral("gtfs"), feed, QStringLiteral("--all"), m_dir.path()});
    // One route gives a fare for a single zone only, and is refused without --missing-fare.
    EXPECT_EQ(all.exitCode, 3) << all.messages.join(u'\n').toStdString();

    const QString route = QStringLiteral("21000-0");
    const QString trip = QStringLiteral("21000-0-平日（月～金）-001");
    QHash<QString, QString> zoneOf;
    QHash<QString, QString> nameOf;
    for (const auto& row : table(feed, "stops.txt")) {
        zoneOf.insert(row.value(QStringLiteral("stop_id")), row.value(QStringLiteral("zone_id")));
        nameOf.insert(row.value(QStringLiteral("stop_id")), row.value(QStringLiteral("stop_name")));
    }
    std::vector<std::pair<int, QString>> stops; // sequence, stop_id
    for (const auto& row : table(feed, "stop_times.txt")) {
        if (row.value(QStringLiteral("trip_id")) == trip)
            stops.emplace_back(row.value(QStringLiteral("stop_sequence")).toInt(),
                               row.value(QStringLiteral("stop_id")));
    }
    // Pairs compare by their first member, so this is the order of travel. The sequence was turned
    // into a number above, which puts 10 after 9, not before it.
    std::sort(stops.begin(), stops.end());
    QHash<QString, int> price;
    for (const auto& row : table(feed, "fare_attributes.txt"))
        price.insert(row.value(QStringLiteral("fare_id")),
                     row.value(QStringLiteral("price")).toInt());
    QHash<QString, int> fare; // "origin>destination"
    for (const auto& row : table(feed, "fare_rules.txt")) {
        // Rules of other routes are left out here, so lowest below is the lowest fare of this
        // route.
        if (row.value(QStringLiteral("route_id")) == route)
            fare.insert(row.value(QStringLiteral("origin_id")) + u'>' +
                            row.value(QStringLiteral("destination_id")),
                        price.value(row.value(QStringLiteral("fare_id"))));
    }
    const size_t n = stops.size();
    // A trip not found would give n = 0, the loops below would check nothing, and back() would
    // have no element.
    ASSERT_GT(n, 10u);
    // Starts higher than any price in the feed, so the first fare replaces it.
    int lowest = 1 << 30;
    for (int p : fare)
        lowest = std::min(lowest, p);
    // Boarding at i, alighting at j, as a passenger pays it.
    const auto pay = [&](size_t i, size_t j) {
        const QString a = zoneOf.value(stops[i].second);
        const QString b = zoneOf.value(stops[j].second);
        return a == b ? fare.value(a + u'>' + b, lowest) : fare.value(a + u'>' + b, -1);
    };

    // A folder apart from the --all output, which may already hold a file numbered 57.
    const QString out = m_dir.filePath(QStringLiteral("one"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The route is not given: the trip alone is enough to find it.
    const CommandResult one = runCommand(
        {QStringLiteral("gtfs"), feed, QStringLiteral("--trip"), trip, out, QStringLiteral("57")});
    ASSERT_EQ(one.exitCode, ExitOk) << one.messages.join(u'\n').toStdString();
    const Board b = dumped(QDir(out).filePath(QStringLiteral("57.hy3")));
    ASSERT_EQ(b.names.size(), n);
    // Entry k - 1 is the stop where ticket k is first handed out: tickets 1, 1, 2 give the stops 0
    // and 2.
    std::vector<size_t> firstStop; // of each ticket number
    for (size_t r = 0; r < n; ++r) {
        // A stop shares the number before it exactly when boarding there costs the same onward.
        if (r > 0) {
            // At the last stop the loop has nothing to compare and this stays true, so that stop
            // must share the number before it.
            bool same = true;
            for (size_t j = r + 1; j < n; ++j)
                same = same && pay(r - 1, j) == pay(r, j);
            EXPECT_EQ(b.tickets[r] == b.tickets[r - 1], same) << "stop " << r + 1;
        }
        // Relies on the numbers starting at 1 and rising by one at a time; a higher number than
        // those seen so far means that r is its first stop. It has to come before the loop over k,
        // which reads the entry for the stop's own ticket.
        if (firstStop.size() < static_cast<size_t>(b.tickets[r]))
            firstStop.push_back(r);
        // Ticket k at stop r must cost what is paid from that ticket's first stop. At the first
        // stop of a ticket its own column is pay(r, r), the fare within one zone.
        for (int k = 1; k <= b.tickets[r]; ++k)
            EXPECT_EQ(b.fares[r][static_cast<size_t>(k - 1)],
                      pay(firstStop[static_cast<size_t>(k - 1)], r))
                << "stop " << r + 1 << ", ticket " << k;
        // The platform's station name, without its platform number.
        EXPECT_FALSE(b.names[r].endsWith(QStringLiteral("のりば"))) << b.names[r].toStdString();
        // Shortening may just cut the end off: what remains has to be the beginning of the feed's
        // own name.
        EXPECT_TRUE(nameOf.value(stops[r].second).startsWith(b.names[r]))
            << b.names[r].toStdString();
    }
    EXPECT_EQ(b.tickets.back(), 10);

    // The refused route imports with a fare for its gaps: its one fare everywhere else.
    const CommandResult filled = runCommand(
        {QStringLiteral("gtfs"), feed, QStringLiteral("--route"), QStringLiteral("25000-1"),
         QStringLiteral("--missing-fare"), QStringLiteral("210"), out, QStringLiteral("56")});
    ASSERT_EQ(filled.exitCode, ExitOk) << filled.messages.join(u'\n').toStdString();
    const Board flat = dumped(QDir(out).filePath(QStringLiteral("56.hy3")));
    // Without this an empty board would pass the loop below unchecked.
    ASSERT_FALSE(flat.names.empty());
    for (size_t r = 0; r < flat.names.size(); ++r) {
        // The filled gaps and the listed fare are both 210, so the onward fares do not differ from
        // stop to stop and one number serves the whole trip.
        EXPECT_EQ(flat.tickets[r], 1);
        EXPECT_EQ(flat.fares[r][0], 210);
    }
}

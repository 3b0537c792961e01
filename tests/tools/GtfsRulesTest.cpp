// vanta-hy3 gtfs on small feeds written here, one rule at a time: ticket numbers
// where the fare table changes, --list, --all with its numbers, index and exit
// status, two fares for one pair of zones, missing fares, feeds without fares,
// names without their platform, and warnings that a refusal keeps.
#include "GtfsFixture.h"
#include "ToolFiles.h"
#include "tools/GtfsImport.h"
#include "tools/Hy3Tool.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Stops S1..Sn in zones Z1..Zn on route R (short name 7), one trip T over them
// in order, and a fare for every forward pair given by fare(i, j).
GtfsFiles lineFeed(int n, const std::function<int(int, int)>& fare)
{
    GtfsFiles f;
    QByteArray stops = "stop_id,stop_name,zone_id\n";
    QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
    QByteArray attributes = "fare_id,price,currency_type\n";
    QByteArray rules = "fare_id,route_id,origin_id,destination_id\n";
    // One fare_attributes row is written per distinct price, with the price itself in the fare_id:
    // 150 yen is always F150. Tests that append their own rules can therefore name a fare such as
    // F160 without looking it up, provided the fare function gave that price.
    QSet<int> prices;
    for (int i = 1; i <= n; ++i) {
        const QByteArray s = QByteArray::number(i);
        stops += "S" + s + ",停留所" + s + ",Z" + s + "\n";
        // The minute comes from i % 10, so it stays one digit and the row stays well formed for
        // long lines: stop 9 arrives at 8:09:00, stop 10 at 8:00:00. The departure is left empty.
        times += "T,8:0" + QByteArray::number(i % 10) + ":00,,S" + s + "," + s + "\n";
        // Only pairs with j above i get a rule. A ride backwards, or within one zone, has no fare
        // in this feed, so a test that adds a reversed trip and wants it imported must also add
        // its fares.
        for (int j = i + 1; j <= n; ++j) {
            const int price = fare(i, j);
            if (!prices.contains(price))
                attributes +=
                    "F" + QByteArray::number(price) + "," + QByteArray::number(price) + ",JPY\n";
            prices << price;
            rules +=
                "F" + QByteArray::number(price) + ",R,Z" + s + ",Z" + QByteArray::number(j) + "\n";
        }
    }
    f["stops.txt"] = stops;
    f["routes.txt"] = "route_id,route_short_name,route_long_name,route_type\nR,7,本線,3\n";
    f["trips.txt"] = "route_id,service_id,trip_id\nR,WD,T\n";
    f["stop_times.txt"] = times;
    f["fare_attributes.txt"] = attributes;
    f["fare_rules.txt"] = rules;
    return f;
}

// Gives each test numbered feed and output folders below the path supplied by ToolFiles, and runs
// the commands in-process through runCommand. The folder names come from two counters, so several
// feeds in one test stay apart.
class GtfsRulesTest : public ToolFiles
{
protected:
    // Returns the folder because error messages begin with it; tests that compare whole messages
    // keep the result. EXPECT is used since gtest's ASSERT macros only compile in functions
    // returning void.
    QString feed(const GtfsFiles& files)
    {
        const QString folder = path(QStringLiteral("feed%1").arg(++m_feeds));
        EXPECT_TRUE(writeGtfsFolder(folder, files));
        return folder;
    }
    // Creates the folder before the command runs, so a test can tell an empty folder after a
    // refusal from one that was never made.
    QString out()
    {
        const QString folder = path(QStringLiteral("out%1").arg(++m_outs));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    static QString file(const QString& folder, const QString& name)
    {
        return QDir(folder).filePath(name);
    }
    // Each stop's ticket number and fares, as dump writes them.
    static std::string dumped(const QString& hy3)
    {
        const CommandResult r = runCommand({QStringLiteral("dump"), hy3});
        const QByteArray text = r.standardOutput;
        // Drops the first line of the dump and keeps the stop rows. If there is no newline,
        // indexOf gives -1, the offset becomes 0 and the whole text is kept, so an unexpected dump
        // shows up in the failed comparison.
        return text.mid(text.indexOf('\n') + 1).toStdString();
    }
    // The list is taken by value, so prepending the subcommand leaves the caller's arguments
    // unchanged.
    static CommandResult gtfs(QStringList args)
    {
        args.prepend(QStringLiteral("gtfs"));
        return runCommand(args);
    }

    int m_feeds = 0;
    int m_outs = 0;
};

} // namespace

TEST_F(GtfsRulesTest, TicketNumbersChangeWhereTheFaresToLaterStopsChange)
{
    // Fares rise every second stop: 1-2, 3-4 and 5-6 board alike.
    const auto stepped = [](int i, int j) { return 100 + 50 * ((j + 1) / 2 - (i + 1) / 2); };
    // Integer division puts stops 1 and 2 in step 1, 3 and 4 in step 2, 5 and 6 in step 3. Stop 1
    // to 2 costs 100 + 50 * (1 - 1) = 100, and both 1 to 3 and 2 to 3 cost 100 + 50 * (2 - 1) =
    // 150, so stops 1 and 2 can share a ticket number.
    const QString stepFeed = feed(lineFeed(6, stepped));
    const QString o = out();
    CommandResult r =
        gtfs({stepFeed, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // A row is the stop's name, the ticket number issued there, then the fare of ticket 1, ticket
    // 2 and so on at that stop. At 停留所5, ticket 1 pays 200, ticket 2 pays 150 and ticket 3, issued
    // there, shows 100. The last stop has no later stops to compare and keeps the number before
    // it.
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))), "停留所1,1,100\n"
                                                        "停留所2,1,100\n"
                                                        "停留所3,2,150,100\n"
                                                        "停留所4,2,150,100\n"
                                                        "停留所5,3,200,150,100\n"
                                                        "停留所6,3,200,150,100\n");

    // The zone rule gives every stop its own number.
    r = gtfs({stepFeed, QStringLiteral("--trip=T"), QStringLiteral("--numbering=zones"), o,
              QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // Stops 1 and 2 still pay the same to every later stop, but now hold tickets 1 and 2, so their
    // fares appear twice: 停留所3 shows 150,150 before its own 100. The same file number is used
    // again, so this run replaces the first 1.hy3.
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))), "停留所1,1,100\n"
                                                        "停留所2,2,100,100\n"
                                                        "停留所3,3,150,150,100\n"
                                                        "停留所4,4,150,150,100,100\n"
                                                        "停留所5,5,200,200,150,150,100\n"
                                                        "停留所6,6,200,200,150,150,100,100\n");

    // Where nobody may board (pickup_type 1) no ticket is issued: 停留所3 keeps ticket 1.
    GtfsFiles noBoarding = lineFeed(6, stepped);
    // The table is replaced whole and has no time columns, which the import accepts. An empty
    // pickup_type, as at S2, counts as ordinary boarding, and 3 (arranged with the driver) still
    // allows boarding, so S5 gets ticket 3. S3 and S6 issue nothing and repeat the number before
    // them.
    noBoarding["stop_times.txt"] = "trip_id,stop_id,stop_sequence,pickup_type\n"
                                   "T,S1,1,0\nT,S2,2,\nT,S3,3,1\nT,S4,4,0\nT,S5,5,3\nT,S6,6,1\n";
    r = gtfs(
        {feed(noBoarding), QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))), "停留所1,1,100\n"
                                                        "停留所2,1,100\n"
                                                        "停留所3,1,150\n"
                                                        "停留所4,2,150,100\n"
                                                        "停留所5,3,200,150,100\n"
                                                        "停留所6,3,200,150,100\n");

    // A flat fare is one ticket number for the whole route.
    r = gtfs({feed(lineFeed(40, [](int, int) { return 100; })), QStringLiteral("--trip"),
              QStringLiteral("T"), o, QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // Forty stops with equal fares need only one number, so the limit on displayed tickets is not
    // reached. The arrival times that start over every ten stops cause no warning either.
    EXPECT_TRUE(r.messages.isEmpty()) << joined(r);
    EXPECT_TRUE(r.standardOutput.contains(", 40 stops, 1 ticket number(s)"))
        << r.standardOutput.constData();

    // Fares by distance need a number per boarding stop: more than the board's 24 import
    // with a warning.
    r = gtfs({feed(lineFeed(30, [](int i, int j) { return 100 + 10 * (j - i); })),
              QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("3")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // Stop 1 pays 120 to stop 3 and stop 2 pays 110, so each stop up to 29 differs from the one
    // before it. Stop 30 has no later stop and shares ticket 29, which is why 30 stops give 29
    // numbers.
    EXPECT_EQ(r.messages, QStringList{file(o, QStringLiteral("3.hy3")) +
                                      QStringLiteral(": warning: 29 ticket numbers; the display "
                                                     "shows the fares of tickets 1..24")});
}

TEST_F(GtfsRulesTest, ListShowsRoutesAndTheirPatterns)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // Q has no short name, so its heading in the list goes straight from the quoted route_id to
    // the long name.
    f["routes.txt"] += "Q,,循環線,3\n";
    f["trips.txt"] += "R,WD,T2\nQ,WD,U\n";
    // T2 calls at the same stops as T at other times, so both form one pattern, listed under the
    // first trip T with a count of 2. U runs from S3 to S1, for which the feed has no fare:
    // listing does not depend on fares.
    f["stop_times.txt"] += "T2,9:00:00,,S1,1\nT2,9:05:00,,S2,2\nT2,9:09:00,,S3,3\n"
                           "U,10:00:00,,S3,1\nU,10:05:00,,S1,2\n";
    const CommandResult r = gtfs({feed(f), QStringLiteral("--list")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(r.standardOutput.toStdString(), "route \"R\" 7 本線: 1 trip pattern(s)\n"
                                              "  --trip T  3 stops, 停留所1 → 停留所3, 2 trip(s)\n"
                                              "route \"Q\" 循環線: 1 trip pattern(s)\n"
                                              "  --trip U  2 stops, 停留所3 → 停留所1, 1 trip(s)\n"
                                              "2 route(s), 2 trip pattern(s)\n");
}

TEST_F(GtfsRulesTest, AllImportsEveryPatternNumberedByShortNameWithAnIndex)
{
    // Gives 160 for neighbouring stops and 170 from stop 1 to stop 3. The fares to stop 3 are
    // therefore 170 from stop 1 and 160 from stop 2, which makes trip T need two ticket numbers.
    GtfsFiles f = lineFeed(3, [](int i, int j) { return 150 + 10 * (j - i); });
    // R "7" runs two patterns; P "7" clashes with it, so neither keeps 7; V "12" is unique;
    // W has no fare and is refused.
    f["routes.txt"] = "route_id,route_short_name,route_long_name,route_type\n"
                      "R,7,本線,3\nP,007,支線,3\nV,12,急行,3\nW,,無料線,3\n";
    // T2 and T3 call at the same two stops and count as one pattern. With T, U, X and Y that makes
    // five patterns from six trips.
    f["trips.txt"] += "R,WD,T2\nR,WD,T3\nP,WD,U\nV,WD,X\nW,WD,Y\n";
    f["stop_times.txt"] += "T2,,,S1,1\nT2,,,S2,2\nT3,,,S1,1\nT3,,,S2,2\nU,,,S2,1\nU,,,S3,2\n"
                           "X,,,S1,1\nX,,,S3,2\nY,,,S3,1\nY,,,S1,2\n";
    // The generated rules name route R only, so P and V need their own. W is deliberately left
    // without one.
    f["fare_rules.txt"] += "F160,P,Z2,Z3\nF170,V,Z1,Z3\n";
    const QString o = out();
    const CommandResult r = gtfs({feed(f), QStringLiteral("--all"), o});
    // Exit status 3 means that some patterns were imported and others refused. The end of this
    // test covers the two other outcomes.
    EXPECT_EQ(r.exitCode, 3) << joined(r);
    // Four imported patterns leave three files each, plus the index: 13 names. No file starts with
    // 4, the number the index gives to the refused W. The names are sorted as text, so 12.hy3
    // comes before 1tp.csv.
    EXPECT_EQ(
        QDir(o).entryList(QDir::Files),
        (QStringList{QStringLiteral("1.hy3"), QStringLiteral("12.hy3"), QStringLiteral("12tp.csv"),
                     QStringLiteral("12tt.csv"), QStringLiteral("1tp.csv"),
                     QStringLiteral("1tt.csv"), QStringLiteral("2.hy3"), QStringLiteral("2tp.csv"),
                     QStringLiteral("2tt.csv"), QStringLiteral("3.hy3"), QStringLiteral("3tp.csv"),
                     QStringLiteral("3tt.csv"), QStringLiteral("index.csv")}));
    ASSERT_EQ(r.messages.size(), 1) << joined(r);
    EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("route \"W\" 無料線, trip Y: refused: ")))
        << joined(r);
    // Only trip T needs two numbers; the patterns with two stops need one each, so 1.hy3 is named
    // as the largest. The three paths are passed to one arg call, so a percent sign in a path is
    // not taken for a later placeholder.
    EXPECT_TRUE(r.standardOutput.endsWith(
        QStringLiteral("4 of 5 trip pattern(s) imported into %1; the most ticket numbers: 2 "
                       "(%2); index: %3\n")
            .arg(o, file(o, QStringLiteral("1.hy3")), file(o, QStringLiteral("index.csv")))
            .toUtf8()))
        << r.standardOutput.constData();
    EXPECT_EQ(dumped(file(o, QStringLiteral("12.hy3"))), "停留所1,1,170\n停留所3,1,170\n");

    const QByteArray index = read(file(o, QStringLiteral("index.csv")));
    ASSERT_TRUE(index.startsWith("\xEF\xBB\xBF")) << "a byte-order mark for spreadsheets";
    const QList<QByteArray> lines = index.sliced(3).split('\n');
    // The header, five patterns and the empty piece after the final newline make seven. This must
    // be an ASSERT, because the lines below index into the list.
    ASSERT_EQ(lines.size(), 7) << index.constData();
    EXPECT_EQ(lines[0], "number,route_id,trip_id,route_short_name,route_long_name,first_stop,"
                        "last_stop,stops,trips,ticket_numbers,status,warnings,stop_names");
    EXPECT_EQ(lines[1].toStdString(),
              "1,R,T,7,本線,停留所1,停留所3,3,1,2,imported,,停留所1 → 停留所2 → 停留所3");
    // The trips column is 2 because T3 shares this pattern; the row carries the trip_id of the
    // first of them.
    EXPECT_EQ(lines[2].toStdString(),
              "2,R,T2,7,本線,停留所1,停留所2,2,2,1,imported,,停留所1 → 停留所2");
    // The short name is kept as the text 007, although for numbering it equals 7 and clashes with
    // route R. P therefore takes 3, the next number after R's two patterns.
    EXPECT_EQ(lines[3].toStdString(),
              "3,P,U,007,支線,停留所2,停留所3,2,1,1,imported,,停留所2 → 停留所3");
    EXPECT_EQ(lines[4].toStdString(),
              "12,V,X,12,急行,停留所1,停留所3,2,1,1,imported,,停留所1 → 停留所3");
    // A refused pattern still gets a row and a number, but its ticket_numbers field stays empty.
    // The reason goes into the status field, which is quoted as CSV.
    EXPECT_TRUE(lines[5].startsWith("4,W,Y,,無料線,停留所3,停留所1,2,1,,\"refused: "))
        << lines[5].constData();
    EXPECT_TRUE(lines[6].isEmpty());

    // Every pattern imported: 0; none: 1.
    f["trips.txt"] = "route_id,service_id,trip_id\nR,WD,T\n";
    EXPECT_EQ(gtfs({feed(f), QStringLiteral("--all"), out()}).exitCode, ExitOk);
    f["trips.txt"] = "route_id,service_id,trip_id\nW,WD,Y\n";
    EXPECT_EQ(gtfs({feed(f), QStringLiteral("--all"), out()}).exitCode, ExitBadInput);
}

TEST_F(GtfsRulesTest, TwoFaresForAPairOfZonesOnALoopAreRefusedOrChosen)
{
    // A loop A B C A B: the feed gives A to B once per pass, 150 and 250.
    GtfsFiles f;
    f["stops.txt"] = "stop_id,stop_name,zone_id\nA,駅前,ZA\nB,港,ZB\nC,岬,ZC\n";
    f["routes.txt"] = "route_id,route_type\nL,3\n";
    f["trips.txt"] = "route_id,service_id,trip_id\nL,WD,T\n";
    f["stop_times.txt"] = "trip_id,stop_id,stop_sequence\nT,A,1\nT,B,2\nT,C,3\nT,A,4\nT,B,5\n";
    f["fare_attributes.txt"] = "fare_id,price,currency_type\nF150,150,JPY\nF200,200,JPY\n"
                               "F250,250,JPY\n";
    f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id\n"
                          "F150,L,ZA,ZB\nF200,L,ZA,ZC\nF150,L,ZB,ZC\nF200,L,ZB,ZA\n"
                          "F150,L,ZC,ZA\nF200,L,ZC,ZB\nF250,L,ZA,ZB\n";
    const QString loop = feed(f);
    const QString o = out();
    const CommandResult refused =
        gtfs({loop, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    EXPECT_EQ(refused.exitCode, ExitBadInput);
    EXPECT_EQ(refused.messages,
              QStringList{loop + QStringLiteral("/fare_rules.txt:8: fare \"F250\" (250 yen) for "
                                                "route \"L\" from zone \"ZA\" to zone \"ZB\" "
                                                "contradicts row 2, fare \"F150\" (150 yen); the "
                                                "trip passes zone \"ZA\" twice (stops 1 and 4), "
                                                "and the feed gives a fare for each pass; "
                                                "--on-conflict lowest or --on-conflict highest "
                                                "chooses one")});
    // The conflict is found before any output is written, so a refused trip leaves no partial set
    // of files behind.
    EXPECT_TRUE(QDir(o).isEmpty());

    // The choice changes only rides from ZA to ZB: at both calls at 港, tickets 1 and 4 cost 150
    // with lowest and 250 with highest. Where a loop ride returns to its own zone, and at the stop
    // issuing a ticket, the rows show 150, the lowest fare in the feed, under either choice.
    const struct
    {
        const char* choice;
        const char* rows;
    } choices[] = {
        {"lowest", "駅前,1,150\n港,2,150,150\n岬,3,200,150,150\n駅前,4,150,200,150,150\n"
                   "港,4,150,150,200,150\n"},
        {"highest", "駅前,1,150\n港,2,250,150\n岬,3,200,150,150\n駅前,4,150,200,150,150\n"
                    "港,4,250,150,200,250\n"},
    };
    for (const auto& c : choices) {
        const CommandResult r = gtfs({loop, QStringLiteral("--trip"), QStringLiteral("T"),
                                      QStringLiteral("--on-conflict"), QLatin1String(c.choice), o,
                                      QStringLiteral("1")});
        ASSERT_EQ(r.exitCode, ExitOk) << c.choice << ": " << joined(r);
        // Choosing a fare does not silence the conflict: the import succeeds, but one warning
        // reports the price that was taken.
        ASSERT_EQ(r.messages.size(), 1) << c.choice << ": " << joined(r);
        EXPECT_TRUE(r.messages[0].contains(QStringLiteral(" yen taken (--on-conflict)")))
            << joined(r);
        EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))), c.rows) << c.choice;
    }
}

TEST_F(GtfsRulesTest, MissingFaresAreRefusedOrWrittenAsGivenWithAWarningPerPair)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // Removes the one rule for the ride from stop 1 to stop 3; both shorter rides keep their fare
    // of 200.
    f["fare_rules.txt"].replace("F200,R,Z1,Z3\n", "");
    const QString gap = feed(f);
    const QString o = out();
    CommandResult r =
        gtfs({gap, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, ExitBadInput);
    // The message names the file without a line number, since an absent rule has no row to point
    // to.
    EXPECT_EQ(r.messages, QStringList{gap + QStringLiteral("/fare_rules.txt: no fare for route "
                                                           "\"R\" from zone \"Z1\" (停留所1) to "
                                                           "zone \"Z3\" (停留所3); --missing-fare "
                                                           "YEN writes a fare of your choice "
                                                           "there")});
    r = gtfs({gap, QStringLiteral("--trip"), QStringLiteral("T"), QStringLiteral("--missing-fare"),
              QStringLiteral("0"), o, QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(r.messages, QStringList{gap + QStringLiteral("/fare_rules.txt: warning: no fare for "
                                                           "route \"R\" from zone \"Z1\" (停留所1) "
                                                           "to zone \"Z3\" (停留所3); 0 yen "
                                                           "written (--missing-fare)")});
    // The filled-in 0 counts as a fare when numbers are given out: to stop 3, stop 1 now pays 0
    // and stop 2 pays 200, so stop 2 needs ticket 2. With the rule in place this flat line would
    // need only one number. A stop's own ticket still shows 200, not the 0.
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))),
              "停留所1,1,200\n停留所2,2,200,200\n停留所3,2,0,200\n");

    // 40000 is rejected as a wrong argument, with ExitUsage, whereas the gap itself is
    // ExitBadInput: the value is out of range whatever the feed contains.
    EXPECT_EQ(gtfs({gap, QStringLiteral("--trip=T"), QStringLiteral("--missing-fare=40000"), o,
                    QStringLiteral("1")})
                  .exitCode,
              ExitUsage);
}

TEST_F(GtfsRulesTest, AFeedWithoutFaresImportsWithNoFares)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    f.erase("fare_attributes.txt");
    f.erase("fare_rules.txt");
    const QString bare = feed(f);
    const QString o = out();
    CommandResult r =
        gtfs({bare, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, ExitBadInput);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].endsWith(QStringLiteral("--no-fares imports its stops and "
                                                      "announcements without them")))
        << joined(r);

    r = gtfs({bare, QStringLiteral("--trip"), QStringLiteral("T"), QStringLiteral("--no-fares"), o,
              QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // Without fares there is nothing by which stops could share a number, so each stop gets its
    // own, the last one included, and the rows end after it.
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))), "停留所1,1\n停留所2,2\n停留所3,3\n");
    EXPECT_FALSE(read(file(o, QStringLiteral("1tp.csv"))).isEmpty());

    // A feed of one fare and no rules: that fare everywhere.
    f["fare_attributes.txt"] = "fare_id,price,currency_type\nFLAT,180,JPY\n";
    const QString flat = feed(f);
    r = gtfs({flat, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // With a single fare the missing rules leave no doubt about the price, so this is a warning
    // and needs no option, unlike the feed above that had no fares at all.
    EXPECT_EQ(r.messages, QStringList{flat + QStringLiteral("/fare_rules.txt: warning: there is "
                                                            "no such file; the feed's one fare, "
                                                            "180 yen, applies to every trip")});
    EXPECT_EQ(dumped(file(o, QStringLiteral("2.hy3"))),
              "停留所1,1,180\n停留所2,1,180\n停留所3,1,180\n");
}

TEST_F(GtfsRulesTest, NamesLoseTheirPlatformAndPlatformsTakeTheirStationsName)
{
    // The number may stand before or after the platform word, in ASCII or full-width digits, as a
    // letter, after a space or inside brackets. The last four rows must come back unchanged.
    const struct
    {
        const char* full;
        const char* shown;
    } names[] = {
        {"中之原住宅前１番のりば", "中之原住宅前"},
        {"川崎駅西口51番のりば", "川崎駅西口"},
        {"市役所前 2番乗り場", "市役所前"},
        {"中央駅（３番線）", "中央駅"},
        {"港口Ａのりば", "港口"},
        {"駅前乗場", "駅前"},
        {"駅前のりば3", "駅前"},
        {"のりば", "のりば"},         // nothing would be left
        {"みのりば台", "みのりば台"}, // not at the end
        {"一番町", "一番町"},
        {"県庁前線", "県庁前線"}, // 線 alone is no platform
    };
    for (const auto& n : names)
        EXPECT_EQ(withoutPlatform(QString::fromUtf8(n.full)).toStdString(), n.shown) << n.full;

    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // ST is the station row (location_type 1) and no trip calls at it. Only S1 has it as
    // parent_station; S2 and S3 have no parent and depend on the platform being cut from their own
    // names.
    f["stops.txt"] = "stop_id,stop_name,zone_id,location_type,parent_station\n"
                     "ST,川崎駅西口,,1,\n"
                     "S1,川崎駅西口57番のりば,Z1,0,ST\n"
                     "S2,中之原住宅前１番のりば,Z2,0,\n"
                     "S3,江川町 3番のりば,Z3,0,\n";
    const QString o = out();
    const CommandResult r = gtfs({feed(f), QStringLiteral("--all"), o});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(dumped(file(o, QStringLiteral("7.hy3"))),
              "川崎駅西口,1,200\n中之原住宅前,1,200\n江川町,1,200\n");
    // The feed's 8:01:00 is written with a two-digit hour, and the departures it leaves empty stay
    // empty instead of copying the arrival.
    EXPECT_EQ(QString::fromUtf8(read(file(o, QStringLiteral("7tt.csv")))),
              QStringLiteral("row,stop,arrival,departure\n1,川崎駅西口,08:01:00,\n"
                             "2,中之原住宅前,08:02:00,\n3,江川町,08:03:00,\n"));
    // The index keeps the names as the feed writes them.
    EXPECT_TRUE(
        QString::fromUtf8(read(file(o, QStringLiteral("index.csv"))))
            .contains(QStringLiteral("川崎駅西口57番のりば → 中之原住宅前１番のりば → 江川町 "
                                     "3番のりば")));
}

TEST_F(GtfsRulesTest, FaresForTheZonesARidePassesThrough)
{
    // Fares by the zones a ride enters, written with contains_id only; ODD lists Z1 and
    // Z3, which no ride of the line enters without Z2.
    GtfsFiles f = lineFeed(3, [](int, int) { return 100; });
    f["fare_attributes.txt"] = "fare_id,price,currency_type\nONE1,100,JPY\nONE2,100,JPY\n"
                               "ONE3,100,JPY\nTWO12,150,JPY\nTWO23,150,JPY\nTHREE,200,JPY\n"
                               "ODD,170,JPY\n";
    // A fare's contains_id rows together form one set, which must equal the zones a ride passes.
    // Stop 1 to 2 passes Z1 and Z2 and costs TWO12's 150; stop 1 to 3 passes all three and costs
    // THREE's 200, not ODD's 170.
    f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id,contains_id\n"
                          "ONE1,R,,,Z1\nONE2,R,,,Z2\nONE3,R,,,Z3\nTWO12,R,,,Z1\nTWO12,R,,,Z2\n"
                          "TWO23,R,,,Z2\nTWO23,R,,,Z3\nODD,R,,,Z1\nODD,R,,,Z3\n"
                          "THREE,R,,,Z1\nTHREE,R,,,Z2\nTHREE,R,,,Z3\n";
    const QString o = out();
    CommandResult r =
        gtfs({feed(f), QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(dumped(file(o, QStringLiteral("1.hy3"))),
              "停留所1,1,100\n停留所2,2,150,100\n停留所3,2,200,150\n");
    // The count of one is ODD. The single-zone fares ONE1 to ONE3 are not reported, even though
    // every ride between two stops here crosses into another zone.
    ASSERT_EQ(r.messages.size(), 1) << joined(r);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("1 fare(s) with contains_id for the zones "
                                                      "of route \"R\" fit no ride")))
        << joined(r);
}

TEST_F(GtfsRulesTest, ARefusalKeepsTheWarningsBeforeIt)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // A fare for Z1 and Z3 together, which no ride of the line enters without Z2.
    f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id,contains_id\n"
                          "F200,R,Z1,Z2,\nF200,R,Z2,Z3,\nF200,R,,,Z1\nF200,R,,,Z3\n";
    // F200 is used both for zone pairs and with contains_id. Z1 to Z3 has no pair rule, and its
    // ride passes Z1, Z2 and Z3, so the set of Z1 and Z3 does not price it and the trip is
    // refused.
    const QString contains = feed(f);
    const CommandResult r =
        gtfs({contains, QStringLiteral("--trip"), QStringLiteral("T"), out(), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, ExitBadInput);
    ASSERT_EQ(r.messages.size(), 2) << joined(r);
    EXPECT_EQ(r.messages[0], contains + QStringLiteral("/fare_rules.txt:4: warning: 1 fare(s) with "
                                                       "contains_id for the zones of route \"R\" "
                                                       "fit no ride of trip \"T\": such a fare "
                                                       "applies to a ride through exactly its "
                                                       "zones"));
    EXPECT_TRUE(r.messages[1].contains(QStringLiteral("no fare for route \"R\" from zone \"Z1\"")))
        << joined(r);
}

TEST_F(GtfsRulesTest, TimetableTimesAreWrittenAsTheFeedGivesThem)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // The last stop is after midnight: GTFS counts on past 24 hours, so 25:01:00 must not be
    // turned into 01:01:00. The spaces around 25:02:00 are trimmed, and S2, without times, keeps
    // its row with two empty fields.
    f["stop_times.txt"] = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                          "T,23:58:00,23:59:30,S1,1\n"
                          "T,,,S2,2\n"
                          "T,25:01:00, 25:02:00 ,S3,3\n";
    const QString o = out();
    CommandResult r =
        gtfs({feed(f), QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("9")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(QString::fromUtf8(read(file(o, QStringLiteral("9tt.csv")))),
              QStringLiteral("row,stop,arrival,departure\n1,停留所1,23:58:00,23:59:30\n"
                             "2,停留所2,,\n3,停留所3,25:01:00,25:02:00\n"));

    f["stop_times.txt"].replace("25:01:00", "25:1:00");
    const QString bad = feed(f);
    r = gtfs({bad, QStringLiteral("--trip"), QStringLiteral("T"), o, QStringLiteral("9")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // A malformed time costs only its own field: 25:1:00 has a one-digit minute, so the arrival is
    // left empty while the departure 25:02:00 beside it is kept. The trip still imports, with one
    // warning.
    EXPECT_EQ(r.messages, QStringList{bad + QStringLiteral("/stop_times.txt: warning: trip \"T\" "
                                                           "has times that are not H:MM:SS; they "
                                                           "are left empty in the timetable")});
    EXPECT_TRUE(read(file(o, QStringLiteral("9tt.csv"))).endsWith("\n3,停留所3,,25:02:00\n"));
}

TEST_F(GtfsRulesTest, StopTimesAreKeptWithinABound)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // A runaway trip of 100,000 rows: no more of it is kept than shows it too long.
    f["trips.txt"] += "R,WD,X\n";
    // These rows follow the header and the three rows of T, so row n of trip X is on line n + 4 of
    // the file.
    for (int i = 1; i <= 100'000; ++i)
        f["stop_times.txt"] += "X,,,S1," + QByteArray::number(i) + "\n";
    // Forty more trips over the same stops as T. They add no pattern, but their rows count towards
    // the total when the whole feed is read.
    for (int t = 0; t < 40; ++t) {
        const QByteArray trip = "U" + QByteArray::number(t);
        f["trips.txt"] += "R,WD," + trip + "\n";
        f["stop_times.txt"] += trip + ",,,S1,1\n" + trip + ",,,S2,2\n" + trip + ",,,S3,3\n";
    }
    const QString folder = feed(f);
    GtfsFeed opened;
    ASSERT_FALSE(opened.open(folder).has_value());
    GtfsOptions bounded;
    // Low enough that the whole feed exceeds it, yet above the 302 rows kept of X, so the two
    // refusals below have different causes.
    bounded.mostStopTimes = 400;

    const GtfsImport runaway = importGtfsRoute(opened, std::nullopt, QStringLiteral("X"), bounded);
    ASSERT_TRUE(runaway.error.has_value());
    EXPECT_EQ(runaway.error->toStdString(),
              (folder + QStringLiteral("/stop_times.txt:306: trip \"X\" has more than 301 stops"))
                  .toStdString());

    // Every trip counts when every route is read: 302 + 3 + 40 * 3 rows.
    const GtfsCatalog all = GtfsCatalog::read(opened, bounded);
    // 302 + 3 + 120 makes 425 rows, more than the 400 allowed. X counts with its 302 kept rows,
    // not with its 100,000.
    ASSERT_TRUE(all.error().has_value());
    EXPECT_TRUE(all.error()->contains(QStringLiteral("more than 400 stop times for the trips to "
                                                     "import")))
        << all.error()->toStdString();
    // With default options the same feed is read without an error: the overlong X is refused when
    // it is imported, not when the catalog is built.
    const GtfsCatalog unbounded = GtfsCatalog::read(opened, {});
    ASSERT_FALSE(unbounded.error().has_value()) << unbounded.error()->toStdString();
    EXPECT_EQ(unbounded.routes().front().patterns.size(), 2u); // T with the U*, and X
}

TEST_F(GtfsRulesTest, AFareThatCannotBeShownRefusesOnlyTheRidesItPrices)
{
    GtfsFiles f = lineFeed(3, [](int, int) { return 200; });
    // Route V's only fare is in dollars; R's rule for a pair no trip rides names no fare.
    f["routes.txt"] += "V,,外国線,3\n";
    f["trips.txt"] += "R,WD,T2\nV,WD,X\n";
    f["stop_times.txt"] += "T2,,,S1,1\nT2,,,S2,2\nX,,,S2,1\nX,,,S3,2\n";
    f["fare_attributes.txt"] += "USD,2,USD\n";
    // NONE has no row in fare_attributes, but it prices only Z3 to Z1, a direction in which no
    // trip runs. It must cause no message, which the exact comparison of the messages below
    // checks.
    f["fare_rules.txt"] += "USD,V,Z2,Z3\nNONE,R,Z3,Z1\n";
    const QString broken = feed(f);
    const QString o = out();
    const CommandResult r = gtfs({broken, QStringLiteral("--all"), o});
    EXPECT_EQ(r.exitCode, 3) << joined(r);
    EXPECT_EQ(r.messages,
              QStringList{QStringLiteral("route \"V\" 外国線, trip X: refused: %1/"
                                         "fare_attributes.txt:3: fare \"USD\" is in currency_type "
                                         "\"USD\": the display shows yen, so only JPY fares can "
                                         "be imported")
                              .arg(broken)});
    // Route R has two patterns and no other route has the short name 7, so one of its patterns
    // keeps 7 and the other takes the free number 1. Both are written even though V is refused.
    EXPECT_TRUE(QFile::exists(file(o, QStringLiteral("7.hy3"))));
    EXPECT_TRUE(QFile::exists(file(o, QStringLiteral("1.hy3"))));

    // Listing needs no fares at all.
    f.erase("fare_attributes.txt");
    const CommandResult listed = gtfs({feed(f), QStringLiteral("--list")});
    EXPECT_EQ(listed.exitCode, ExitOk) << joined(listed);
    EXPECT_TRUE(listed.standardOutput.endsWith("2 route(s), 3 trip pattern(s)\n"))
        << listed.standardOutput.constData();
}

// A person watching a terminal sees how far the import has come: the feed being
// read, then each pattern in turn, and the end.
TEST_F(GtfsRulesTest, AllReportsItsProgress)
{
    GtfsFiles f = lineFeed(3, [](int i, int j) { return 150 + 10 * (j - i); });
    // V's long name contains a terminal escape sequence that clears the screen. The import must
    // still succeed, and the progress text must still contain the readable part of the name.
    f["routes.txt"] = "route_id,route_short_name,route_long_name,route_type\n"
                      "R,7,本線,3\nV,12,急行\x1b[2J,3\n";
    f["trips.txt"] += "R,WD,T2\nV,WD,X\n";
    f["stop_times.txt"] += "T2,,,S1,1\nT2,,,S2,2\nX,,,S1,1\nX,,,S3,2\n";
    f["fare_rules.txt"] += "F170,V,Z1,Z3\n";
    struct Step
    {
        int done;
        int total;
        QString what;
    };
    std::vector<Step> steps;
    // The callback holds a reference to the local steps, so it has to be removed before this test
    // returns; otherwise a later command would call into a vector that no longer exists.
    setProgressReport([&](int done, int total, const QString& what) {
        steps.push_back({done, total, what});
    });
    const QString feedPath = feed(f);
    const CommandResult r = gtfs({feedPath, QStringLiteral("--all"), out()});
    setProgressReport({});
    EXPECT_EQ(r.exitCode, 0) << joined(r);
    // Two reports cover reading the feed, three announce the patterns T, T2 and X, and one marks
    // the end. The ASSERT guards the fixed indexes used below.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].what, QStringLiteral("reading %1").arg(feedPath));
    EXPECT_EQ(steps[1].done, steps[1].total);
    // Each report comes before its pattern is processed, so done counts the patterns already
    // finished: 0, 1 and 2 of 3. Only the last report reaches 3 of 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[2 + i].done, i);
        EXPECT_EQ(steps[2 + i].total, 3);
    }
    EXPECT_TRUE(steps[2].what.contains(QStringLiteral("本線"))) << steps[2].what.toStdString();
    EXPECT_TRUE(steps[4].what.contains(QStringLiteral("急行"))) << steps[4].what.toStdString();
    EXPECT_EQ(steps[5].done, 3);
    EXPECT_EQ(steps[5].total, 3);

    // Without a report set nothing is called, and the result is the same.
    steps.clear();
    const CommandResult again = gtfs({feedPath, QStringLiteral("--all"), out()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(steps.empty());
}

// vanta-hy3 gtfs on a small feed written here: two routes, a route with two trip
// patterns, a stop that two routes share, fare rules for one route and for all
// routes; then every refusal with the file and row it names.
#include "GtfsFixture.h"
#include "text/Sjis.h"
#include "tools/CsvText.h"
#include "tools/Hy3Tool.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Route R1 runs T1 and T4 (one pattern, T4's rows out of order) over five stops
// and T2, a short working over three; R2's T3 starts at R1's 市役所.
// 本町 and 本町二丁目 share zone Z2 and their fares onward, so they share ticket 2;
// 市役所 and 団地 share ticket 3, as nobody boards at the last stop.
GtfsFiles sampleFeed()
{
    GtfsFiles f;
    f["agency.txt"] = "agency_id,agency_name,agency_url,agency_timezone,agency_lang\n"
                      "A,みなとバス,https://example.jp/,Asia/Tokyo,ja\n";
    // Refusals count the header as row 1, so 本町 is row 3. Moving a row in any of these tables
    // changes the numbers that the refusal cases expect.
    f["stops.txt"] = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                     "S1,駅前,35.1,139.1,Z1\n"
                     "S2,本町,35.1,139.1,Z2\n"
                     "S2b,本町二丁目,35.1,139.1,Z2\n"
                     "S3,市役所,35.1,139.1,Z3\n"
                     "S4,団地,35.1,139.1,Z4\n"
                     "S5,病院,35.1,139.1,Z5\n";
    // Spreadsheets save the byte-order mark and CR LF; a quoted name holds a comma.
    f["routes.txt"] =
        "\xEF\xBB\xBFroute_id,agency_id,route_short_name,route_long_name,route_type\r\n"
        "R1,A,1,\"駅前, 団地線\",3\r\n"
        "R2,A,2,病院線,3\r\n";
    // T3 is row 4, the row named when it is asked for under route R1.
    f["trips.txt"] = "route_id,service_id,trip_id\n"
                     "R1,WD,T1\n"
                     "R1,WD,T2\n"
                     "R2,WD,T3\n"
                     "R1,WD,T4\n";
    // T1 fills rows 2 to 6, T2 7 to 9, T3 10 and 11, T4 12 to 16. T4 lists its last stop first and
    // numbers its stops in tens, so neither file order nor consecutive numbers can be relied on.
    // Rows appended by a test start at 17.
    f["stop_times.txt"] = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                          "T1,08:00:00,08:00:00,S1,1\n"
                          "T1,08:04:00,08:04:00,S2,2\n"
                          "T1,08:06:00,08:06:00,S2b,3\n"
                          "T1,08:10:00,08:10:00,S3,4\n"
                          "T1,08:15:00,08:15:00,S4,5\n"
                          "T2,09:00:00,09:00:00,S1,1\n"
                          "T2,09:05:00,09:05:00,S2,2\n"
                          "T2,09:10:00,09:10:00,S3,3\n"
                          "T3,10:00:00,10:00:00,S3,1\n"
                          "T3,10:10:00,10:10:00,S5,2\n"
                          "T4,11:15:00,11:15:00,S4,50\n"
                          "T4,11:00:00,11:00:00,S1,10\n"
                          "T4,11:04:00,11:04:00,S2,20\n"
                          "T4,11:06:00,11:06:00,S2b,30\n"
                          "T4,11:10:00,11:10:00,S3,40\n";
    // 190.0 has to pass as 190 whole yen, while a refusal case below turns 180 into 180.5 and
    // expects an error.
    f["fare_attributes.txt"] = "fare_id,price,currency_type,payment_method,transfers\n"
                               "F160,160,JPY,0,0\n"
                               "F180,180,JPY,0,0\n"
                               "F190,190.0,JPY,0,0\n"
                               "F210,210,JPY,0,0\n"
                               "F250,250,JPY,0,0\n"
                               "F300,300,JPY,0,0\n";
    // R1's own rules are rows 2 to 6 and the rules with an empty route_id are rows 7 to 9, so a
    // rule appended by a test is row 10. From Z1 to Z3 both kinds exist, and R1 must be charged
    // 210, not 250.
    f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id,contains_id\n"
                          "F160,R1,Z1,Z2,\n"
                          "F210,R1,Z1,Z3,\n"
                          "F190,R1,Z2,Z3,\n"
                          "F250,R1,Z2,Z4,\n"
                          "F180,R1,Z3,Z4,\n"
                          "F300,,Z1,Z4,\n"  // all routes: R1 has no rule of its own
                          "F250,,Z1,Z3,\n"  // all routes: R1's own rule comes first
                          "F210,,Z3,Z5,\n"; // all routes: R2's only fare
    // The expected tables still say 駅前: a translation must not replace the name from stops.txt.
    f["translations.txt"] = "table_name,field_name,language,translation,record_id\n"
                            "stops,stop_name,en,Station,S1\n";
    return f;
}

// The all-stops trip: boarding and alighting in one zone costs the lowest fare, 160.
const char* const kTripT1 = "停留所名,整理券番号,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,"
                            "20,21,22,23,24\n"
                            "駅前,1,160\n"
                            "本町,2,160,160\n"
                            "本町二丁目,2,160,160\n"
                            "市役所,3,210,190,160\n"
                            "団地,3,300,250,180\n";

// Runs the tool in this process through runCommand, with the feed and the output folder inside one
// temporary folder. zip() has to come before a run that writes to out(), because it is what
// creates that folder.
class GtfsImportTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The feed as a zip archive; the output folder is made empty.
    QString zip(const GtfsFiles& files)
    {
        const QString archive = path(QStringLiteral("feed.zip"));
        // The archive has the same name at each call, so the one from an earlier call goes first.
        QFile::remove(archive);
        EXPECT_TRUE(writeGtfsZip(archive, files));
        // Emptied as well as created, so files of an earlier run in the same test cannot pass for
        // output of the next one.
        QDir(out()).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(out()));
        return archive;
    }

    QString out() const { return path(QStringLiteral("out")); }

    // Hidden files count too, so a temporary left behind would break the comparisons. QDir sorts
    // by name unless told otherwise, which makes the list comparable.
    QStringList outputs() const { return QDir(out()).entryList(QDir::Files | QDir::Hidden); }

    // Reads a written file back through the tool itself, in UTF-8 so that the output compares with
    // the literals in this source.
    static CommandResult dump(const QString& file)
    {
        return runCommand({QStringLiteral("dump"), QStringLiteral("--encoding=utf-8"), file});
    }

    QTemporaryDir m_dir;
};

// Shown next to a failed check, so the tool's own explanation appears in the test log.
std::string joined(const CommandResult& r)
{
    return r.messages.join(u'\n').toStdString();
}

} // namespace

TEST_F(GtfsImportTest, TripBecomesStopsTicketsFaresAndLinkedAnnouncements)
{
    // T4 is chosen although the expected table is named after T1: both call at the same five
    // stops, so once T4's rows are sorted the results must agree. The number is given as 00120 and
    // the files are named 120, without the zeros.
    const QString feed = zip(sampleFeed());
    const CommandResult r = runCommand({QStringLiteral("gtfs"), feed, QStringLiteral("--route"),
                                        QStringLiteral("R1"), QStringLiteral("--trip"),
                                        QStringLiteral("T4"), out(), QStringLiteral("00120")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // A good feed must import without a single message, not merely with a good exit code.
    EXPECT_TRUE(r.messages.isEmpty()) << joined(r);
    EXPECT_EQ(outputs(), (QStringList{QStringLiteral("120.hy3"), QStringLiteral("120tp.csv"),
                                      QStringLiteral("120tt.csv")}));

    const CommandResult dumped = dump(QDir(out()).filePath(QStringLiteral("120.hy3")));
    ASSERT_EQ(dumped.exitCode, ExitOk) << joined(dumped);
    // Ticket 3 is first given at 市役所, so its column starts there with the fare inside one zone,
    // 160. At 団地 the three tickets cost 300 (the rule for all routes), 250 and 180.
    EXPECT_EQ(dumped.standardOutput.toStdString(), kTripT1);

    // Entry i steps the display onto stop i + 1 and names it.
    QFile tape(QDir(out()).filePath(QStringLiteral("120tp.csv")));
    ASSERT_TRUE(tape.open(QIODevice::ReadOnly));
    const QByteArray tapeBytes = tape.readAll();
    // Four names for five stops: 駅前 is where the trip starts, so no entry announces it.
    const QString names[] = {QStringLiteral("本町"), QStringLiteral("本町二丁目"),
                             QStringLiteral("市役所"), QStringLiteral("団地")};
    // Built as bytes, so the comparison also covers the Shift-JIS encoding, the quotes and the CR
    // LF.
    QByteArray expected;
    for (const QString& name : names)
        expected +=
            "\"" + sjis::fromUnicode(QStringLiteral("次は、%1です。").arg(name)) + "\",1,0\r\n";
    EXPECT_EQ(tapeBytes, expected);

    // The timetable in board order, whatever order stop_times.txt lists the rows in.
    QFile timetable(QDir(out()).filePath(QStringLiteral("120tt.csv")));
    // Unlike the tape, this file is compared as UTF-8 with plain LF. The 団地 row, listed first
    // among T4's with stop_sequence 50, has to come out as row 5, and sequence 10 as row 1.
    ASSERT_TRUE(timetable.open(QIODevice::ReadOnly));
    EXPECT_EQ(timetable.readAll().toStdString(), "row,stop,arrival,departure\n"
                                                 "1,駅前,11:00:00,11:00:00\n"
                                                 "2,本町,11:04:00,11:04:00\n"
                                                 "3,本町二丁目,11:06:00,11:06:00\n"
                                                 "4,市役所,11:10:00,11:10:00\n"
                                                 "5,団地,11:15:00,11:15:00\n");
}

TEST_F(GtfsImportTest, FolderZipAndZipWithAFolderGiveTheSameFiles)
{
    const GtfsFiles files = sampleFeed();
    const QString folder = path(QStringLiteral("feed"));
    ASSERT_TRUE(writeGtfsFolder(folder, files));
    // The files sit one level down, in a folder whose name is not ASCII.
    const QString nested = path(QStringLiteral("nested.zip"));
    ASSERT_TRUE(writeGtfsZip(nested, files, QStringLiteral("みなとバス_GTFS")));
    // Comes before the loop because it also creates the output folder.
    const QString flat = zip(files);

    // Holds the bytes from the flat archive, the first of the three feeds, which the other two
    // must match.
    QByteArray first;
    for (const QString& feed : {flat, folder, nested}) {
        // The options are written with an equals sign here; other tests give the value as a
        // separate argument, and both forms must work. The folder is not emptied between the runs,
        // so the second and third replace an existing 7.hy3.
        const CommandResult r =
            runCommand({QStringLiteral("gtfs"), feed, QStringLiteral("--route=R1"),
                        QStringLiteral("--trip=T1"), out(), QStringLiteral("7")});
        ASSERT_EQ(r.exitCode, ExitOk) << feed.toStdString() << ": " << joined(r);
        QFile f(QDir(out()).filePath(QStringLiteral("7.hy3")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first) << feed.toStdString();
    }
}

TEST_F(GtfsImportTest, TheRouteOfOnePatternNeedsNoTripAndAllRouteRulesApply)
{
    // R2's one trip starts at R1's 市役所 and has only the rule for all routes.
    const QString feed = zip(sampleFeed());
    // No --trip is given: with a single pattern on the route there is nothing to choose.
    const CommandResult r = runCommand({QStringLiteral("gtfs"), feed, QStringLiteral("--route"),
                                        QStringLiteral("R2"), out(), QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // The last stop shares the number before it, as nobody boards there, so two stops need one
    // ticket. The lowest fare is 210, from the rules for all routes (300, 250, 210); the 160
    // belongs to R1 and must not be used for R2.
    EXPECT_EQ(QString::fromUtf8(r.standardOutput),
              QStringLiteral("%1/2.hy3: trip T3, 2 stops, 1 ticket number(s), 210 yen (the lowest "
                             "fare) within one zone\n%1/2tp.csv: 1 announcement(s)\n%1/2tt.csv: "
                             "timetable of 2 stops\n")
                  .arg(out()));
    const CommandResult dumped = dump(QDir(out()).filePath(QStringLiteral("2.hy3")));
    // Both rows show 210 for different reasons: at 市役所 it is the fare within one zone, at 病院 the
    // rule from Z3 to Z5.
    EXPECT_TRUE(dumped.standardOutput.endsWith("\n市役所,1,210\n病院,1,210\n"))
        << dumped.standardOutput.toStdString();
}

TEST_F(GtfsImportTest, RefusalsNameTheFileAndRowAndWriteNothing)
{
    using Change = std::function<void(GtfsFiles&)>;
    // Replaces every match in the file, so the text searched for must be specific enough. "S2b,3"
    // also matches T4's "S2b,30" in row 15; the cases that use it still expect row 4, T1's row.
    const auto replace = [](const char* file, const char* from, const char* to) -> Change {
        return [=](GtfsFiles& f) { f[QString::fromUtf8(file)].replace(from, to); };
    };
    // Takes the rows by value, since the returned function runs later, when the case comes up.
    const auto append = [](const char* file, QByteArray rows) -> Change {
        return [=](GtfsFiles& f) { f[QString::fromUtf8(file)] += rows; };
    };
    QByteArray longTrip; // 302 stops back and forth between two zones
    QByteArray zigzag;   // 151 stops, each in another zone than the one before
    // The feed already has 16 rows in stop_times.txt, so stop i lands on row 16 + i. The times are
    // all alike because these trips test counts, not times.
    for (int i = 1; i <= 302; ++i) {
        // Odd stops are S1 in zone Z1 and even ones S2 in Z2, so the zone changes at each step.
        const QByteArray row = ",08:00:00,08:00:00," + QByteArray(i % 2 ? "S1" : "S2") + "," +
                               QByteArray::number(i) + "\n";
        longTrip += "T5" + row;
        // Stops at 151, one more than the limit of 150, just as 302 is one more than 301.
        if (i <= 151)
            zigzag += "T6" + row;
    }
    struct Case
    {
        const char* name;
        Change change;
        QStringList options; // after the feed; --route R1 --trip T1 when empty
        const char* where;   // after "FEED/"
        const char* says;
    };
    // A place with a number points at a row, as in fare_attributes.txt:3 for F180. Where something
    // is absent from the file as a whole, or the choice made on the command line does not fit, the
    // place is the bare file name. In the case of two patterns, T1 and T4 count as one pattern
    // with 2 trips.
    const Case cases[] = {
        {"no fare_attributes.txt",
         [](GtfsFiles& f) { f.erase("fare_attributes.txt"); },
         {},
         "fare_attributes.txt: ",
         "the feed has no fares"},
        {"no fares listed",
         [](GtfsFiles& f) { f["fare_attributes.txt"] = "fare_id,price,currency_type\n"; },
         {},
         "fare_attributes.txt: ",
         "the feed has no fares: the file lists none"},
        {"no fare_rules.txt",
         [](GtfsFiles& f) { f.erase("fare_rules.txt"); },
         {},
         "fare_rules.txt: ",
         "the feed has no fare rules"},
        {"no rule for the route",
         [](GtfsFiles& f) { f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id\n"; },
         {},
         "fare_rules.txt: ",
         "no fare rule applies to route \"R1\""},
        {"currency other than JPY",
         replace("fare_attributes.txt", "F180,180,JPY", "F180,180,USD"),
         {},
         "fare_attributes.txt:3: ",
         "fare \"F180\" is in currency_type \"USD\""},
        {"price not whole yen",
         replace("fare_attributes.txt", "F180,180,", "F180,180.5,"),
         {},
         "fare_attributes.txt:3: ",
         "price \"180.5\" of fare \"F180\" is not a whole number"},
        {"route that does not exist",
         {},
         {QStringLiteral("--route"), QStringLiteral("R9")},
         "routes.txt: ",
         "there is no route_id \"R9\""},
        {"trip that does not exist",
         {},
         {QStringLiteral("--route"), QStringLiteral("R1"), QStringLiteral("--trip"),
          QStringLiteral("T9")},
         "trips.txt: ",
         "there is no trip_id \"T9\""},
        {"trip of another route",
         {},
         {QStringLiteral("--route"), QStringLiteral("R1"), QStringLiteral("--trip"),
          QStringLiteral("T3")},
         "trips.txt:4: ",
         "trip \"T3\" runs route \"R2\", not \"R1\""},
        {"two patterns and no trip chosen",
         {},
         {QStringLiteral("--route"), QStringLiteral("R1")},
         "trips.txt: ",
         "route \"R1\" runs 2 trip patterns; choose one with --trip: T1 (駅前 → 団地, 5 stops, 2 "
         "trip(s)), T2 (駅前 → 市役所, 3 stops, 1 trip(s))"},
        {"more than 301 stops",
         [&](GtfsFiles& f) {
             // The trip needs its row here as well, or the refusal would be about an unknown
             // trip_id instead.
             f["trips.txt"] += "R1,WD,T5\n";
             // The first stop beyond the limit is the 302nd, on row 16 + 302 = 318.
             f["stop_times.txt"] += longTrip;
         },
         {QStringLiteral("--route"), QStringLiteral("R1"), QStringLiteral("--trip"),
          QStringLiteral("T5")},
         "stop_times.txt:318: ",
         "trip \"T5\" has more than 301 stops"},
        {"more than 150 fare zones, a ticket number each",
         [&](GtfsFiles& f) {
             f["trips.txt"] += "R1,WD,T6\n";
             // Row 16 + 151 = 167 is the first beyond the limit. The trip knows just two zones, so
             // what counts is each entry into a zone, not the number of different zones.
             f["stop_times.txt"] += zigzag;
         },
         {QStringLiteral("--route"), QStringLiteral("R1"), QStringLiteral("--trip"),
          QStringLiteral("T6"), QStringLiteral("--numbering"), QStringLiteral("zones")},
         "stop_times.txt:167: ",
         "enters more than 150 fare zones"},
        {"stop name code page 932 cannot hold",
         replace("stops.txt", "S2,本町,", "S2,本町🚌,"),
         {},
         "stops.txt:3: ",
         "stop name \"本町🚌\" holds '🚌' (U+1F68C), which Shift-JIS"},
        {"stop name with a double quote",
         replace("stops.txt", "S2,本町,", "S2,\"本\"\"町\","),
         {},
         "stops.txt:3: ",
         "an announcement cannot hold a double quote"},
        {"stop that stops.txt lacks",
         replace("stop_times.txt", "S2b,3", "S9,3"),
         {},
         "stop_times.txt:4: ",
         "stop_id \"S9\" is not in stops.txt"},
        {"stop_sequence twice",
         replace("stop_times.txt", "S2b,3", "S2b,2"),
         {},
         "stop_times.txt:4: ",
         "trip \"T1\" has stop_sequence 2 twice (rows 3 and 4)"},
        {"two fares for one route, origin and destination",
         append("fare_rules.txt", "F250,R1,Z1,Z2,\n"),
         {},
         "fare_rules.txt:10: ",
         "fare \"F250\" (250 yen) for route \"R1\" from zone \"Z1\" to zone \"Z2\" contradicts "
         "row 2, fare \"F160\" (160 yen)"},
        {"two fares for all routes",
         append("fare_rules.txt", "F160,,Z1,Z4,\n"),
         {},
         "fare_rules.txt:10: ",
         "for all routes from zone \"Z1\" to zone \"Z4\" contradicts row 7"},
        {"no fare between two zones",
         replace("fare_rules.txt", "F250,R1,Z2,Z4,\n", ""),
         {},
         "fare_rules.txt: ",
         "no fare for route \"R1\" from zone \"Z2\" (本町) to zone \"Z4\" (団地)"},
        {"rule naming a fare that does not exist",
         append("fare_rules.txt", "F999,R1,Z1,Z4,\n"),
         {},
         "fare_rules.txt:10: ",
         "fare_id \"F999\" is not in fare_attributes.txt"},
        {"file that is not UTF-8",
         [](GtfsFiles& f) {
             // The same text in another encoding: the feed is refused, not converted, and the
             // message gives no row because the file as a whole is at fault.
             f["stops.txt"] = sjis::fromUnicode(QString::fromUtf8(f["stops.txt"]));
         },
         {},
         "stops.txt: ",
         "the text is not UTF-8"},
        {"header without a column",
         replace("stop_times.txt", "stop_sequence", "seq"),
         {},
         "stop_times.txt:1: ",
         "the header has no column stop_sequence"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one change cannot leak into the next.
        GtfsFiles files = sampleFeed();
        // Cases that differ in their options alone leave the function empty, and calling an empty
        // std::function throws.
        if (c.change)
            c.change(files);
        const QString feed = zip(files);
        QStringList args{QStringLiteral("gtfs"), feed};
        // T1 is the default because it is the all-stops trip of the sample, whose rows are the
        // ones named in the expected places.
        args += c.options.isEmpty() ? QStringList{QStringLiteral("--route"), QStringLiteral("R1"),
                                                  QStringLiteral("--trip"), QStringLiteral("T1")}
                                    : c.options;
        // The output folder and the number come last, after the options.
        args << out() << QStringLiteral("120");
        const CommandResult r = runCommand(args);
        EXPECT_EQ(r.exitCode, ExitBadInput) << c.name;
        // Must be an ASSERT, as front() below needs a message to be there. It also holds the tool
        // to one message for one refusal.
        ASSERT_EQ(r.messages.size(), 1) << c.name << ": " << joined(r);
        const QString message = r.messages.front();
        // The member of the archive is named as if the archive were a folder, followed by the row
        // where there is one.
        EXPECT_TRUE(message.startsWith(feed + u'/' + QString::fromUtf8(c.where)))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says)))
            << c.name << ": " << message.toStdString();
        // Some refusals come late, such as a fare missing between two zones, and even then no file
        // may have been created.
        EXPECT_TRUE(outputs().isEmpty()) << c.name;
        EXPECT_TRUE(r.standardOutput.isEmpty()) << c.name;
    }
}

TEST_F(GtfsImportTest, BrokenArchivesAndWrongUsage)
{
    const QString junk = path(QStringLiteral("junk.zip"));
    {
        // The inner block closes the file, so its bytes are on disk before the tool reads it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Begins with the signature of a zip entry but has no directory at the end, so a look at
        // the first bytes alone would take it for an archive.
        f.write("PK\x03\x04 not really");
    }
    zip(sampleFeed()); // makes the output folder
    // The arguments are all in order here, so the result is ExitBadInput, unlike the ExitUsage
    // cases below.
    const CommandResult broken =
        runCommand({QStringLiteral("gtfs"), junk, QStringLiteral("--route"), QStringLiteral("R1"),
                    out(), QStringLiteral("1")});
    EXPECT_EQ(broken.exitCode, ExitBadInput);
    EXPECT_EQ(broken.messages,
              QStringList{junk + QStringLiteral(": cannot read: not a zip archive")});

    // A good feed, written by zip() above, so what gets refused below is the command line and not
    // the input.
    const QString feed = path(QStringLiteral("feed.zip"));
    // In order: neither route nor trip chosen, no number, a number of six digits, a number that is
    // a path out of the folder, an unknown option, and an option at the end without its value.
    const QStringList usages[] = {
        {QStringLiteral("gtfs"), feed, out(), QStringLiteral("1")},
        {QStringLiteral("gtfs"), feed, QStringLiteral("--route"), QStringLiteral("R1"), out()},
        {QStringLiteral("gtfs"), feed, QStringLiteral("--route"), QStringLiteral("R1"), out(),
         QStringLiteral("123456")},
        {QStringLiteral("gtfs"), feed, QStringLiteral("--route"), QStringLiteral("R1"), out(),
         QStringLiteral("../1")},
        {QStringLiteral("gtfs"), feed, QStringLiteral("--stop"), QStringLiteral("S1"), out(),
         QStringLiteral("1")},
        {QStringLiteral("gtfs"), feed, out(), QStringLiteral("1"), QStringLiteral("--route")},
    };
    for (const QStringList& args : usages) {
        const CommandResult r = runCommand(args);
        EXPECT_EQ(r.exitCode, ExitUsage) << args.join(u' ').toStdString();
        EXPECT_EQ(r.messages.size(), 1);
    }
    // Covers the broken archive and all the wrong command lines at once, as nothing empties the
    // folder in between.
    EXPECT_TRUE(outputs().isEmpty());
}

// The timetable file of a trip and the moments follow acts at.
#include "tools/ctl/Timetable.h"

#include <gtest/gtest.h>

namespace {

using namespace timetable;
using Kind = Event::Kind;

// The route is passed in beside the bytes, since the file's content doesn't hold it. On an error
// the test is marked failed and an empty timetable returned, so callers check the number of stops
// before indexing.
Timetable parsed(const QByteArray& bytes)
{
    auto r = parse(bytes, QStringLiteral("120"));
    if (const auto* e = std::get_if<Error>(&r)) {
        ADD_FAILURE() << e->text.toStdString();
        return {};
    }
    return std::get<Timetable>(r);
}

// A successful parse gives an empty string, which contains none of the expected phrases, so a
// wrongly accepted file fails the test too.
QString errorOf(const QByteArray& bytes)
{
    auto r = parse(bytes, QStringLiteral("120"));
    const auto* e = std::get_if<Error>(&r);
    return e ? e->text : QString();
}

// A refused schedule is recorded as a failure and comes back as no events.
std::vector<Event> planned(const Timetable& t)
{
    auto r = schedule(t);
    if (const auto* e = std::get_if<Error>(&r)) {
        ADD_FAILURE() << e->text.toStdString();
        return {};
    }
    return std::get<std::vector<Event>>(r);
}

TEST(Timetable, ReadsTheFileVantaHy3Writes)
{
    // The sample joins the format's awkward parts: a byte order mark before the header, CRLF line
    // ends, a comma inside quotes, and doubled quotes that stand for one quote character.
    const Timetable t = parsed("\xEF\xBB\xBFrow,stop,arrival,departure\r\n"
                               "1,岐阜駅,,07:58:00\r\n"
                               "2,\"市役所前, 南\",08:03:00,08:03:30\r\n"
                               "3,\"\"\"大\"\"橋\",24:10:05,\r\n");
    ASSERT_EQ(t.stops.size(), 3u);
    EXPECT_EQ(t.route, QStringLiteral("120"));
    EXPECT_EQ(t.stops[0].name, QStringLiteral("岐阜駅"));
    // A blank time is an absent value, not 0, which would mean midnight.
    EXPECT_FALSE(t.stops[0].arrival);
    EXPECT_EQ(t.stops[0].departure, 7 * 3600 + 58 * 60);
    EXPECT_EQ(t.stops[1].name, QStringLiteral("市役所前, 南"));
    EXPECT_EQ(t.stops[2].name, QStringLiteral("\"大\"橋"));
    EXPECT_EQ(t.stops[2].arrival, 24 * 3600 + 10 * 60 + 5); // past midnight, as GTFS writes it
    EXPECT_FALSE(t.stops[2].departure);
}

TEST(Timetable, RefusesWhatIsNotATimetableNamingTheLine)
{
    const struct
    {
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"", "header"},
        {"stop,row,arrival,departure\n1,A,,\n", "header"},
        {"row,stop,arrival,departure\n", "no stops"},
        {"row,stop,arrival,departure\n1,A,8:00:00\n", "line 2: not four fields"},
        {"row,stop,arrival,departure\n1,A,,\n3,B,,\n", "line 3: the row is not 2"},
        {"row,stop,arrival,departure\n1,A,8h00,\n", "line 2: \"8h00\" is not a time"},
        {"row,stop,arrival,departure\n1,A,08:61:00,\n", "is not a time"},
        {"row,stop,arrival,departure\n1,\"A,,\n", "line 2: not four fields"},
        {"row,stop,arrival,departure\n1,\x93\x92\x8B\x9E,,\n", "not UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(errorOf(c.bytes).contains(QLatin1String(c.says)))
            << c.says << ": " << errorOf(c.bytes).toStdString();
}

TEST(Timetable, TheRouteIsTheNumberOfTheFileName)
{
    // One to five digits followed by "tt.csv" in either case are the accepted shapes shown here,
    // and leading zeros are kept. A sixth digit, a prefix or "tp" gives no route.
    EXPECT_EQ(routeOfFileName(QStringLiteral("120tt.csv")), QStringLiteral("120"));
    EXPECT_EQ(routeOfFileName(QStringLiteral("00120TT.CSV")), QStringLiteral("00120"));
    EXPECT_FALSE(routeOfFileName(QStringLiteral("120tp.csv")));
    EXPECT_FALSE(routeOfFileName(QStringLiteral("123456tt.csv")));
    EXPECT_FALSE(routeOfFileName(QStringLiteral("route120tt.csv")));
}

TEST(Timetable, TheBoardStepsAsTheBusLeavesEachStop)
{
    const Timetable t = parsed("row,stop,arrival,departure\n"
                               "1,A,07:59:00,08:00:00\n"
                               "2,B,08:02:00,08:02:30\n"
                               "3,C,08:05:00,\n");
    // An Arrive carries the row reached, but a Leave carries the row the board steps to: leaving
    // stop 1 at 08:00:00 is {Leave, 2, 28800}. The last stop has no Leave, so three stops give
    // five events.
    const std::vector<Event> want{{Kind::Arrive, 1, 28740},
                                  {Kind::Leave, 2, 28800},
                                  {Kind::Arrive, 2, 28920},
                                  {Kind::Leave, 3, 28950},
                                  {Kind::Arrive, 3, 29100}};
    const auto got = planned(t);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].row, want[i].row) << i;
        EXPECT_EQ(got[i].at, want[i].at) << i;
    }
}

TEST(Timetable, StopsWithoutTimesAreSpreadBetweenTheKnownOnes)
{
    const Timetable t = parsed("row,stop,arrival,departure\n"
                               "1,A,,08:00:00\n"
                               "2,B,,\n"
                               "3,C,,\n"
                               "4,D,08:09:00,\n");
    // From 08:00 to 08:09 there are 540 seconds over three gaps, so each stop is 180 seconds after
    // the one before: 28800, 28980, 29160, then the arrival at 29340.
    const auto got = planned(t);
    // Leaving A at 8:00, B at 8:03, C at 8:06; arriving at D at 8:09.
    std::vector<int> leaves;
    for (const Event& e : got)
        if (e.kind == Kind::Leave)
            leaves.push_back(e.at);
    EXPECT_EQ(leaves, (std::vector<int>{28800, 28980, 29160}));
    EXPECT_EQ(got.back().at, 29340);
}

TEST(Timetable, ATimetableWithoutTimesOrRunningBackwardsHasNoSchedule)
{
    // The first file has no time to count from; the second reaches B an hour before it leaves A.
    // Both parse without error, so the refusal has to come from schedule.
    for (const QByteArray& bytes : {QByteArray("row,stop,arrival,departure\n1,A,,\n2,B,,\n"),
                                    QByteArray("row,stop,arrival,departure\n1,A,,09:00:00\n"
                                               "2,B,08:00:00,\n")}) {
        const Timetable t = parsed(bytes);
        EXPECT_TRUE(std::holds_alternative<Error>(schedule(t)));
    }
}

} // namespace

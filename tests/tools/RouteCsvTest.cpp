// The stop table, the fare-triangle route and the announcement list.
#include "tools/RouteCsv.h"
#include "FareFixture.h"
#include "text/Sjis.h"

#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failure the
// test continues with whatever rows there are.
RowList rowsOf(const QString& text)
{
    auto parsed = readAllRows(text.toUtf8());
    EXPECT_FALSE(parsed.error);
    return RowList(std::move(parsed.value));
}

// Takes a text through the same split into rows for each reader, so a test can hand over a whole
// source as one string.
template <typename Reader> auto readText(Reader read, const QString& text)
{
    RowList rows = rowsOf(text);
    return read(rows);
}

// The result refers into p, or to a static value if p has no error. That lets a failure message
// stream the text without first asking whether there is one.
template <typename T> const InputError& errorOf(const Parsed<T>& p)
{
    static const InputError none{0, 0, QStringLiteral("no error")};
    return p.error ? *p.error : none;
}

} // namespace

TEST(StopTable, WrittenTableReadsBackTheSameRecords)
{
    // Gathers what could be lost on the way: spaces at both ends, a comma and quotes in the name,
    // a negative ticket number, and the limits -32768 and 32767 of a 16-bit value.
    StopRecord edge = stop(QStringLiteral(" 本町, \"北\" "), -32768, {-1, 32767, 0, 5});
    // Fare counts from 0 while columns and fare() count from 1, so index 149 is column 150.
    edge.Fare[149] = 7; // column 150 widens the header
    const std::vector<StopRecord> records = {
        stop(QStringLiteral("駅前"), 1, {170}),
        stop(QString(), 0),
        edge,
    };
    const QString text = writeStopTable(records);
    EXPECT_TRUE(text.startsWith(QStringLiteral("停留所名,整理券番号,1,2,")));
    RowList rows = rowsOf(text);
    const auto back = readStopTable(rows);
    ASSERT_FALSE(back.error) << errorOf(back).what.toStdString();
    EXPECT_EQ(back.value, records);
}

TEST(StopTable, HeaderNamesTheColumnOfEachValue)
{
    // The third fare column is headed 30, so its value belongs to fare(30) and not to fare(3). An
    // empty cell and a line that ends early both leave 0.
    const auto parsed = readText(readStopTable, (QStringLiteral("停名,整理券,1,2,30\n"
                                                                "駅前,1,170,,3\n"
                                                                ",,,,\n" // padding line
                                                                "本町,2,190,170\n")));
    ASSERT_FALSE(parsed.error) << errorOf(parsed).what.toStdString();
    // Four lines follow the header's text, but the one made of commas alone gives no stop.
    ASSERT_EQ(parsed.value.size(), 2u);
    EXPECT_EQ(parsed.value[0].fare(1), 170);
    EXPECT_EQ(parsed.value[0].fare(2), 0);
    EXPECT_EQ(parsed.value[0].fare(30), 3);
    EXPECT_EQ(parsed.value[1].fare(2), 170);
    EXPECT_EQ(parsed.value[1].fare(30), 0);
}

TEST(FareTriangle, ExpandsAPublishedTableIntoRows)
{
    // Four sections; stops 2 and 3 share section 2, section 3 has no stop.
    const auto parsed = readText(readTriangleRoute, (QStringLiteral("[stops]\n"
                                                                    "StopName,SeiriNum,30\n"
                                                                    "駅前,1,1\n"
                                                                    "本町,2,\n"
                                                                    "市役所,2,2\n"
                                                                    "峠,4,3\n"
                                                                    "\n"
                                                                    "[fares]\n"
                                                                    "170\n"
                                                                    "190,170\n"
                                                                    "220,190,170\n"
                                                                    "250,220,190,170\n")));
    ASSERT_FALSE(parsed.error) << errorOf(parsed).what.toStdString();
    // Line n of [fares] holds the fares to section n, from section 1 up to n itself. Both stops of
    // section 2 therefore get 190 and 170, and 峠 in section 4 gets the last line, with column 3
    // blank.
    const std::vector<std::vector<int16_t>> expected = {
        {170, 0, 0, 0},
        {190, 170, 0, 0},
        {190, 170, 0, 0},
        {250, 220, 0, 170}, // ticket 3 was never issued
    };
    ASSERT_EQ(parsed.value.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        // fare() counts columns from 1 and the expected rows from 0, hence the k - 1.
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(parsed.value[r].fare(k), expected[r][static_cast<size_t>(k - 1)])
                << "row " << r + 1 << " column " << k;
        EXPECT_EQ(parsed.value[r].fare(5), 0);
    }
    // Column 30 comes from the [stops] part and is carried over beside the fares of the triangle.
    EXPECT_EQ(parsed.value[0].fare(30), 1);
    EXPECT_EQ(parsed.value[3].fare(30), 3);
    EXPECT_EQ(parsed.value[2].StopName, QStringLiteral("市役所"));
    EXPECT_EQ(parsed.value[3].SeiriNum, 4);
}

TEST(FareTriangle, ReturningToAnEarlierSectionUsesTheSameFare)
{
    // A loop: the bus comes back into section 1 after section 2.
    const auto parsed =
        readText(readTriangleRoute,
                 (QStringLiteral("[stops]\nn,t\nA,1\nB,2\nC,1\n[fares]\n170\n200,170\n")));
    // Stop C is in section 1 again. Its column 1 is the fare within that section, 170. For column
    // 2 the triangle has no entry from 2 to 1, so the 200 from 1 to 2 is used in the other
    // direction.
    ASSERT_FALSE(parsed.error) << errorOf(parsed).what.toStdString();
    EXPECT_EQ(parsed.value[2].fare(1), 170);
    EXPECT_EQ(parsed.value[2].fare(2), 200);
}

TEST(Tape, WritesQuotedShiftJisLines)
{
    // The comma inside the quotes belongs to the text, and the blank line gives no entry, so two
    // lines remain.
    const auto parsed =
        readText(readTapeSource, (QStringLiteral("\"次は、本町, 北です。\",1,2\n"
                                                 "\n"
                                                 "ご乗車ありがとうございます,0,0\n")));
    ASSERT_FALSE(parsed.error) << errorOf(parsed).what.toStdString();
    const std::vector<TapeLine> expected = {{QStringLiteral("次は、本町, 北です。"), 1, 2},
                                            {QStringLiteral("ご乗車ありがとうございます"), 0, 0}};
    EXPECT_EQ(parsed.value, expected);
    // The writer puts every text in quotes, also the second one, which had none in the source and
    // needs none. The numbers stay bare and each line ends in CR LF.
    EXPECT_EQ(writeTapeFile(parsed.value), "\"" + sjis::fromUnicode(expected[0].text) +
                                               "\",1,2\r\n\"" +
                                               sjis::fromUnicode(expected[1].text) + "\",0,0\r\n");
}

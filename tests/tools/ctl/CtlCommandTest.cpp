// vanta-ctl's arguments and the texts it prints.
#include "tools/ctl/CtlCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace ctl;

// Splitting on single spaces with empty parts skipped turns "" into an empty list, which is how
// the usage test reaches parse with no arguments. There is no quoting, so a test line can't carry
// an argument that itself contains a space.
QStringList words(const char* line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(CtlCommand, EachCommandIsItsMethodWithItsArguments)
{
    // Arguments are compared as QVariants, so the table fixes their form as well as their value:
    // "00120" stays a string with its zeros, "on" becomes the bool true, and a route without a
    // section still passes a second, empty string.
    const struct
    {
        const char* line;
        const char* method;
        QVariantList args;
    } cases[] = {
        {"route 00120 3", "SetRoute", {QStringLiteral("00120"), QStringLiteral("3")}},
        {"route 7", "SetRoute", {QStringLiteral("7"), QString()}},
        {"next", "Forward", {}},
        {"back", "Back", {}},
        {"clear on", "SetDisplayClear", {true}},
        {"night off", "SetNightFare", {false}},
        {"tape next", "TapeNext", {}},
        {"tape back", "TapeBack", {}},
        {"tape stop", "TapeStop", {}},
        {"backlight on1", "SetBacklight", {QStringLiteral("ON1")}},
        {"backlight OFF", "SetBacklight", {QStringLiteral("OFF")}},
    };
    for (const auto& c : cases) {
        const Command cmd = parse(words(c.line));
        // get_if gives null when parse returned another alternative, and the assertion ends the
        // test before call is dereferenced.
        const auto* call = std::get_if<MethodCall>(&cmd);
        ASSERT_TRUE(call) << c.line;
        EXPECT_EQ(call->method, QString::fromLatin1(c.method)) << c.line;
        EXPECT_EQ(call->args, c.args) << c.line;
    }
}

TEST(CtlCommand, BadArgumentsAreAUsageErrorWithAReason)
{
    // Several lines sit just past a limit: 123456 is one digit longer than the accepted 00120, and
    // speed 0 is refused although it is a number.
    for (const char* line :
         {"", "route", "route 123456", "route 12 1000", "route 1a", "next 1", "clear", "clear yes",
          "tape", "tape play", "backlight on3", "status --xml", "follow", "follow a.csv b.csv",
          "follow a.csv --speed 0", "follow a.csv --speed fast", "follow a.csv --start 8h",
          "follow a.csv --fast", "frobnicate"}) {
        const Command cmd = parse(words(line));
        const auto* u = std::get_if<Usage>(&cmd);
        ASSERT_TRUE(u) << line;
        EXPECT_FALSE(u->error.isEmpty()) << line;
        EXPECT_FALSE(u->error.contains(u'\n')) << line;
    }
}

TEST(CtlCommand, FollowTakesItsFileSpeedAndStart)
{
    const Command cmd = parse(words("follow 120tt.csv --speed 60 --start 07:45"));
    const auto* f = std::get_if<Follow>(&cmd);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->file, QStringLiteral("120tt.csv"));
    EXPECT_EQ(f->speed, 60);
    // A start time is held as seconds since midnight: 07:45 is 25200 + 2700 = 27900.
    EXPECT_EQ(f->start, 7 * 3600 + 45 * 60);
    const Command plainFollow = parse(words("follow 120tt.csv"));
    EXPECT_EQ(std::get<Follow>(plainFollow).speed, 1);
    // Without --start the field holds no value, which keeps "not given" apart from a start at
    // midnight, 0.
    EXPECT_FALSE(std::get<Follow>(plainFollow).start);
}

QVariantMap board()
{
    // Columns 1 and 2 are empty and column k from 3 on holds 100 + 10 * k, so 130 stands in column
    // 3 and 340 in column 24. A fare printed in the wrong place shows at once.
    QStringList fares;
    for (int k = 1; k <= 24; ++k)
        fares << (k < 3 ? QString() : QString::number(100 + 10 * k));
    return {{QStringLiteral("Route"), QStringLiteral("007")},
            {QStringLiteral("Section"), 1},
            {QStringLiteral("Row"), 2},
            {QStringLiteral("StopCount"), 3},
            {QStringLiteral("StopName"), QStringLiteral("停留所2")},
            {QStringLiteral("Fares"), fares},
            {QStringLiteral("NightFare"), true},
            {QStringLiteral("DisplayCleared"), false},
            {QStringLiteral("TapeAvailable"), false},
            {QStringLiteral("Backlight"), QStringLiteral("ON1")}};
}

TEST(CtlCommand, StatusShowsTheBoard)
{
    const QString text = statusText(board());
    EXPECT_TRUE(text.startsWith(QStringLiteral("route 007 section 1\nstop 2/3 停留所2\n")))
        << text.toStdString();
    // Fares are printed six to a line, each right-aligned in five places, and an empty one as a
    // dash. The last line holds columns 19 to 24, 290 to 340, indented by the width of the word
    // "fares".
    EXPECT_TRUE(text.contains(QStringLiteral("fares    -    -  130  140  150  160\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n       290  300  310  320  330  340\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("night fare on, display clear off, tape off, backlight ON1\n")));

    const QString json = statusJson(board());
    EXPECT_TRUE(json.contains(QStringLiteral("\"route\":\"007\""))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"fares\":[\"\",\"\",\"130\",")))
        << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"nightFare\":true")));
    EXPECT_TRUE(json.contains(QStringLiteral("\"stopName\":\"停留所2\"")));
    EXPECT_TRUE(json.endsWith(u'\n'));
    // Together with the check before it, one newline in total means the JSON is a single line.
    EXPECT_EQ(json.count(u'\n'), 1);
}

TEST(CtlCommand, AWatchLineNamesWhatChanged)
{
    // A QVariantMap iterates in key order, which is why fares comes before row and stopName in
    // both expected texts, whatever order they are inserted in here.
    const QVariantMap changed{
        {QStringLiteral("Row"), 3},
        {QStringLiteral("StopName"), QStringLiteral("停留所3")},
        {QStringLiteral("Fares"), QStringList{QString(), QStringLiteral("220")}}};
    EXPECT_EQ(watchLine(changed, false), QStringLiteral("fares=-,220 row=3 stopName=停留所3\n"));
    EXPECT_EQ(watchLine(changed, true),
              QStringLiteral("{\"fares\":[\"\",\"220\"],\"row\":3,\"stopName\":\"停留所3\"}\n"));
}

} // namespace

// Conversions behind the companion dialogs, without windows.
#include "companion/CompanionData.h"
#include "text/Sjis.h"

#include <gtest/gtest.h>

using namespace companion;

namespace {

// Checks the pure conversions between the companion's byte records and Qt's values: filter lists,
// date records, single colours and the custom colour table. The filter cases are mostly built by
// this helper, which turns each part into Shift-JIS, ends it with a NUL and closes the list with
// one more, so {"A", "*.a"} becomes A, NUL, *.a, NUL, NUL. The date and colour tests convert in
// both directions, so that a swapped byte shows up.
QByteArray pairs(std::initializer_list<const char*> parts)
{
    QByteArray out;
    for (const char* p : parts) {
        out += sjis::fromUnicode(QString::fromUtf8(p));
        out += '\0';
    }
    out += '\0';
    return out;
}

} // namespace

TEST(CompanionData, FilterPairsBecomeQtNameFilters)
{
    struct Case
    {
        const char* name;
        QByteArray filter;
        QStringList expected;
    };
    // Lists that break the helper's form are written as literals with an explicit length, since a
    // QByteArray made from a plain C string would end at the first NUL. An empty description ends
    // the list, while an empty pattern drops just its own pair.
    const Case cases[] = {
        {"one pair", pairs({"Wave", "*.wav"}), {"Wave (*.wav)"}},
        {"semicolons become spaces",
         pairs({"サウンド", "*.wav;*.mp3; *.mid"}),
         {"サウンド (*.wav *.mp3 *.mid)"}},
        {"several pairs in order",
         pairs({"BMP", "*.bmp", "すべて", "*.*"}),
         {"BMP (*.bmp)", "すべて (*.*)"}},
        {"patterns already shown are not repeated",
         pairs({"JPEG画像(*.jpg)", "*.jpg"}),
         {"JPEG画像(*.jpg)"}},
        {"shown patterns are separated by spaces, which Qt splits at",
         pairs({"Pictures (*.bmp;*.jpg)", "*.bmp;*.jpg"}),
         {"Pictures (*.bmp *.jpg)"}},
        {"a different bracket is kept and patterns added",
         pairs({"Plug-in (v4)", "*.4SP"}),
         {"Plug-in (v4) (*.4SP)"}},
        {"an empty description closes the list", pairs({"A", "*.a", "", "*.b"}), {"A (*.a)"}},
        {"pair without pattern is skipped", pairs({"None", "", "Fare", "*.hy3"}), {"Fare (*.hy3)"}},
        {"nothing after the closing NUL", QByteArray("A\0*.a\0\0B\0*.b\0\0", 15), {"A (*.a)"}},
        {"missing closing NULs", QByteArray("A\0*.a", 5), {"A (*.a)"}},
        {"dangling description", QByteArray("A\0*.a\0B", 7), {"A (*.a)"}},
        {"empty filter", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        const QStringList got = nameFiltersFromPairs(c.filter);
        EXPECT_EQ(got, c.expected) << c.name << ": got \"" << got.join(u'|').toStdString() << '"';
    }
}

TEST(CompanionData, SystemTimeRecordIsLittleEndianYearMonthWeekdayDay)
{
    // 2026-12-20 is a Sunday: day of week 0.
    const SystemTimeRecord r = packSystemTime(QDate(2026, 12, 20));
    // 2026 is 0x07EA, stored low byte first as EA 07; each field takes two bytes, so the day 20
    // stands at byte 6.
    const SystemTimeRecord expected{0xEA, 0x07, 12, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r, expected);
    EXPECT_EQ(unpackSystemTime(r), QDate(2026, 12, 20));

    EXPECT_EQ(packSystemTime(QDate(2024, 2, 28))[4], 3); // Wednesday

    // An invalid date and the all-zero record stand for each other, in both directions.
    EXPECT_EQ(packSystemTime(QDate()), SystemTimeRecord{});
    EXPECT_FALSE(unpackSystemTime(SystemTimeRecord{}).isValid());
}

TEST(CompanionData, ColourrefAndArgbSwapRedAndBlue)
{
    // The low byte F8 is red in a COLORREF and moves to the third byte; 72 moves down to blue, D2
    // stays, and alpha becomes FF.
    EXPECT_EQ(argbFromColorref(0x0072D2F8), 0xFFF8D272u);
    EXPECT_EQ(colorrefFromArgb(0xFFF8D272u), 0x0072D2F8u);
    EXPECT_EQ(colorrefFromArgb(0x80010203u), 0x00030201u); // alpha dropped
}

TEST(CompanionData, CustomColoursMapSixteenAndKeepTheSeventeenth)
{
    CustomColorTable table{};
    for (uint32_t i = 0; i < 17; ++i)
        table[i] = 0x00010203u * (i + 1);

    const QtCustomColors shown = qtCustomColors(table);
    // Entry 0 is 0x00010203, whose low byte 03 is the red.
    EXPECT_EQ(shown[0], 0xFF030201u);
    EXPECT_EQ(shown[15], argbFromColorref(table[15]));

    QtCustomColors edited = shown;
    edited[0] = 0xFFFF0000u;  // red
    edited[15] = 0xFF0000FFu; // blue
    const uint32_t seventeenth = table[16];
    storeQtCustomColors(table, edited);
    EXPECT_EQ(table[0], 0x000000FFu);
    EXPECT_EQ(table[15], 0x00FF0000u);
    // An entry that was not edited survives the trip to Qt's order and back.
    EXPECT_EQ(table[1], 0x00010203u * 2);
    EXPECT_EQ(table[16], seventeenth);
}

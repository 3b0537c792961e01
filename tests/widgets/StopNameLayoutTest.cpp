// Where the units of a stop name stand on the strip, by byte count and Mode.
#include "widgets/StopNameLayout.h"
#include "text/Sjis.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Lists the top of each unit of a name, from unit 1 on. The layout goes by the length in Shift-JIS
// bytes, where a kanji counts two and an ASCII letter one.
std::vector<int> unitTops(const QString& name, int mode)
{
    const int bytes = LenB_ASCII(sjis::fromUnicode(name));
    const StopNameLayout l = StopNameLayout::forByteCount(bytes, mode);
    std::vector<int> tops;
    for (int k = 1; k <= StopNameLayout::unitCount(bytes); ++k)
        tops.push_back(l.unitTop(k));
    return tops;
}

TEST(StopNameLayoutTest, StillNamesSpreadOverTheWindow)
{
    struct Case
    {
        const char* what;
        const char16_t* name;
        int mode;
        std::vector<int> tops;
    };
    // Units are 32 pixels high and whole characters stand centred in the 192-pixel window. Two
    // characters in mode 2 start at 48 and 112, so the second ends at 144 and leaves 48 below, as
    // above. Mode 0 moves them to 32 and 128, with 32 left at either end.
    const Case cases[] = {
        {"one byte", u"A", 2, {0}},
        {"one character centred", u"駅", 2, {80}},
        {"two close together", u"本町", 2, {48, 112}},
        {"two far apart", u"本町", 0, {32, 128}},
        {"three", u"市役所", 2, {16, 80, 144}},
        {"four", u"中央公園", 2, {8, 56, 104, 152}},
        {"five, 38 apart", u"系統選別中", 2, {4, 42, 80, 118, 156}},
        {"six fill 192 pixels", u"市立総合病院", 2, {0, 32, 64, 96, 128, 160}},
        {"three bytes: both units at 80", u"駅A", 2, {80, 80}},
        {"a final byte after the last character", u"本町1", 2, {48, 112, 176}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitTops(QString::fromUtf16(c.name), c.mode), c.tops) << c.what;
        const StopNameLayout l = StopNameLayout::forByteCount(
            LenB_ASCII(sjis::fromUnicode(QString::fromUtf16(c.name))), c.mode);
        EXPECT_FALSE(l.scrolls) << c.what;
        EXPECT_EQ(l.stripHeight, 192) << c.what;
    }
    // The last of six characters ends on the window's last pixel row.
    EXPECT_EQ(unitTops(QStringLiteral(u"市立総合病院"), 2).back() + 31, 191);
}

TEST(StopNameLayoutTest, SevenCharactersOrMoreScrollOnATallerStrip)
{
    for (int chars : {7, 8, 30}) {
        // Seven characters are 14 bytes and need 7 * 32 = 224 pixels. The seventh starts at 192,
        // just below the window, which is why the name has to scroll.
        const StopNameLayout l = StopNameLayout::forByteCount(2 * chars, 2);
        EXPECT_TRUE(l.scrolls) << chars;
        EXPECT_EQ(l.stripHeight, 32 * chars) << chars;
        EXPECT_EQ(l.unitTop(1), 0);
        EXPECT_EQ(l.unitTop(chars), 32 * (chars - 1));
    }
    EXPECT_FALSE(StopNameLayout::forByteCount(13, 2).scrolls); // six characters and a byte
}

} // namespace

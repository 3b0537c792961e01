// The 16 x 16 glyphs on the installed Shinonome and IPA faces: vertical-writing
// adaptations, face choice by FontMode, cell placement and missing faces.
#include "widgets/GlyphRenderer.h"
#include "text/Sjis.h"
#include "widgets/GlyphRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Gives the Shift-JIS bytes of one cell's content: a full-width character becomes two bytes, and
// so does u"AB", as two single-byte characters.
QByteArray unit(const char16_t* text)
{
    return sjis::fromUnicode(QString::fromUtf16(text));
}

// Begins with a line break so that all 16 rows line up below the failure message.
std::string picture(const Glyph16& g)
{
    std::string s = "\n";
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            s += g.at(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Inclusive bounds that start inverted, so the first inked dot sets all four. A blank glyph keeps
// 16, 16, -1, -1 and would pass checks such as right < 8, which is why tests that use such limits
// assert ink first.
struct Box
{
    int left = 16, top = 16, right = -1, bottom = -1;
};

Box inkBox(const Glyph16& g)
{
    Box b;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (g.at(x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

int inkInRow(const Glyph16& g, int y)
{
    int n = 0;
    for (int x = 0; x < 16; ++x)
        n += g.at(x, y);
    return n;
}

// The strict comparison keeps the topmost of equally wide rows; a blank glyph gives row 0.
int widestRow(const Glyph16& g)
{
    int best = 0;
    for (int y = 1; y < 16; ++y)
        if (inkInRow(g, y) > inkInRow(g, best))
            best = y;
    return best;
}

// Stops at column 14 because the target is x + 1; a dot in column 15 has no place to go and is
// lost.
Glyph16 shiftedRight(const Glyph16& g)
{
    Glyph16 s;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 15; ++x)
            if (g.at(x, y))
                s.set(x + 1, y);
    return s;
}

// Each test gets its own renderer, and draw() takes text through unit() to render(), with mode 0
// and regular weight unless told otherwise.
class GlyphRendererTest : public ::testing::Test
{
protected:
    // Runs once before the tests of this fixture. The plain TEST suites further down do not go
    // through it.
    static void SetUpTestSuite()
    {
        const GlyphFaceFiles& f = GlyphFaceFiles::standard();
        ASSERT_FALSE(f.gothic.isEmpty() || f.mincho.isEmpty() || f.half.isEmpty() ||
                     f.outlineGothic.isEmpty() || f.outlineMincho.isEmpty())
            << "the Shinonome and IPA faces are installed by scripts/install-deps";
    }
    Glyph16 draw(const char16_t* text, int16_t mode = 0, bool bold = false)
    {
        return renderer.render(unit(text), mode, bold);
    }
    GlyphRenderer renderer;
};

TEST_F(GlyphRendererTest, LongVowelBecomesTheVerticalStroke)
{
    const Glyph16 bar = draw(u"ー");
    EXPECT_EQ(bar, draw(u"丨"));
    const Box b = inkBox(bar);
    // Exactly one dot wide; the next check asks for at least 13 rows, which a horizontal bar could
    // not have.
    EXPECT_EQ(b.left, b.right) << picture(bar);
    EXPECT_GE(b.bottom - b.top, 12) << picture(bar);
}

TEST_F(GlyphRendererTest, ArrowsAndBracketsTurnForVerticalWriting)
{
    // The arrow's head is its widest row; a vertical shaft runs the full height.
    const Glyph16 right = draw(u"→");
    EXPECT_GE(widestRow(right), 9) << "→ should point down" << picture(right);
    EXPECT_GE(inkBox(right).bottom - inkBox(right).top, 12) << picture(right);
    const Glyph16 left = draw(u"←");
    EXPECT_LE(widestRow(left), 6) << "← should point up" << picture(left);

    // An arch opening downwards: its top is in the middle, its ends lower.
    const Glyph16 paren = draw(u"（");
    const Box b = inkBox(paren);
    // Both outer columns may have ink in the lowest row only. With a box over rows 5 to 8, rows 5,
    // 6 and 7 must be blank there.
    for (int x : {b.left, b.right})
        for (int y = b.top; y < b.bottom; ++y)
            EXPECT_FALSE(paren.at(x, y))
                << "end column " << x << " reaches up to row " << y << picture(paren);
    // Wider than high, which an unturned parenthesis is not.
    EXPECT_GT(b.right - b.left, b.bottom - b.top) << picture(paren);
}

TEST_F(GlyphRendererTest, SmallMarksSitInTheUpperRightQuarter)
{
    for (const char16_t* mark : {u"。", u"、"}) {
        const Glyph16 g = draw(mark);
        // A blank glyph has left 16 and bottom -1 and would satisfy both limits below.
        ASSERT_FALSE(g.empty());
        const Box b = inkBox(g);
        EXPECT_GE(b.left, 8) << picture(g);
        EXPECT_LT(b.bottom, 8) << picture(g);
    }
}

TEST_F(GlyphRendererTest, ShinAndYamaMoveOneDotRightInModesZeroAndTwoOnly)
{
    // Mode 7 draws Gothic like mode 0 but is not one of the shifting modes.
    for (const char16_t* c : {u"申", u"山"}) {
        const Glyph16 gothic = draw(c, 7);
        const Glyph16 mincho = draw(c, 1);
        // If both faces drew the character alike, the checks for modes 3 and 4 could not tell
        // Mincho from an unshifted Gothic glyph.
        ASSERT_NE(gothic, mincho);
        EXPECT_EQ(draw(c, 0), shiftedRight(gothic)) << picture(draw(c, 0));
        EXPECT_EQ(draw(c, 2), shiftedRight(gothic));
        EXPECT_EQ(draw(c, 3), mincho);
        EXPECT_EQ(draw(c, 4), mincho);
    }
}

TEST_F(GlyphRendererTest, FontModeChoosesTheFacePerCharacterClass)
{
    struct Case
    {
        const char* name;
        const char16_t* text;
        int16_t mode;
        bool gothic;
    };
    const Case cases[] = {
        {"full-width A in mode 4", u"Ａ", 4, true}, {"kanji in mode 4", u"駅", 4, false},
        {"kanji in mode 2", u"駅", 2, true},        {"kana in mode 2", u"え", 2, false},
        {"kanji in mode 3", u"駅", 3, false},       {"kana in mode 3", u"え", 3, true},
        {"kana in mode 1", u"え", 1, false},        {"out-of-range mode", u"え", -1, true},
    };
    for (const Case& c : cases) {
        const glyph::Family want = c.gothic ? glyph::Family::Gothic : glyph::Family::Mincho;
        // The plan is checked first, then the dots, so a failure tells a wrong choice of family
        // from a wrong drawing of the right one.
        EXPECT_EQ(glyph::planUnit(unit(c.text), c.mode).family, want) << c.name;
        // Full-width letters look the same in both bitmap faces; kanji and kana differ.
        EXPECT_EQ(draw(c.text, c.mode), draw(c.text, c.gothic ? 0 : 1)) << c.name;
    }
    // These two make the comparison of dots above meaningful: the faces really differ for the
    // kanji and the kana used.
    EXPECT_NE(draw(u"駅", 0), draw(u"駅", 1));
    EXPECT_NE(draw(u"え", 0), draw(u"え", 1));
}

// Which face a mode draws each class in, told by the dots: every unit is drawn
// with all faces and compared with renderers that hold only one family's faces.
TEST(GlyphFontModeTest, EachModeDrawsEachCharacterClassInItsFace)
{
    const GlyphFaceFiles& all = GlyphFaceFiles::standard();
    // Each one-family set leaves the other family's paths empty, so its renderer has no face of
    // the other family to draw with. The Mincho set has no half-width bitmap face; its half-width
    // glyphs have to come from the outline.
    GlyphFaceFiles gothic, mincho, outlines, outlineGothic, outlineMincho;
    gothic.gothic = all.gothic;
    gothic.half = all.half;
    gothic.outlineGothic = all.outlineGothic;
    mincho.mincho = all.mincho;
    mincho.outlineMincho = all.outlineMincho;
    outlines.outlineGothic = outlineGothic.outlineGothic = all.outlineGothic;
    outlines.outlineMincho = outlineMincho.outlineMincho = all.outlineMincho;
    struct FaceSet
    {
        const char* name;
        GlyphFaceFiles drawn, gothicOnly, minchoOnly;
        bool bitmaps;
    };
    // The second set is needed because full-width letters and digits have the same dots in both
    // bitmap faces. Only the outlines show which family drew them.
    const FaceSet sets[] = {{"installed faces", all, gothic, mincho, true},
                            {"outlines only", outlines, outlineGothic, outlineMincho, false}};

    constexpr bool G = true, M = false;
    constexpr int16_t kModes[] = {0, 1, 2, 3, 4, 5};
    struct Row
    {
        const char* cls;
        const char16_t* text;
        bool gothicIn[6];    // per mode of kModes
        bool alikeInBitmaps; // both bitmap faces have the same glyph
    };
    // Columns follow kModes. Mode 4, for example, gives Mincho for kanji and kana but Gothic for
    // full-width letters and digits, while half-width units go with kanji in every column.
    const Row rows[] = {
        {"kanji", u"駅", {G, M, G, M, M, G}, false},
        {"kana", u"え", {G, M, M, G, M, G}, false},
        {"full-width letter", u"Ａ", {G, M, M, G, G, G}, true},
        {"full-width digit", u"５", {G, M, M, G, G, G}, true},
        {"two half-width letters", u"AB", {G, M, G, M, M, G}, false},
        {"half-width digit", u"7", {G, M, G, M, M, G}, false},
        {"half-width katakana", u"ｱ", {G, M, G, M, M, G}, false},
    };
    for (const FaceSet& set : sets) {
        GlyphRenderer drawn(set.drawn), gothicOnly(set.gothicOnly), minchoOnly(set.minchoOnly);
        for (const Row& row : rows) {
            const QByteArray u = unit(row.text);
            // Modes 0 and 1 ask for Gothic and Mincho in every row of the table, so each reference
            // renderer is asked for the family it holds.
            const Glyph16 g = gothicOnly.render(u, 0, false);
            const Glyph16 m = minchoOnly.render(u, 1, false);
            if (set.bitmaps && row.alikeInBitmaps) {
                // The dots cannot tell; the outlines' set checks the drawing.
                EXPECT_EQ(g, m) << row.cls;
                for (size_t i = 0; i < std::size(kModes); ++i)
                    EXPECT_EQ(glyph::planUnit(u, kModes[i]).family == glyph::Family::Gothic,
                              row.gothicIn[i])
                        << row.cls << " in mode " << kModes[i];
                // Must skip the rest, as the assertion below demands that the two reference glyphs
                // differ.
                continue;
            }
            ASSERT_NE(g, m) << set.name << ", " << row.cls;
            for (size_t i = 0; i < std::size(kModes); ++i) {
                const Glyph16 got = drawn.render(u, kModes[i], false);
                EXPECT_EQ(got, row.gothicIn[i] ? g : m)
                    << set.name << ", " << row.cls << " in mode " << kModes[i] << ": want "
                    << (row.gothicIn[i] ? "Gothic" : "Mincho") << ", got" << picture(got)
                    << (got == g   ? "(the Gothic glyph)"
                        : got == m ? "(the Mincho glyph)"
                                   : "");
            }
        }
    }
}

// The code the half-width Mincho glyph of a single byte is drawn for: ASCII
// as itself (the outline has no half-width yen for 0x5C), A1..DF the
// half-width katakana.
char32_t halfWidthCode(uint8_t byte)
{
    // For example, 0xB1 is 0x10 past 0xA1 and gives 0xFF71, the half-width ｱ. Bytes 0x80 to 0xA0
    // have no meaningful result, so callers must leave them out.
    return byte < 0x80 ? byte : 0xFF61 + (byte - 0xA1);
}

// Inked pixels of the face's own glyph at a 16-pixel em, rendered monochrome.
int outlineInk(const QString& file, char32_t code)
{
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // Stays -1 when any step fails, a value no dot count can equal, so a font that does not load
    // fails the comparison.
    int ink = -1;
    // Each step needs the one before it, and the short circuit keeps a null library or face from
    // being used.
    if (FT_Init_FreeType(&lib) == 0 &&
        FT_New_Face(lib, QFile::encodeName(file).constData(), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, 16) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        ink = 0;
        // A monochrome bitmap packs eight pixels into a byte, leftmost in the highest bit. Pixel x
        // = 10 is in byte 1 and needs a shift of 7 - 2 = 5. Rows are pitch bytes apart, which can
        // be more than the width needs.
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                ink += bm.buffer[static_cast<ptrdiff_t>(y) * std::abs(bm.pitch) + (x >> 3)] >>
                           (7 - (x & 7)) &
                       1;
    }
    // The face goes first because it belongs to the library, which frees its remaining faces when
    // it is closed.
    if (face)
        FT_Done_Face(face);
    if (lib)
        FT_Done_FreeType(lib);
    return ink;
}

TEST_F(GlyphRendererTest, HalfWidthMinchoGlyphsFitTheirHalfOfTheCell)
{
    EXPECT_NE(draw(u"A", 1), draw(u"A", 0)) << picture(draw(u"A", 1));
    int differing = 0;
    // Covers 0x21 to 0x7E and 0xA1 to 0xDF, that is 94 + 63 = 157 bytes; the gap holds no
    // half-width characters.
    for (int b = 0x21; b <= 0xDF; ++b) {
        if (b >= 0x7F && b <= 0xA0)
            continue;
        const QByteArray one(1, static_cast<char>(b));
        const Glyph16 g = renderer.render(one, 1, false);
        // Counted instead of demanded, since a few simple marks may have the same dots in both
        // faces.
        differing += g != renderer.render(one, 0, false);
        ASSERT_FALSE(g.empty()) << std::hex << b;
        EXPECT_LT(inkBox(g).right, 8) << std::hex << b << picture(g);
        // An equal number of dots shows that nothing was cut off at the edge of the cell or of its
        // left half.
        EXPECT_EQ(g.count(), outlineInk(GlyphFaceFiles::standard().outlineMincho,
                                        halfWidthCode(static_cast<uint8_t>(b))))
            << "not the Mincho outline's glyph whole for " << std::hex << b << picture(g);
    }
    EXPECT_GT(differing, 100) << "of the 157 half-width characters";
    // On the cell's baseline, between rows 13 and 14, where the Gothic stands:
    // letters end just above it, descenders go below.
    for (const char16_t* c : {u"A", u"H", u"x", u"1"}) {
        const int bottom = inkBox(draw(c, 1)).bottom;
        EXPECT_TRUE(bottom == 12 || bottom == 13) << QString::fromUtf16(c).toStdString() << bottom;
        // One row of tolerance between the faces, since a Mincho letter may end in row 12 or 13.
        EXPECT_LE(std::abs(bottom - inkBox(draw(c, 0)).bottom), 1);
    }
    // Row 14 is the first one below the baseline, so the tail of a descender must reach it.
    for (const char16_t* c : {u"g", u"j", u"p", u"y"})
        EXPECT_GE(inkBox(draw(c, 1)).bottom, 14) << QString::fromUtf16(c).toStdString();
}

TEST(GlyphRulesTest, SingleBytesCountAsKanjiClass)
{
    const QByteArray ab("AB");
    // Gothic in mode 2 is what sets single bytes apart from kana, which that mode draws in Mincho.
    EXPECT_EQ(glyph::planUnit(ab, 2).family, glyph::Family::Gothic);
    EXPECT_EQ(glyph::planUnit(ab, 3).family, glyph::Family::Mincho);
    EXPECT_EQ(glyph::planUnit(ab, 4).family, glyph::Family::Mincho);
    // The class boundaries on the signed code.
    EXPECT_FALSE(glyph::isKanjiClass(static_cast<int16_t>(0x889E)));
    // As int16_t the codes are negative: 0x889F is -30561 and 0xFC4B is -949. Their order is kept,
    // but a comparison with the unsigned constants would never match.
    EXPECT_TRUE(glyph::isKanjiClass(static_cast<int16_t>(0x889F)));
    EXPECT_TRUE(glyph::isKanjiClass(static_cast<int16_t>(0xFC4B)));
    EXPECT_FALSE(glyph::isAlphanumericClass(static_cast<int16_t>(0x824E)));
    EXPECT_TRUE(glyph::isAlphanumericClass(static_cast<int16_t>(0x829A)));
    EXPECT_FALSE(glyph::isAlphanumericClass(static_cast<int16_t>(0x829B)));
}

TEST(GlyphRulesTest, ShiftJisToJisCodes)
{
    // Two JIS rows share a lead byte: (0x89 - 0x81) * 2 + 0x21 = 0x31. The trail byte 0x77 is
    // below 0x80, so 0x77 - 0x1F = 0x58 gives the column.
    EXPECT_EQ(glyph::sjisToJis(0x89, 0x77), 0x3158); // 駅
    EXPECT_EQ(glyph::sjisToJis(0x81, 0x40), 0x2121); // full-width space
    // Trail bytes from 0x9F on belong to the second row of the pair: 0x23 becomes 0x24, and 0xA0 -
    // 0x7E = 0x22.
    EXPECT_EQ(glyph::sjisToJis(0x82, 0xA0), 0x2422); // あ
    EXPECT_EQ(glyph::sjisToJis(0xEA, 0xA4), 0x7426); // last of the standard
    // Zero stands for no code in the standard, so the callers of sjisToJis must not look it up as
    // a character.
    EXPECT_EQ(glyph::sjisToJis(0x87, 0x40), 0);      // NEC row 13
    EXPECT_EQ(glyph::sjisToJis(0xFA, 0x40), 0);      // IBM extension
    EXPECT_EQ(glyph::sjisToJis(0x89, 0x7F), 0);      // not a trail byte
}

TEST_F(GlyphRendererTest, TwoSingleBytesStandSideBySide)
{
    const Glyph16 a = draw(u"A");
    const Glyph16 pair = draw(u"AB");
    ASSERT_FALSE(a.empty());
    EXPECT_LT(inkBox(a).right, 8);
    Glyph16 left, right;
    // Cuts the pair in two and moves columns 8 to 15 to 0 to 7, so a dot in column 11 lands in 3.
    // Each half can then be compared with the letter drawn alone, which stands in the left half.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (pair.at(x, y))
                (x < 8 ? left : right).set(x < 8 ? x : x - 8, y);
    EXPECT_EQ(left, a) << picture(pair);
    EXPECT_EQ(right, draw(u"B")) << picture(pair);
}

TEST_F(GlyphRendererTest, CellsStandOnTheCommonBaseline)
{
    // 駅 of the Gothic bitmap face fills rows and columns 1..15 of its cell;
    // 丨 comes from the IPA outline and must line up with it.
    const Box station = inkBox(draw(u"駅"));
    EXPECT_EQ(station.top, 1);
    EXPECT_EQ(station.bottom, 15);
    EXPECT_EQ(station.left, 1);
    EXPECT_EQ(station.right, 15);
    const Box stroke = inkBox(draw(u"丨"));
    // A small range is allowed, as the outline is scaled to the cell and need not hit the bitmap
    // face's rows exactly.
    EXPECT_GE(stroke.top, 0);
    EXPECT_LE(stroke.top, 2);
    EXPECT_GE(stroke.bottom, 13);
}

TEST_F(GlyphRendererTest, CharactersMissingFromTheBitmapFacesComeFromTheOutlines)
{
    for (const char16_t* c : {u"髙", u"①", u"丨"}) {
        // A few dots are enough to show that something was drawn; the shape itself is not checked
        // here.
        EXPECT_GE(draw(c, 0).count(), 5) << QString::fromUtf16(c).toStdString();
        EXPECT_GE(draw(c, 1).count(), 5) << QString::fromUtf16(c).toStdString();
    }
    // No installed face has ∑ (NEC row 13); it must not come out blank.
    for (int16_t mode : {0, 1}) {
        EXPECT_FALSE(draw(u"∑", mode).empty()) << "mode " << mode;
        // The Greek capital sigma stands in for the sign, in the face of the mode asked for.
        EXPECT_EQ(draw(u"∑", mode), draw(u"Σ", mode)) << picture(draw(u"∑", mode));
    }
}

// Puts the glyph over its own copy one column to the right: a dot in column 3 inks 3 and 4, one in
// column 15 only itself.
Glyph16 smeared(const Glyph16& g)
{
    Glyph16 s = shiftedRight(g);
    for (int y = 0; y < 16; ++y)
        s.rows[static_cast<size_t>(y)] |= g.rows[static_cast<size_t>(y)];
    return s;
}

TEST_F(GlyphRendererTest, BoldUsesTheBoldFaceOrSmearsTheOutline)
{
    EXPECT_GT(draw(u"駅", 0, true).count(), draw(u"駅", 0).count());
    // More dots alone would also fit a smear, so this check is what proves that the bold face was
    // used.
    EXPECT_NE(draw(u"駅", 0, true), smeared(draw(u"駅", 0))) << "the bold bitmap face's own glyph";
    // Outline strokes are emboldened by one dot to the right.
    EXPECT_EQ(draw(u"丨", 0, true), smeared(draw(u"丨")));
}

TEST(GlyphBoldTest, WithoutABoldFaceTheSmearLosesWhatLeavesTheCell)
{
    GlyphFaceFiles gothicOnly;
    // The only path set, so there is neither a bold face nor an outline to turn to.
    gothicOnly.gothic = GlyphFaceFiles::standard().gothic;
    GlyphRenderer r(gothicOnly);
    const QByteArray station = sjis::fromUnicode(QStringLiteral(u"駅"));
    const Glyph16 regular = r.render(station, 0, false);
    // Without ink in column 15 the smear would have nothing to lose and the test would not reach
    // the cell's edge.
    ASSERT_EQ(inkBox(regular).right, 15) << "a glyph that reaches the cell's last column";
    EXPECT_EQ(r.render(station, 0, true), smeared(regular)) << picture(r.render(station, 0, true));
}

TEST_F(GlyphRendererTest, EmptyUnitHasNoDots)
{
    EXPECT_TRUE(renderer.render(QByteArray(), 0, false).empty());
    EXPECT_TRUE(renderer.render(QByteArray(), 1, true).empty());
}

TEST(GlyphFacesTest, MissingFacesFallBackAndNeverCrash)
{
    const GlyphFaceFiles all = GlyphFaceFiles::standard();
    const QByteArray station = sjis::fromUnicode(QStringLiteral(u"駅"));

    // With no face at all the result is a blank glyph, not an error.
    EXPECT_TRUE(GlyphRenderer(GlyphFaceFiles{}).render(station, 0, false).empty());

    GlyphFaceFiles outlinesOnly;
    // Mode 0 asks for Gothic, so both glyphs below exist only if the renderer falls back to the
    // other family.
    outlinesOnly.outlineMincho = all.outlineMincho;
    GlyphRenderer outlines(outlinesOnly);
    EXPECT_GE(outlines.render(station, 0, true).count(), 10);
    EXPECT_GE(outlines.render("A", 0, false).count(), 5);

    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("shnmk16.pcf.gz"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a font");
    // Closed before the renderer reads it, so that the buffered bytes are on disk.
    f.close();
    GlyphFaceFiles broken = GlyphFaceFiles::locate({dir.path()});
    // locate() reports the file although it holds no font, so it is the renderer that has to cope
    // with a face that does not load.
    EXPECT_EQ(broken.gothic, junk);
    EXPECT_TRUE(GlyphRenderer(broken).render(station, 0, false).empty());
}

} // namespace

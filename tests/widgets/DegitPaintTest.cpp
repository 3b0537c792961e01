// Renders digit cells offscreen and reads their pixels: which segments are
// lit, unlit or background, cell by cell.
#include "widgets/Q_Degit.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

// Colours far apart, 0x00BBGGRR.
constexpr uint32_t kBack = 0x00FF0000;  // blue
// Each of the three colours has one full channel and two empty ones, so classify can go by the
// strongest channel alone, even where a segment's edge is blended with its surroundings.
constexpr uint32_t kUnlit = 0x0000FF00; // green
constexpr uint32_t kLit = 0x000000FF;   // red

const char* const kSegmentNames = "abcdefg";

// 'L' lit, 'u' unlit, 'b' background: whichever colour the pixel is nearest.
char classify(QRgb px)
{
    // A tie for the strongest channel falls through to 'b'. An even blend of red and green, (127,
    // 127, 0), therefore counts as background, and seen() reports it as '?'.
    const int r = qRed(px), g = qGreen(px), b = qBlue(px);
    if (r > g && r > b)
        return 'L';
    if (g > r && g > b)
        return 'u';
    return 'b';
}

// The segments of one cell as seen in the picture: for each of a..g, its
// letter when lit, '.' when unlit, '?' otherwise.
std::string seen(const QImage& image, const Q_Degit& d, int cell)
{
    // The row is Keta equal cells wide, so a 76 pixel row of 4 cells gives 19 pixels per cell.
    const int cellWidth = d.width() / d.Keta();
    std::string out;
    for (int s = 0; s < 7; ++s) {
        // The probe is the middle of the segment's bounding box in cell coordinates, well away
        // from blended edges; cell * cellWidth then moves it to the wanted cell.
        const QPointF c =
            degit::segmentPath(d.DegitStyle(), d.DegitSize(), true, s).boundingRect().center();
        const char k = classify(image.pixel(cell * cellWidth + int(c.x()), int(c.y())));
        out += k == 'L' ? kSegmentNames[s] : k == 'u' ? '.' : '?';
    }
    return out;
}

// The same for a character drawn independently of the product's table.
std::string expected(char c)
{
    const char* lit = "";
    // Only the characters the tests here show have a case. Any other digit, such as 3, falls to
    // the default and is expected to be wholly unlit, so a new test value may need its own case
    // first.
    switch (c) {
    case '0':
        lit = "abcdef";
        break;
    case '1':
        lit = "bc";
        break;
    case '2':
        lit = "abdeg";
        break;
    case '5':
        lit = "acdfg";
        break;
    case '7':
        lit = "abc";
        break;
    case '8':
        lit = "abcdefg";
        break;
    case '-':
        lit = "g";
        break;
    default:
        break; // ' ' and cells left of the value
    }
    // A letter's distance from 'a' is its position, the same order seen() uses: "bc" for a 1 gives
    // ".bc....".
    std::string out = ".......";
    for (const char* p = lit; *p; ++p)
        out[*p - 'a'] = *p;
    return out;
}

void style(Q_Degit& d, int16_t degitStyle, int16_t degitSize)
{
    // Keta and the zero settings are not touched, so a fresh widget keeps its four cells and
    // default zero handling.
    d.setBackColor(kBack);
    d.setBaseForeColor(kUnlit);
    d.setDegitForeColor(kLit);
    d.setDegitSize(degitSize);
    d.setDegitStyle(degitStyle);
}

// cells: what each cell must show, left to right.
void expectCells(Q_Degit& d, const std::string& cells, const std::string& where)
{
    // grab renders the widget without showing it. One picture serves all cells, so they are judged
    // in the same state.
    const QImage image = d.grab().toImage();
    // Guards the indexing of cells below. A failed ASSERT leaves only this helper; the calling
    // test carries on.
    ASSERT_EQ(int(cells.size()), d.Keta());
    for (int i = 0; i < d.Keta(); ++i)
        EXPECT_EQ(seen(image, d, i), expected(cells[i])) << where << ", cell " << i + 1;
    EXPECT_EQ(classify(image.pixel(0, 0)), 'b') << where << ": background in the corner";
}

} // namespace

TEST(DegitPaint, ValuesLightTheirSegmentsOnTheLastCellsInEveryStyleAndSize)
{
    struct Case
    {
        const char* name;
        // A QVariant lets one table hold both numbers and text, which the zero rules treat
        // differently.
        QVariant value;
        int16_t zeroMode, fillZero, shift;
        const char* cells;
    };
    // The strings have one character per cell, blanks included. For the last row, 120 filled to 4
    // is "0120", the shift appends a blank, and the last four characters of "0120 " are "120 ".
    const Case cases[] = {
        {"0 under mode 0", 0, 0, 0, 0, "    "},
        {"0 under mode 1", 0, 1, 0, 0, "   0"},
        {"-1", -1, 0, 0, 0, "  -1"},
        {"-1 under mode 2", -1, 2, 0, 0, "   0"},
        {"space", " ", 3, 0, 0, "    "},
        {"five digits", 12258, 0, 0, 0, "2258"},
        {"5 filled to 3", 5, 0, 3, 0, " 005"},
        {"5 shifted by 1", 5, 0, 0, 1, "  5 "},
        {"120 filled to 4, shifted by 1", 120, 0, 4, 1, "120 "},
    };
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        for (int16_t degitSize = 0; degitSize <= 3; ++degitSize) {
            for (const Case& c : cases) {
                // A new widget for each case keeps one case's settings from leaking into the next.
                Q_Degit d;
                style(d, degitStyle, degitSize);
                d.setZeroMode(c.zeroMode);
                d.setFillZero(c.fillZero);
                d.setShift(c.shift);
                // The value is written last because the zero settings above it do not redraw by
                // themselves; they take effect with this write.
                d.setValue(c.value);
                expectCells(d, c.cells,
                            std::string(c.name) + ", style " + std::to_string(degitStyle) +
                                ", size " + std::to_string(degitSize));
            }
        }
    }
}

TEST(DegitPaint, LastCharacterEndsAtTheRightEdge)
{
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        Q_Degit d;
        style(d, degitStyle, 2);
        // Empty text under the default zero mode lights nothing, so this picture holds only unlit
        // segments.
        d.setValue(QString());
        const QImage unlit = d.grab().toImage();
        d.setValue(8);
        const QImage lit = d.grab().toImage();

        // The lit 8 covers exactly the pixels of the last cell's unlit 8.
        int unlitRight = -1, litRight = -1, litLeft = lit.width();
        // Finds the extreme columns of each colour. The right edges start at -1 and the left edge
        // at the image width, so the first matching pixel replaces them.
        for (int y = 0; y < lit.height(); ++y) {
            for (int x = 0; x < lit.width(); ++x) {
                if (classify(unlit.pixel(x, y)) == 'u')
                    unlitRight = std::max(unlitRight, x);
                if (classify(lit.pixel(x, y)) == 'L') {
                    litRight = std::max(litRight, x);
                    litLeft = std::min(litLeft, x);
                }
            }
        }
        EXPECT_EQ(litRight, unlitRight) << "style " << degitStyle;
        // Cells are 19 pixels wide at size 2, so the fourth one starts at column 57.
        EXPECT_GE(litLeft, 3 * 19) << "style " << degitStyle << ": only the last cell";
        // 19 / 3 is 6 in integer arithmetic, so the lit 8 must reach past column 70 of 76. This
        // also fails when nothing was lit, where both right edges would be equal at -1.
        EXPECT_GT(litRight, 4 * 19 - 19 / 3) << "style " << degitStyle << ": near the edge";
    }
}

TEST(DegitPaint, EveryStyleDrawsItsEightCentredInsideItsCell)
{
    // A character that reached the cell's edge would touch or be cut by its
    // neighbour; one off centre would leave uneven gaps along the row.
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        for (int16_t degitSize = 0; degitSize <= 3; ++degitSize) {
            const degit::SizeClass size = degit::sizeClass(degitSize);
            // Starts as a null rectangle, which a union ignores, so the result is the exact box
            // around all seven segments.
            QRectF eight;
            for (int s = 0; s < 7; ++s)
                eight |= degit::segmentPath(degitStyle, degitSize, true, s).boundingRect();
            const std::string where =
                "style " + std::to_string(degitStyle) + ", size " + std::to_string(degitSize);
            EXPECT_GE(eight.left(), 1.0) << where;
            EXPECT_LE(eight.right(), size.cellWidth - 1.0) << where;
            EXPECT_GE(eight.top(), 0.0) << where;
            EXPECT_LE(eight.bottom(), double(size.height)) << where;
            // Compares the left gap with the right gap; they may differ by at most half a pixel.
            EXPECT_NEAR(eight.left(), size.cellWidth - eight.right(), 0.5) << where;
            EXPECT_GT(eight.width(), size.cellWidth / 2.0) << where;
            EXPECT_GT(eight.height(), size.height * 0.75) << where;
        }
    }
}

TEST(DegitPaint, TheThreeStylesLookDifferent)
{
    QImage images[3];
    for (int16_t s = 0; s <= 2; ++s) {
        Q_Degit d;
        style(d, s, 2);
        d.setValue(8);
        images[s] = d.grab().toImage();
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[0], images[2]);
    EXPECT_NE(images[1], images[2]);

    Q_Degit other;
    style(other, 7, 2);
    other.setValue(8);
    EXPECT_EQ(other.grab().toImage(), images[0]) << "styles other than 1 and 2 are style 0";
}

TEST(DegitPaint, WidthIsKetaCellsAndWritesResize)
{
    // The default is 4 cells of 13 pixels, hence 52. Every expected width below is Keta times the
    // cell width of the current size: 4 * 19 = 76, then 2 * 13 = 26.
    Q_Degit d;
    EXPECT_EQ(d.size(), QSize(52, 20));
    EXPECT_EQ(d.sizeHint(), QSize(52, 20));
    d.setDegitSize(2);
    EXPECT_EQ(d.size(), QSize(76, 29)) << "a fare cell";
    d.setKeta(2);
    d.setDegitSize(0);
    EXPECT_EQ(d.size(), QSize(26, 20)) << "a clock cell";
    // Zero cells is not accepted; Keta goes back to 4 and the width to 52.
    d.setKeta(0);
    EXPECT_EQ(d.size(), QSize(52, 20));
    EXPECT_EQ(d.grab().size(), QSize(52, 20));
}

TEST(DegitPaint, NothingIsDrawnBeforeTheFirstRedrawingWrite)
{
    Q_Degit d;
    // None of these three writes redraws, so the grab must show nothing but the default back
    // colour, without even the unlit segments.
    d.setFillZero(2);
    d.setShift(1);
    d.setZeroMode(1);
    const QImage image = d.grab().toImage();
    const QRgb back = QColor(0x80, 0x80, 0x80).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), back) << x << "," << y;
}

TEST(DegitPaint, ZeroSettingsWaitForTheNextRedrawAndDoNotRepaint)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setValue(5);
    d.show();
    // Lets the paints caused by show() happen now, before the counter is installed, so they are
    // not counted.
    QApplication::processEvents();

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comparison adds 1 for a paint event and 0 for others. Returning false lets the
            // widget still receive the event.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    d.installEventFilter(&counter);

    d.setShift(1);
    d.setFillZero(2);
    d.setZeroMode(3);
    d.setUserSet(false);
    QApplication::processEvents();
    // Read before expectCells, whose grab sends a paint event of its own through the filter.
    EXPECT_EQ(counter.paints, 0);
    expectCells(d, "   5", "before the redraw");

    // The value is the same, but the new settings now apply: 5 filled to 2 is "05", and the shift
    // by 1 moves it one cell left.
    d.setValue(d.Value());
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    expectCells(d, " 05 ", "after writing Value again");
}

TEST(DegitPaint, ResetDegitLightsAllOrNothingWhateverTheZeroSettings)
{
    Q_Degit d;
    style(d, 1, 2);
    // These settings would change both results if ResetDegit obeyed them: "8888" shifted by 2
    // would show "88  ", and empty text under mode 1 would show zeros.
    d.setShift(2);
    d.setZeroMode(1);
    d.setFillZero(3);

    d.ResetDegit(true);
    expectCells(d, "8888", "ResetDegit(true)");
    EXPECT_EQ(d.Value(), QVariant(QStringLiteral("8888")));
    EXPECT_EQ(d.Shift(), 2);
    EXPECT_EQ(d.ZeroMode(), 1);
    EXPECT_EQ(d.FillZero(), 3);

    d.ResetDegit(false);
    expectCells(d, "    ", "ResetDegit(false)");

    // The settings still apply to the next value.
    d.setValue(7);
    // 7 filled to 3 is "007"; shifted by 2 it becomes "007  ", and the last four characters are
    // "07  ".
    expectCells(d, "07  ", "a value after the reset");
}

TEST(DegitPaint, DoubleClickRaisesDblClick)
{
    Q_Degit d;
    int clicks = 0;
    QObject::connect(&d, &Q_Degit::DblClick, &d, [&] { ++clicks; });
    d.setUserSet(false); // raised whatever UserSet says
    for (int i = 0; i < 2; ++i) {
        // sendEvent delivers at once, so the count can be checked without running the event loop.
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &e);
    }
    EXPECT_EQ(clicks, 2);
}

// Each colour write redraws the cell by itself, without a value write after it.
TEST(DegitPaint, EachColourWriteRedrawsAtOnce)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setValue(1); // cell 4 lights b and c; cells 1..3 stay unlit
    // Grabs anew on every call, so it sees the effect of the latest colour write. Cells and
    // segments count from 0: pixelAt(3, 1) is segment b of the fourth cell.
    const auto pixelAt = [&d](int cell, int segment) {
        const int cellWidth = d.width() / d.Keta();
        const QPointF c = degit::segmentPath(d.DegitStyle(), d.DegitSize(), true, segment)
                              .boundingRect()
                              .center();
        return QColor(d.grab().toImage().pixel(cell * cellWidth + int(c.x()), int(c.y())));
    };
    d.setBackColor(0x00FFFFFF);
    EXPECT_EQ(QColor(d.grab().toImage().pixel(0, 0)), QColor(255, 255, 255));
    d.setBaseForeColor(0x00000000);
    EXPECT_EQ(pixelAt(0, 0), QColor(0, 0, 0));
    d.setDegitForeColor(0x00FFFF00); // cyan
    EXPECT_EQ(pixelAt(3, 1), QColor(0, 255, 255));
}

// Screen readers and tests read the cell without pixels.
TEST(DegitPaint, AccessibleNameIsWhatTheCellShows)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setFillZero(3);
    d.setValue(5);
    EXPECT_EQ(d.accessibleName(), QStringLiteral("005"));
    d.setValue(QStringLiteral(" "));
    // A blank lights no segment, so the name is empty rather than a space.
    EXPECT_EQ(d.accessibleName(), QString());
    d.ResetDegit(true);
    EXPECT_EQ(d.accessibleName(), QStringLiteral("8888"));
    d.ResetDegit(false);
    EXPECT_EQ(d.accessibleName(), QString());
}

// Renders digit cells offscreen and reads their pixels: which segments are
// lit, unlit or background, cell by cell.
#include "widgets/Q_Degit.h"

#include "PaintCounter.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// Colours far apart, 0x00BBGGRR.
constexpr uint32_t kBack = 0x00FF0000;  // blue
// Each of these colours fills a single channel, which is what lets classify work by comparing
// channels. Colours that mix channels, as some tests below use, need an exact comparison instead.
constexpr uint32_t kUnlit = 0x0000FF00; // green
constexpr uint32_t kLit = 0x000000FF;   // red

const char* const kSegmentNames = "abcdefg";

// 'L' lit, 'u' unlit, 'b' background: whichever colour the pixel is nearest.
char classify(QRgb px)
{
    // Only a strictly strongest red or green counts. Ties, greys and blue itself all end as 'b'.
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
    // Derived from the widget rather than from a constant, so it holds for each DegitSize: 52 / 4
    // is 13, 76 / 4 is 19.
    const int cellWidth = d.width() / d.Keta();
    std::string out;
    for (int s = 0; s < 7; ++s) {
        // segmentPath gives the shape in the coordinates of a single cell. The centre of its box
        // is sampled because pixels on the outline may be blended with the background.
        const QPointF c =
            digit::segmentPath(d.DegitStyle(), d.DegitSize(), true, s).boundingRect().center();
        const char k = classify(image.pixel(cell * cellWidth + int(c.x()), int(c.y())));
        // A background pixel where a segment belongs gives '?', which expected() never returns, so
        // a segment that was not drawn at all fails the comparison too.
        out += k == 'L' ? kSegmentNames[s] : k == 'u' ? '.' : '?';
    }
    return out;
}

// The same for a character drawn independently of the product's table.
std::string expected(char c)
{
    const char* lit = "";
    // Kept by hand and limited to the characters the tests use. A character without a case is
    // expected to be all unlit, so add one before testing with a 3, 4, 6 or 9.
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
    // Starts with seven unlit segments and writes each lit letter at its own position, so "abc"
    // for a 7 gives "abc....".
    std::string out = ".......";
    for (const char* p = lit; *p; ++p)
        out[*p - 'a'] = *p;
    return out;
}

void style(Q_Degit& d, int16_t degitStyle, int16_t degitSize)
{
    // Writes looks only: the number of cells, the zero settings and the value stay as the caller
    // left them.
    d.setBackColor(kBack);
    d.setBaseForeColor(kUnlit);
    d.setDegitForeColor(kLit);
    d.setDegitSize(degitSize);
    d.setDegitStyle(degitStyle);
}

// cells: what each cell must show, left to right.
void expectCells(Q_Degit& d, const std::string& cells, const std::string& where)
{
    // Renders offscreen, so the widget need not be shown. On a shown widget this also sends a
    // paint event that an installed event filter sees.
    const QImage image = d.grab().toImage();
    // Stops here when the string does not have one character per cell, as the loop below would
    // read past its end. Only this helper returns, not the test.
    ASSERT_EQ(int(cells.size()), d.Keta());
    for (int i = 0; i < d.Keta(); ++i)
        EXPECT_EQ(seen(image, d, i), expected(cells[i])) << where << ", cell " << i + 1;
    EXPECT_EQ(classify(image.pixel(0, 0)), 'b') << where << ": background in the corner";
}

} // namespace

TEST(DigitPaint, ValuesLightTheirSegmentsOnTheLastCellsInEveryStyleAndSize)
{
    struct Case
    {
        const char* name;
        // Held as a QVariant because a number and a text can show differently: 0 is hidden under
        // mode 0, while " " stays a blank even under mode 3.
        QVariant value;
        int16_t zeroMode, fillZero, shift;
        const char* cells;
    };
    // Each string spells the four cells from left to right. Five digits lose the first one, 12258
    // to "2258", and 5 filled to 3 leaves the first cell blank, " 005".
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
                // Built anew for every combination of 3 styles, 4 sizes and 9 cases, so no case
                // inherits settings from the one before.
                Q_Degit d;
                style(d, degitStyle, degitSize);
                d.setZeroMode(c.zeroMode);
                d.setFillZero(c.fillZero);
                d.setShift(c.shift);
                // Must follow the three zero settings, which wait for the next redraw; written
                // earlier, the value would be shown under the old ones.
                d.setValue(c.value);
                expectCells(d, c.cells,
                            std::string(c.name) + ", style " + std::to_string(degitStyle) +
                                ", size " + std::to_string(degitSize));
            }
        }
    }
}

TEST(DigitPaint, LastCharacterEndsAtTheRightEdge)
{
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        Q_Degit d;
        style(d, degitStyle, 2);
        // Shows no character, so all four cells are unlit and give the reference for the right
        // edge.
        d.setValue(QString());
        const QImage unlit = d.grab().toImage();
        d.setValue(8);
        const QImage lit = d.grab().toImage();

        // The lit 8 covers exactly the pixels of the last cell's unlit 8.
        int unlitRight = -1, litRight = -1, litLeft = lit.width();
        // Scans every pixel for the outermost columns. A colour that is not found leaves its start
        // value, -1 for a right edge and the image width for the left one.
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
        // Three cells of 19 pixels lie to the left of the last one, so nothing lit may appear
        // before column 57.
        EXPECT_GE(litLeft, 3 * 19) << "style " << degitStyle << ": only the last cell";
        // The limit is 76 - 6 = 70. Without this check two pictures with no segments at all would
        // pass, as both right edges would be -1.
        EXPECT_GT(litRight, 4 * 19 - 19 / 3) << "style " << degitStyle << ": near the edge";
    }
}

TEST(DigitPaint, EveryStyleDrawsItsEightCentredInsideItsCell)
{
    // A character that reached the cell's edge would touch or be cut by its
    // neighbour; one off centre would leave uneven gaps along the row.
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        for (int16_t degitSize = 0; degitSize <= 3; ++degitSize) {
            const digit::SizeClass size = digit::sizeClass(degitSize);
            // A default QRectF is null and adds nothing to a union, so the box grows from the
            // segments alone.
            QRectF eight;
            for (int s = 0; s < 7; ++s)
                eight |= digit::segmentPath(degitStyle, degitSize, true, s).boundingRect();
            const std::string where =
                "style " + std::to_string(degitStyle) + ", size " + std::to_string(degitSize);
            // Together with the next check this keeps at least one background pixel on either
            // side, and so two between neighbouring 8s.
            EXPECT_GE(eight.left(), 1.0) << where;
            EXPECT_LE(eight.right(), size.cellWidth - 1.0) << where;
            EXPECT_GE(eight.top(), 0.0) << where;
            EXPECT_LE(eight.bottom(), double(size.height)) << where;
            EXPECT_NEAR(eight.left(), size.cellWidth - eight.right(), 0.5) << where;
            // Guards against a figure that is centred but too small. At size 0 it must be wider
            // than 6.5 of 13 pixels and taller than 15 of 20.
            EXPECT_GT(eight.width(), size.cellWidth / 2.0) << where;
            EXPECT_GT(eight.height(), size.height * 0.75) << where;
        }
    }
}

TEST(DigitPaint, TheThreeStylesLookDifferent)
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

    // A style outside the known ones must still draw, with exactly the pixels of style 0.
    Q_Degit other;
    style(other, 7, 2);
    other.setValue(8);
    EXPECT_EQ(other.grab().toImage(), images[0]) << "styles other than 1 and 2 are style 0";
}

TEST(DigitPaint, WidthIsKetaCellsAndWritesResize)
{
    Q_Degit d;
    EXPECT_EQ(d.size(), QSize(52, 20));
    EXPECT_EQ(d.sizeHint(), QSize(52, 20));
    // The widget resizes itself on the write, without a layout or show(): 4 cells of 19 pixels
    // make 76.
    d.setDegitSize(2);
    EXPECT_EQ(d.size(), QSize(76, 29)) << "a fare cell";
    d.setKeta(2);
    d.setDegitSize(0);
    EXPECT_EQ(d.size(), QSize(26, 20)) << "a clock cell";
    // An unusable cell count falls back to 4 instead of leaving a widget of no width.
    d.setKeta(0);
    EXPECT_EQ(d.size(), QSize(52, 20));
    EXPECT_EQ(d.grab().size(), QSize(52, 20));
}

TEST(DigitPaint, NothingIsDrawnBeforeTheFirstRedrawingWrite)
{
    Q_Degit d;
    // These settings only take effect at a later redraw, so the widget still has no cells to show
    // and paints its default back colour alone.
    d.setFillZero(2);
    d.setShift(1);
    d.setZeroMode(1);
    const QImage image = d.grab().toImage();
    // The default back colour has three equal channels, so its byte order does not matter here.
    const QRgb back = QColor(0x80, 0x80, 0x80).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), back) << x << "," << y;
}

TEST(DigitPaint, ZeroSettingsWaitForTheNextRedrawAndDoNotRepaint)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setValue(5);
    d.show();
    // Uses up the paints that show() causes, so the counter installed next starts from a quiet
    // widget.
    QApplication::processEvents();

    PaintCounter counter;
    d.installEventFilter(&counter);

    d.setShift(1);
    d.setFillZero(2);
    d.setZeroMode(3);
    d.setUserSet(false);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    // The picture must still be the old one: the settings are stored but not yet applied.
    expectCells(d, "   5", "before the redraw");

    // Writing the same value is enough to redraw here because the text to show has changed from
    // "5" to "05 ".
    d.setValue(d.Value());
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    expectCells(d, " 05 ", "after writing Value again");
}

TEST(DigitPaint, ResetDegitLightsAllOrNothingWhateverTheZeroSettings)
{
    Q_Degit d;
    style(d, 1, 2);
    // With these settings an ordinary "8888" would show as "88  " and an empty value as zeros, so
    // the test can tell whether the reset bypasses them.
    d.setShift(2);
    d.setZeroMode(1);
    d.setFillZero(3);

    d.ResetDegit(true);
    expectCells(d, "8888", "ResetDegit(true)");
    // The lamp test leaves its text behind as the value; the value written before it is not
    // restored.
    EXPECT_EQ(d.Value(), QVariant(QStringLiteral("8888")));
    EXPECT_EQ(d.Shift(), 2);
    EXPECT_EQ(d.ZeroMode(), 1);
    EXPECT_EQ(d.FillZero(), 3);

    d.ResetDegit(false);
    expectCells(d, "    ", "ResetDegit(false)");

    // The settings still apply to the next value.
    d.setValue(7);
    // The fill gives "007", the shift adds two blanks, and the four cells hold the end of that,
    // "07  ".
    expectCells(d, "07  ", "a value after the reset");
}

TEST(DigitPaint, DoubleClickRaisesDblClick)
{
    Q_Degit d;
    int clicks = 0;
    QObject::connect(&d, &Q_Degit::DblClick, &d, [&] { ++clicks; });
    d.setUserSet(false); // raised whatever UserSet says
    for (int i = 0; i < 2; ++i) {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        // Delivered synchronously, so clicks is up to date when the loop ends.
        QApplication::sendEvent(&d, &e);
    }
    EXPECT_EQ(clicks, 2);
}

// Each colour write redraws the cell by itself, without a value write after it.
TEST(DigitPaint, EachColourWriteRedrawsAtOnce)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setValue(1); // cell 4 lights b and c; cells 1..3 stay unlit
    // Takes a new picture on each call and so shows what the last write left. Both arguments count
    // from 0, with segment 0 being a.
    const auto pixelAt = [&d](int cell, int segment) {
        const int cellWidth = d.width() / d.Keta();
        const QPointF c = digit::segmentPath(d.DegitStyle(), d.DegitSize(), true, segment)
                              .boundingRect()
                              .center();
        return QColor(d.grab().toImage().pixel(cell * cellWidth + int(c.x()), int(c.y())));
    };
    d.setBackColor(0x00FFFFFF);
    EXPECT_EQ(QColor(d.grab().toImage().pixel(0, 0)), QColor(255, 255, 255));
    d.setBaseForeColor(0x00000000);
    // Segment a of the first cell is unlit, as the 1 stands in the fourth cell, so it must carry
    // the new base colour.
    EXPECT_EQ(pixelAt(0, 0), QColor(0, 0, 0));
    d.setDegitForeColor(0x00FFFF00); // cyan
    // Segment b of the fourth cell is lit by the 1. Red is the lowest byte of the written colour,
    // so 0x00FFFF00 has no red and reads as (0, 255, 255).
    EXPECT_EQ(pixelAt(3, 1), QColor(0, 255, 255));
}

// Screen readers and tests read the cell without pixels.
TEST(DigitPaint, AccessibleNameIsWhatTheCellShows)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setFillZero(3);
    d.setValue(5);
    EXPECT_EQ(d.accessibleName(), QStringLiteral("005"));
    d.setValue(QStringLiteral(" "));
    // The name holds nothing for a cell that lights nothing, so the blank is dropped.
    EXPECT_EQ(d.accessibleName(), QString());
    d.ResetDegit(true);
    EXPECT_EQ(d.accessibleName(), QStringLiteral("8888"));
    d.ResetDegit(false);
    EXPECT_EQ(d.accessibleName(), QString());
}

// A write that leaves the cell looking as it does paints nothing.
TEST(DigitPaint, RepeatedWritesOfWhatTheCellShowsDoNotRepaint)
{
    Q_Degit d;
    style(d, 1, 2);
    d.setValue(120);
    d.show();
    // The first paint has to be over before counting starts, or it would be mistaken for one
    // caused by the writes below.
    QApplication::processEvents();
    PaintCounter counter;
    d.installEventFilter(&counter);

    d.setValue(120);
    // The value changes from a number to a text, but what counts for repainting is the text shown,
    // which stays "120".
    d.setValue(QStringLiteral("120")); // shows the same digits
    d.setBackColor(d.BackColor());
    d.setDegitForeColor(d.DegitForeColor());
    d.setDegitStyle(1);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    // Three writes before the next paint are drawn once.
    d.setValue(7);
    // Still strongest in blue, so classify goes on reading it as background in expectCells below.
    d.setBackColor(0x00F00000); // another blue
    d.setValue(8);
    // Qt merges the pending update requests of a widget into one paint event, so the 7 never
    // reaches the screen.
    QApplication::processEvents();
    // Must come before expectCells, whose grab would raise the count through the same filter.
    EXPECT_EQ(counter.paints, 1);
    expectCells(d, "   8", "after three writes");
}

// The cells are drawn from kept pictures of one cell each; they must match
// what painting every segment straight onto the row gives.
TEST(DigitPaint, KeptCellPicturesPaintWhatDirectPaintingWould)
{
    // Paints a whole row in the plainest way. It takes the text already formatted by displayText
    // and relies on it being no longer than Keta.
    const auto direct = [](const Q_Degit& d, const QString& text) {
        QImage image(d.size(), QImage::Format_RGB32);
        // Swaps the red and blue bytes, as the widget's colours are 0x00BBGGRR and QRgb is
        // 0xAARRGGBB: 0x00102030 becomes 0xFF302010.
        image.fill(QColor::fromRgb(0xFF000000u | (d.BackColor() & 0xFF) << 16 |
                                   (d.BackColor() & 0xFF00) | (d.BackColor() >> 16 & 0xFF)));
        const auto colour = [](uint32_t c) {
            return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
        };
        QPainter p(&image);
        // The comparison is exact, so smoothing must be on for the same styles as in the widget: 1
        // and 2 are smoothed, the others have hard edges.
        p.setRenderHint(QPainter::Antialiasing, d.DegitStyle() == 1 || d.DegitStyle() == 2);
        const int cellWidth = d.width() / d.Keta();
        for (int cell = 0; cell < d.Keta(); ++cell) {
            // Right-aligns the text. "120" on four cells gives -1 for cell 0, which stays unlit,
            // and 0 for cell 1, which shows the '1'.
            const int i = cell - (d.Keta() - int(text.size()));
            const std::string lit = i >= 0 ? expected(text.at(i).toLatin1()) : ".......";
            const auto path = [&](int s) {
                return digit::segmentPath(d.DegitStyle(), d.DegitSize(), true, s)
                    .translated(cell * cellWidth, 0);
            };
            // The whole unlit 8 first, then the lit segments over it.
            for (int s = 0; s < 7; ++s)
                p.fillPath(path(s), colour(d.BaseForeColor()));
            for (int s = 0; s < 7; ++s) {
                if (lit[size_t(s)] != '.')
                    p.fillPath(path(s), colour(d.DegitForeColor()));
            }
        }
        return image;
    };
    for (int16_t degitStyle = 0; degitStyle <= 2; ++degitStyle) {
        for (int16_t degitSize = 0; degitSize <= 3; ++degitSize) {
            // Covers a full row, blanks on the left, the sign and an empty row, using only
            // characters expected() knows.
            for (const char* text : {"8888", "120", "-1", " 05", ""}) {
                Q_Degit d;
                style(d, degitStyle, degitSize);
                // The channels of each colour differ from one another, so a swap of red and blue
                // in the widget would show up.
                d.setBackColor(0x00102030);
                d.setBaseForeColor(0x00405060);
                d.setDegitForeColor(0x0070F0A0);
                d.setValue(QString::fromLatin1(text));
                // Painting every segment, unlit then lit, cell by cell, is the oracle.
                const QImage want =
                    direct(d, digit::displayText(d.Value(), d.ZeroMode(), d.FillZero(), d.Shift(),
                                                 d.Keta()));
                // QImage treats pictures of different formats as unequal, so both sides have to be
                // RGB32.
                const QImage got = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(got.size(), want.size());
                EXPECT_TRUE(got == want)
                    << "style " << degitStyle << ", size " << degitSize << ", \"" << text << "\"";
            }
        }
    }
}

// The window gets the cell images one by one, not the kept surface; at a
// fractional scale the seams between them must not show.
TEST(DigitPaint, PaintsWhatItsSurfaceHoldsAtAnyScale)
{
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const char* text : {"8888", "120", ""}) {
            Q_Degit d;
            style(d, 1, 2);
            d.setBackColor(0x00102030);
            d.setValue(QString::fromLatin1(text));
            // The size in device pixels, rounded to whole ones: 76 x 29 at 1.25 is 95 x 36.25 and
            // becomes 95 x 36.
            const QSize device = (QSizeF(d.size()) * ratio).toSize();
            QImage painted(device, QImage::Format_RGB32);
            // Makes painting use the widget's logical coordinates, so both pictures are drawn at
            // the same scale.
            painted.setDevicePixelRatio(ratio);
            // Copied before anything is painted, so size, format, ratio and starting pixels are
            // equal on both sides and only the painting can make a difference.
            QImage fromSurface = painted;
            d.render(&painted);
            QPainter p(&fromSurface);
            p.drawImage(0, 0, d.surface());
            // The painter must be finished with the image before its pixels are compared.
            p.end();
            EXPECT_TRUE(painted == fromSurface) << "scale " << ratio << ", \"" << text << "\"";
        }
    }
}

// Cells drawn the way the first release drew them, pixel for pixel: hashes of
// the rendered rows taken from it, one row per style and size, for the values
// 120, -1, " ", 5 filled to 3, 12258, then the lamp test's 8888.
TEST(DigitPaint, CellsMatchTheFirstReleasesPixels)
{
    struct Row
    {
        int16_t style, size;
        // The first five follow the order of values below; the sixth belongs to ResetDegit(true).
        uint32_t hashes[6];
    };
    const Row rows[] = {
        {0, 0, {0x511caa55, 0x403e14bd, 0xf4c695ce, 0x31e1492e, 0x6fe6d19b, 0x15618670}},
        {0, 1, {0x96d77fbc, 0x7c8831e8, 0x7e01a096, 0xd8740dae, 0x152da2ae, 0xa5daa488}},
        {0, 2, {0x79f740b6, 0xaee267a3, 0x5ce81837, 0x6b4e04d8, 0x2f2647ce, 0x64934f15}},
        {0, 3, {0x68e58cc7, 0x99b160fe, 0x4b8b86a5, 0x676db148, 0xb4043dae, 0x91d40738}},
        {1, 0, {0x7c9c6726, 0xea93a1ca, 0xae0d666f, 0xc1f7deaa, 0x5a1cdcc2, 0x672d8796}},
        {1, 1, {0xb82b5ebb, 0x8afb5d7c, 0x71002771, 0x95d76037, 0x528c928e, 0x09bf06de}},
        {1, 2, {0xd8f257de, 0xa5f8233d, 0x3bfc511b, 0x05b42783, 0x76ad79ac, 0xb8f234eb}},
        {1, 3, {0x55194f70, 0xad9c622c, 0xc794eea8, 0x7680b8b3, 0xe1380a23, 0x4dd3474d}},
        {2, 0, {0x07d2ddac, 0x215afda8, 0xa940a790, 0x233eed6f, 0xd7b83d1f, 0x7bcdc16a}},
        {2, 1, {0x94753609, 0x240375bf, 0xaae6dec0, 0x295738a3, 0xea2e71b2, 0x091840b5}},
        {2, 2, {0x220a5bca, 0x9e6fcbcf, 0xcf7c17ed, 0x031ccc80, 0x417b4426, 0x931b3088}},
        {2, 3, {0x383e8a2c, 0x1385736d, 0xb7c5ebe2, 0x7a0b953e, 0x30b0ff3a, 0x892953ea}},
    };
    const auto hashOf = [](Q_Degit& d) {
        // The fixed format gives four bytes per pixel without padding at the row ends, so the hash
        // covers picture data only.
        const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QByteArray h = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()),
            QCryptographicHash::Sha1);
        // Packs the first four bytes of the digest, highest first. Without the cast to uchar a
        // byte of 0x80 or more could be sign-extended and set all the higher bits.
        return uint32_t(uchar(h[0])) << 24 | uint32_t(uchar(h[1])) << 16 |
               uint32_t(uchar(h[2])) << 8 | uint32_t(uchar(h[3]));
    };
    struct Shown
    {
        QVariant value;
        int16_t fill;
    };
    // The order is tied to the columns of hashes. Moving or inserting an entry would compare a
    // picture with another value's hash.
    const Shown values[] = {{120, 0}, {-1, 0}, {QStringLiteral(" "), 0}, {5, 3}, {12258, 0}};
    for (const Row& r : rows) {
        for (int i = 0; i < 5; ++i) {
            Q_Degit d;
            d.setDegitSize(r.size);
            d.setDegitStyle(r.style);
            d.setFillZero(values[i].fill);
            d.setBackColor(0x102030);
            d.setBaseForeColor(0x405060);
            d.setDegitForeColor(0x70F0A0);
            // Comes after the fill, which only shows with the next redraw; otherwise 5 would be
            // hashed without its zeros.
            d.setValue(values[i].value);
            EXPECT_EQ(hashOf(d), r.hashes[i])
                << "style " << r.style << ", size " << r.size << ", value " << i;
        }
        // No colours are written to this widget, so the sixth hash stands for 8888 in the default
        // colours, unlike the first five.
        Q_Degit d;
        d.setDegitSize(r.size);
        d.setDegitStyle(r.style);
        d.ResetDegit(true);
        EXPECT_EQ(hashOf(d), r.hashes[5]) << "style " << r.style << ", size " << r.size << ", 8888";
    }
}

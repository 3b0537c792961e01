// ChimeiCtl_B on the offscreen platform: its defaults, the dots it paints,
// and the scroll driven through a clock the test moves.
#include "widgets/ChimeiCtl_B.h"
#include "ManualScrollTime.h"
#include "PaintCounter.h"

#include "text/Sjis.h"
#include "widgets/GlyphRenderer.h"
#include <QApplication>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBack = 0x00203040; // 0x00BBGGRR
constexpr uint32_t kFore = 0x0080C0FF;

// Turns a 0x00BBGGRR value into Qt's colour, red coming from the lowest byte: kBack, 0x00203040,
// becomes red 0x40, green 0x30, blue 0x20.
QRgb rgb(uint32_t bgr)
{
    return qRgb(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF);
}

// True when no pixel of the strip differs from the given colour, so a single leftover dot is
// enough to fail it.
bool stripIsPlain(const StopNameStrip& s, uint32_t bgr)
{
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != argbFromColorref(bgr))
                return false;
    return true;
}

class ChimeiCtlTest : public ::testing::Test
{
protected:
    ChimeiCtlTest()
    {
        stopNameCtl.setBackColor(kBack);
        stopNameCtl.setForeColor(kFore);
    }
    // Runs the scroll over ms of the test's clock in display frames.
    void runMs(double ms)
    {
        // The last step is cut to what remains, so the clock moves by exactly ms: 999 is 62 steps
        // of 16 and one of 7. The scroll is advanced by direct calls, so no event loop is needed.
        for (double t = 0; t < ms; t += 16) {
            time.advanceMs(std::min(16.0, ms - t));
            stopNameCtl.advanceScroll();
        }
    }

    // Declared before the control because the control is constructed with it; members are built in
    // this order and destroyed in reverse.
    ManualScrollTime time;
    ChimeiCtl_B stopNameCtl{time};
};

TEST(ChimeiCtlDefaults, PropertiesAndPicturesOfANewInstance)
{
    ManualScrollTime time;
    ChimeiCtl_B c(time);
    EXPECT_EQ(c.BackColor(), 8421504u);
    // 0x00BEFF in BGR order. The dots of a new instance are not drawn in this colour but in
    // 8438015, as the search below shows.
    EXPECT_EQ(c.ForeColor(), 48895u);
    EXPECT_EQ(c.Speed(), 5);
    EXPECT_EQ(c.ScrollStartWait(), 1500);
    EXPECT_EQ(c.Mode(), 2);
    EXPECT_EQ(c.Appearance(), 1);
    EXPECT_EQ(c.FontMode(), 0);
    EXPECT_FALSE(c.FontBold());
    EXPECT_EQ(c.size(), QSize(35, 192));
    // Until the colours are written the pictures keep their own.
    EXPECT_EQ(c.windowImage().pixel(10, 100), qRgb(64, 64, 64));
    // A single character stands in the middle of the window, in the third of five places, which
    // starts at row 4 + 2 * 38 = 80.
    c.SetChimei(QStringLiteral(u"駅"));
    bool foundDot = false;
    for (int y = 80; y < 112 && !foundDot; ++y)
        for (int x = 2; x < 33 && !foundDot; ++x)
            foundDot = c.strip().pixel(x, y) == argbFromColorref(8438015);
    EXPECT_TRUE(foundDot);
    EXPECT_NE(c.findChild<QWidget*>(QStringLiteral("Picture2")), nullptr);
}

TEST_F(ChimeiCtlTest, PaintsExactlyTheRenderersDotsInForeColorOnBackColor)
{
    const QString name = QStringLiteral(u"系統選別中");
    // Five characters are as many as this test stands in the window at once, so the name does not
    // scroll and the strip's top stays at 0.
    stopNameCtl.SetChimei(name);
    EXPECT_FALSE(stopNameCtl.isScrolling());
    EXPECT_EQ(stopNameCtl.stripTop(), 0);

    // Builds the expected picture independently of the control's drawing: the same glyph dots,
    // placed by hand on the background.
    GlyphRenderer reference;
    QImage expected(35, 192, QImage::Format_RGB32);
    expected.fill(rgb(kBack));
    const QByteArray bytes = sjis::fromUnicode(name);
    // Each of these characters takes two bytes in Shift-JIS, so character k is the pair starting
    // at byte 2 * k.
    for (int k = 0; k < 5; ++k) {
        const Glyph16 dots = reference.render(bytes.mid(2 * k, 2), 0, false);
        ASSERT_FALSE(dots.empty());
        // Each dot is one pixel with a gap after it, so 16 dots span 31 pixels. Columns run from 2
        // to 32, and the last character's rows from 156 to 186, inside the 35 x 192 window.
        for (int b = 0; b < 16; ++b)
            for (int a = 0; a < 16; ++a)
                if (dots.at(a, b))
                    expected.setPixel(2 + 2 * a, 4 + 38 * k + 2 * b, rgb(kFore));
    }
    stopNameCtl.setAppearance(0); // no edge over the picture; this also lays the strip plain
    stopNameCtl.SetChimei(name);
    const QImage shown = stopNameCtl.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 35; ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << ", " << y;
}

TEST_F(ChimeiCtlTest, DrawDot16SetsEveryOtherPixelAndLeavesTheRest)
{
    // The empty name gives a plain strip, so any dot found later comes from DrawDot16 alone.
    stopNameCtl.SetChimei(QString());
    ASSERT_TRUE(stripIsPlain(stopNameCtl.strip(), kBack));
    stopNameCtl.DrawDot16(2, 0, QByteArray());
    EXPECT_TRUE(stripIsPlain(stopNameCtl.strip(), kBack));

    const QByteArray arrow = sjis::fromUnicode(QStringLiteral(u"→"));
    stopNameCtl.DrawDot16(3, 7, arrow);
    const Glyph16 dots = GlyphRenderer().render(arrow, 0, false);
    int lit = 0;
    for (int y = 0; y < stopNameCtl.strip().height(); ++y)
        for (int x = 0; x < stopNameCtl.strip().width(); ++x) {
            // The lower bounds keep pixels left of or above the origin from giving negative dot
            // indices, since -2 % 2 is also 0.
            const bool onGrid = x >= 3 && (x - 3) % 2 == 0 && y >= 7 && (y - 7) % 2 == 0;
            const bool dot = onGrid && dots.at((x - 3) / 2, (y - 7) / 2);
            lit += dot;
            EXPECT_EQ(stopNameCtl.strip().pixel(x, y), argbFromColorref(dot ? kFore : kBack))
                << x << "," << y;
        }
    // Equal counts show that the whole glyph landed on the strip, with no dot cut off at an edge.
    EXPECT_EQ(lit, dots.count());
}

TEST_F(ChimeiCtlTest, LongNameEntersFromBelowRisesOutAndReturnsAfterThePause)
{
    // A pass takes 0.25 ms of the test's clock, so at this speed elapsed time converts directly
    // into pixels.
    stopNameCtl.setSpeed(200); // one pixel per pass
    stopNameCtl.setScrollStartWait(1000);
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所")); // nine characters, 288 high
    EXPECT_TRUE(stopNameCtl.isScrolling());
    EXPECT_EQ(stopNameCtl.strip().height(), 288);
    // The strip starts just below the 192-pixel window, so nothing of the name is visible during
    // the pause.
    EXPECT_EQ(stopNameCtl.stripTop(), 192);
    // One millisecond short of the pause: the strip must not have moved yet.
    runMs(999);
    EXPECT_EQ(stopNameCtl.stripTop(), 192);
    EXPECT_EQ(stopNameCtl.windowImage().pixel(17, 100), rgb(kBack)) << "the window shows background";
    // The first millisecond ends the pause and the other 25 make 100 passes, so the top goes from
    // 192 to 92.
    runMs(1 + 100 * 0.25); // 100 passes
    EXPECT_EQ(stopNameCtl.stripTop(), 92);
    // The restart comes when the bottom is 192 above the top: 192 + 288 + 192 pixels.
    runMs((672 - 100 - 1) * 0.25);
    EXPECT_EQ(stopNameCtl.stripTop(), 192 - 671);
    // Pass 672 would put the top at -480 and the bottom at -192; the strip goes back to 192
    // instead.
    runMs(0.25);
    EXPECT_EQ(stopNameCtl.stripTop(), 192);
    // The pause applies again after each restart, not just before the first rise.
    runMs(999);
    EXPECT_EQ(stopNameCtl.stripTop(), 192);
    runMs(1 + 0.25 * 5);
    EXPECT_EQ(stopNameCtl.stripTop(), 187);
}

TEST_F(ChimeiCtlTest, AShortNameDuringAScrollStandsStill)
{
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所"));
    runMs(3000);
    // Makes sure the scroll is really under way; otherwise the checks below would not show that it
    // was stopped.
    ASSERT_LT(stopNameCtl.stripTop(), 192);
    stopNameCtl.SetChimei(QStringLiteral(u"本町"));
    EXPECT_FALSE(stopNameCtl.isScrolling());
    EXPECT_EQ(stopNameCtl.stripTop(), 0);
    // The strip shrinks from the long name's 288 pixels back to the window's height.
    EXPECT_EQ(stopNameCtl.strip().height(), 192);
    // Time passing must not move the standing name, so nothing of the old scroll may linger.
    runMs(5000);
    EXPECT_EQ(stopNameCtl.stripTop(), 0);
}

TEST_F(ChimeiCtlTest, TheEmptyNameBlanksTheStripAndTheScrollGoesOn)
{
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所"));
    // Runs past the default pause of 1500 ms, so the strip is already moving when the name is
    // emptied.
    runMs(2000);
    const double before = stopNameCtl.stripTop();
    stopNameCtl.SetChimei(QString());
    EXPECT_TRUE(stripIsPlain(stopNameCtl.strip(), kBack));
    EXPECT_EQ(stopNameCtl.stripTop(), 0);
    // Unlike a short name, the empty one does not end a scroll: the top reads 0 at first, then the
    // blank strip moves on with the clock.
    EXPECT_TRUE(stopNameCtl.isScrolling());
    runMs(100);
    EXPECT_LT(stopNameCtl.stripTop(), before);
    EXPECT_TRUE(stopNameCtl.isScrolling());
    // A later long name replaces the blank scroll with its own.
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所"));
    EXPECT_EQ(stopNameCtl.stripTop(), 192);
    EXPECT_FALSE(stripIsPlain(stopNameCtl.strip(), kBack));
}

TEST_F(ChimeiCtlTest, BackColorErasesTheNameAndSpeedZeroBecomesOne)
{
    stopNameCtl.SetChimei(QStringLiteral(u"駅"));
    ASSERT_FALSE(stripIsPlain(stopNameCtl.strip(), kBack));
    // Writing the background lays the strip plain at once, so the name has to be set again to be
    // seen.
    stopNameCtl.setBackColor(0x00112233);
    EXPECT_TRUE(stripIsPlain(stopNameCtl.strip(), 0x00112233));
    EXPECT_EQ(stopNameCtl.windowImage().pixel(10, 100), rgb(0x00112233));

    stopNameCtl.setSpeed(0);
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所"));
    // Read after SetChimei, so this fixes the value in use once a name is set, not which of the
    // two calls raises it.
    EXPECT_EQ(stopNameCtl.Speed(), 1);
}

TEST_F(ChimeiCtlTest, TheFrameTimerDrivesTheScrollFromTheEventLoop)
{
    // Without a pause the strip can move on the first frame.
    stopNameCtl.setScrollStartWait(0);
    stopNameCtl.SetChimei(QStringLiteral(u"中央駅前バス停留所"));
    // Real time, unlike the test's clock: it ends the wait after two seconds if the timer never
    // moves the strip.
    QElapsedTimer guard;
    guard.start();
    // The test's clock moves a frame at a time; only the control's timer advances the scroll.
    while (stopNameCtl.stripTop() == 192 && guard.elapsed() < 2000) {
        time.advanceMs(16);
        // Runs the event loop so that the control's timer can fire; advancing the clock alone
        // moves nothing.
        QTest::qWait(5);
    }
    EXPECT_LT(stopNameCtl.stripTop(), 192);
}

} // namespace

TEST_F(ChimeiCtlTest, AccessibleNameIsTheStopNameOnTheStrip)
{
    stopNameCtl.SetChimei(QStringLiteral("市役所前"));
    EXPECT_EQ(stopNameCtl.accessibleName(), QStringLiteral("市役所前"));
    // The empty name must clear the accessible name too, or a screen reader would go on reading
    // the previous stop.
    stopNameCtl.SetChimei(QString());
    EXPECT_EQ(stopNameCtl.accessibleName(), QString());
}

TEST_F(ChimeiCtlTest, TheSameStandingNameAgainPaintsNothing)
{
    // A hidden widget gets no paint events, so without this the counts would stay 0 whatever the
    // control did.
    stopNameCtl.show();
    stopNameCtl.SetChimei(QStringLiteral("駅前"));
    // Lets the first painting finish before the counter is installed, so it is not counted.
    QApplication::processEvents();
    PaintCounter counter;
    QWidget* window = stopNameCtl.findChild<QWidget*>(QStringLiteral("Picture2"));
    ASSERT_NE(window, nullptr);
    window->installEventFilter(&counter);

    stopNameCtl.SetChimei(QStringLiteral("駅前"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    // Another colour for the dots makes the same name look different.
    stopNameCtl.setForeColor(0x0000FF);
    stopNameCtl.SetChimei(QStringLiteral("駅前"));
    QApplication::processEvents();
    // The colour change and the repeated name together cost one paint, because both are handled in
    // the same round of events.
    EXPECT_EQ(counter.paints, 1);
    stopNameCtl.SetChimei(QStringLiteral("本町"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

// Once a long name has risen out of the window, the strip travels on above it
// and restarts below it: the window stays plain background all that while, so
// nothing is painted; the name's return paints again.
TEST_F(ChimeiCtlTest, TheBlankTravelAboveTheWindowPaintsNothing)
{
    stopNameCtl.setScrollStartWait(0);
    stopNameCtl.setSpeed(40); // 800 pixels a second
    stopNameCtl.show();
    stopNameCtl.SetChimei(QStringLiteral(u"市立総合病院前バスターミナル"));
    const int stripHeight = stopNameCtl.strip().height();
    // The strip has left the window once its bottom, top plus height, is at or above 0. The limit
    // on rounds turns a stuck scroll into a failed assertion instead of an endless loop.
    for (int i = 0; i < 2000 && stopNameCtl.stripTop() + stripHeight > 0; ++i)
        runMs(16);
    ASSERT_LE(stopNameCtl.stripTop() + stripHeight, 0) << "the name did not leave the window";
    // Delivers the paint that cleared the last dots, so that the counter starts from a blank
    // window.
    QApplication::processEvents();
    PaintCounter counter;
    stopNameCtl.findChild<QWidget*>(QStringLiteral("Picture2"))->installEventFilter(&counter);
    int shown = 0;
    QObject::connect(&stopNameCtl, &ChimeiCtl_B::frameShown, [&] { ++shown; });

    // The rest of the travel, a whole window height, and the restart below.
    bool restarted = false;
    // At 12.8 pixels a frame the remaining 192 pixels take about 15 frames, so 100 leave ample
    // room.
    for (int i = 0; i < 100 && !restarted; ++i) {
        const double before = stopNameCtl.stripTop();
        runMs(16);
        QApplication::processEvents();
        // The top only falls while the strip rises, so a larger value than before means that it
        // has restarted below the window.
        restarted = stopNameCtl.stripTop() > before;
    }
    ASSERT_TRUE(restarted);
    EXPECT_EQ(counter.paints, 0);
    // frameShown stays silent as well, so a listener hears nothing while the window does not
    // change.
    EXPECT_EQ(shown, 0);
    // Inside its edge, the window shows plain background.
    const QImage window = stopNameCtl.windowImage();
    int dots = 0;
    for (int y = 1; y < 191; ++y)
        for (int x = 1; x < 34; ++x)
            dots += window.pixel(x, y) != rgb(kBack);
    EXPECT_EQ(dots, 0);

    // Rising into view again paints.
    for (int i = 0; i < 10; ++i) {
        runMs(16);
        QApplication::processEvents();
    }
    // Ten frames lift the strip about 128 pixels from below the window, with no pause first, so
    // the start of the name is in view by now.
    EXPECT_GT(counter.paints, 0);
}

// The backlight buttons on the real executable: a click on ON1 or ON2 turns
// the ticket numbers on the screen into that state's colour.
#include "X11Harness.h"

#include "core/Colour.h"

#include "PanelScreen.h"

#include <gtest/gtest.h>

namespace {

const QString kCtlTitle = QStringLiteral("集中操作盤");
const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");
using panelscreen::kCtlOrigin;
// Column lefts and row tops of the ticket numbers, used directly as screen positions, so the main
// panel must stand at the screen's top-left corner.
constexpr int kLabelLefts[6] = {135, 217, 299, 381, 463, 545};
constexpr int kLabelTops[4] = {18, 69, 120, 172};

// Option4(index) in Frame2, which stands at (231, 4) of the operation panel.
QPoint backlightButton(int index)
{
    // Button 1 gives (287, 34) in the panel, and with the origin (927, 851) the screen point
    // (1214, 885).
    return kCtlOrigin + QPoint(231 + 6 + 34 * index + 16, 4 + 18 + 12);
}

class PanelE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.ok());
        x = std::make_unique<X11Client>(xvfb.display());
        program = std::make_unique<ProgramUnderTest>(xvfb.display());
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(x->waitForWindow(kPanelTitle));
        ASSERT_TRUE(x->waitForWindow(kCtlTitle));
        // The condition is never true, so this is a plain pause of 500 ms for the windows to
        // settle.
        waitUntil([] { return false; }, std::chrono::milliseconds(500));
    }

    // Pixels in label k's area exactly in colour (0x00BBGGRR).
    int labelPixels(const QImage& screen, int k, uint32_t colour)
    {
        // Labels count from 1, row by row: label 12 is column 5 of row 1, at (545, 69).
        const QRect area(kLabelLefts[(k - 1) % 6], kLabelTops[(k - 1) / 6], 54, 21);
        const QRgb want = argbFromColorref(colour);
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence <=.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int xx = area.left(); xx <= area.right(); ++xx)
                n += screen.pixel(xx, y) == want;
        return n;
    }

    // Declared first so that it is destroyed last, after the program and the client that use its
    // display.
    XvfbServer xvfb;
    std::unique_ptr<X11Client> x;
    std::unique_ptr<ProgramUnderTest> program;
};

TEST_F(PanelE2e, BacklightButtonsRecolourTheTicketNumbersOnScreen)
{
    const uint32_t white = 0xFFFFFF, paleGreen = 0xC0FFC0, paleOrange = 0x80C0FF;
    struct Step
    {
        const char* name;
        int button; // -1: no click
        uint32_t shown;
        uint32_t gone;
    };
    // From ON1 on, gone is the colour the step before showed, so a label that was not repainted
    // fails.
    const Step steps[] = {
        {"start in OFF", -1, white, paleGreen},
        {"ON1", 1, paleGreen, white},
        {"ON2", 2, paleOrange, paleGreen},
        {"OFF again", 0, white, paleOrange},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.button >= 0) {
            x->click(backlightButton(s.button));
            waitUntil([] { return false; }, std::chrono::milliseconds(300));
        }
        const QImage screen = x->grabScreen();
        for (int k : {1, 12, 24}) {
            EXPECT_GT(labelPixels(screen, k, s.shown), 0) << "label " << k;
            EXPECT_EQ(labelPixels(screen, k, s.gone), 0) << "label " << k;
        }
    }
    EXPECT_TRUE(program->running());
}

} // namespace

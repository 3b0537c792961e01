// Where a stored window position may stay: kept to the pixel while the
// window's title bar and a grip of it are on a screen, otherwise just inside
// the nearest screen.
#include "views/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using placement::reachablePosition;

// The operation panel's client area, and a frame of one pixel with a 20-pixel title.
const QSize kPanel(353, 173);
// Left, top, right and bottom widths of the frame around the client area. With kPanel the whole
// window is 355 x 194, which is where most of the expected numbers come from.
const QMargins kFramed(1, 20, 1, 1);
const QMargins kBorderless(0, 0, 0, 0);
const QRect kScreen(0, 0, 1280, 1024);

// One stored position and where it should end up. The position and size describe the client area,
// and the margins are added outside it, so a framed window at the screen's top left is expected at
// (1, 20), not (0, 0).
struct Case
{
    const char* what;
    QPoint stored;
    QSize size;
    QMargins margins;
    // May be empty: with no screen to measure against, the stored position comes back unchanged.
    QList<QRect> screens;
    QPoint expected;
};

TEST(WindowPlacement, ReachablePositionsStayAndOthersComeJustInsideTheNearestScreen)
{
    // Screens left of the primary one have negative coordinates, so a negative x alone does not
    // mean that a window is lost.
    const QRect left(-1920, 0, 1920, 1080);
    const QRect right(1280, 0, 1280, 1024);
    const QRect halfScale(0, 0, 800, 500); // 1600 x 1000 at QT_SCALE_FACTOR=2
    // A window that is moved goes flush with the edge it crossed: x = 1280 - 355 + 1 = 926 and y =
    // 1024 - 194 + 20 = 850 on kScreen. The borderless pair fixes the grip at 32 pixels: at x =
    // -598, 630 - 598 = 32 columns remain and it stays, while at -599 only 31 remain and it moves.
    const Case cases[] = {
        {"on screen", {500, 300}, kPanel, kFramed, {kScreen}, {500, 300}},
        {"frame against the bottom-right corner", {926, 850}, kPanel, kFramed, {kScreen}, {926, 850}},
        {"title bar against the top edge", {40, 20}, kPanel, kFramed, {kScreen}, {40, 20}},
        {"title bar a pixel above the top edge", {40, 19}, kPanel, kFramed, {kScreen}, {40, 20}},
        {"title bar wholly above the screen", {40, -300}, kPanel, kFramed, {kScreen}, {40, 20}},
        {"mostly off the right, a grip of the title left", {1247, 400}, kPanel, kFramed, {kScreen},
         {1247, 400}},
        {"off the right but for less than a grip", {1250, 400}, kPanel, kFramed, {kScreen},
         {926, 400}},
        {"saved at 1x, opened at 2x", {1247, 827}, kPanel, kFramed, {halfScale}, {446, 326}},
        {"below the bottom: the title bar is not on the screen", {300, 1020}, kPanel, kFramed,
         {kScreen}, {300, 850}},
        {"on a second screen that is there", {1500, 200}, kPanel, kFramed, {kScreen, right},
         {1500, 200}},
        {"across two screens", {1100, 200}, kPanel, kFramed, {kScreen, right}, {1100, 200}},
        {"on a second screen unplugged since", {1500, 200}, kPanel, kFramed, {kScreen},
         {926, 200}},
        {"on a screen left of the primary one", {-1500, 100}, kPanel, kFramed, {left, kScreen},
         {-1500, 100}},
        {"larger than the screen: its top-left corner inside", {-50, -50}, QSize(1400, 1100),
         kFramed, {kScreen}, {1, 20}},
        {"borderless at the top-left corner", {0, 0}, QSize(630, 240), kBorderless, {kScreen},
         {0, 0}},
        {"borderless, a grip of it on the screen", {-598, 0}, QSize(630, 240), kBorderless,
         {kScreen}, {-598, 0}},
        {"borderless, less than a grip on the screen", {-599, 0}, QSize(630, 240), kBorderless,
         {kScreen}, {0, 0}},
        {"borderless, its top strip below the screen", {100, 1000}, QSize(630, 240), kBorderless,
         {kScreen}, {100, 784}},
        {"no screen at all", {5000, 5000}, kPanel, kFramed, {}, {5000, 5000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachablePosition(QRect(c.stored, c.size), c.margins, c.screens), c.expected)
            << c.what;
}

TEST(WindowPlacement, TheNearestOfTwoScreensTakesTheWindow)
{
    // Right of both screens: beside the lower one, then nearer the upper one's edge.
    const QRect upper(0, 0, 1000, 500);
    // The lower screen is 200 pixels wider, so the two right edges differ and the expected x tells
    // which screen was chosen.
    const QRect lower(0, 500, 1200, 700);
    // Level with the lower screen and 300 pixels to its right, but both right of and below the
    // upper one. Only x changes, since y = 900 already fits.
    EXPECT_EQ(reachablePosition(QRect(QPoint(1500, 900), kPanel), kFramed, {upper, lower}),
              QPoint(1200 - 355 + 1, 900));
    // The frame starts at x = 1099, about 100 pixels past the upper screen, while its bottom is
    // over 200 pixels above the lower one, so the upper screen wins although the lower one reaches
    // further right.
    EXPECT_EQ(reachablePosition(QRect(QPoint(1100, 100), kPanel), kFramed, {upper, lower}),
              QPoint(1000 - 355 + 1, 100));
}

} // namespace

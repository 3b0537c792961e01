// The ticket preview toggle on the real executable: ">>" opens the operation
// panel to 600 pixels with the white preview in view, "<<" closes it to 359,
// and the panel keeps the screen corner it starts in.
#include "X11Harness.h"

#include <gtest/gtest.h>

namespace {

const QString kCtlTitle = QStringLiteral("集中操作盤");
// Check4 stands in the strip at the panel's right edge; its middle.
const QPoint kCheck4(349, 86);

TEST(PreviewE2e, ToggleOpensThePanelTo600AndClosesItTo359)
{
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.ok()) << "Xvfb did not start";
    X11Client x(xvfb.display());
    ASSERT_TRUE(x.ok());
    ProgramUnderTest program(xvfb.display());
    ASSERT_TRUE(program.started());
    const auto ctl = x.waitForWindow(kCtlTitle);
    ASSERT_TRUE(ctl);
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const QRect start = x.geometry(*ctl);
    ASSERT_EQ(start.width(), 353);

    const auto widthBecomes = [&](int width) {
        return waitUntil([&] { return x.geometry(*ctl).width() == width; },
                         std::chrono::seconds(5));
    };

    x.click(start.topLeft() + kCheck4);
    ASSERT_TRUE(widthBecomes(600)) << "width " << x.geometry(*ctl).width();
    const QRect open = x.geometry(*ctl);
    EXPECT_EQ(open.right(), start.right()) << "the panel stays in its corner";
    EXPECT_EQ(open.top(), start.top());
    // The empty preview in view: white, left of the panel's new right edge.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    const QImage screen = x.grabScreen();
    EXPECT_EQ(screen.pixel(open.topLeft() + QPoint(361 + 110, 26 + 46)), qRgb(255, 255, 255));

    x.click(open.topLeft() + kCheck4);
    ASSERT_TRUE(widthBecomes(359)) << "width " << x.geometry(*ctl).width();
    EXPECT_EQ(x.geometry(*ctl).right(), start.right());
}

} // namespace

// The options dialog on the real executable: "設定..." opens it modally with
// the display and the operation panel locked, OK closes it, and the current
// stop's name comes back on the stop-name strip.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kCtlTitle = QStringLiteral("集中操作盤");
const QString kOptionsTitle = QStringLiteral("オプション");
const QString kDigitSettingsTitle = QStringLiteral("表示設定");
const QRect kStrip(34, 23, 35, 192);
const QRect kFirstCell(124, 40, 76, 29);

// On the operation panel, from its client area's top-left corner.
QPoint keyCentre(int key)
{
    static const QPoint digits[10] = {{22, 121}, {22, 93}, {54, 93}, {86, 93}, {22, 65},
                                      {54, 65},  {86, 65}, {22, 38}, {54, 38}, {86, 38}};
    const QPoint topLeft = key < 10 ? digits[key] : (key == 10 ? QPoint(54, 121) : QPoint(86, 121));
    return topLeft + QPoint(15, 13);
}

const QPoint kDataForward(182 + 23, 33 + 25);
const QPoint kSettings(230 + 28, 149 + 10);
const QPoint kReset(22 + 46, 150 + 10);

bool uniform(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// On a bare X server and under openbox.
class OptionsE2e : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        // Names short enough to stand still on the strip.
        std::vector<StopRecord> route;
        const char* names[] = {"駅前", "本町", "港"};
        for (int r = 1; r <= 3; ++r) {
            StopRecord s = stop(QString::fromUtf8(names[r - 1]), static_cast<int16_t>(r));
            for (int k = 1; k <= 24; ++k)
                s.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(100 * r + 10 * k);
            route.push_back(s);
        }
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(route)));
        ASSERT_TRUE(session.ok());
        x = &session.x();
        program = std::make_unique<ProgramUnderTest>(session.display(), data.path());
        ASSERT_TRUE(program->started());
        const auto ctl = x->waitForWindow(kCtlTitle);
        ASSERT_TRUE(ctl);
        ctlWindow = *ctl;
        pause(800ms); // placed again once framed
        ctlOrigin = x->geometry(ctlWindow).topLeft();
    }

    void press(QPoint p)
    {
        x->click(p);
        pause(150ms);
    }
    void pressOnCtl(QPoint p) { press(ctlOrigin + p); }
    QImage strip() { return x->grab(kStrip); }

    // The strip once it has stood still for a moment.
    QImage settledStrip()
    {
        QImage last = strip();
        waitUntil(
            [&] {
                pause(300ms);
                const QImage now = strip();
                const bool same = now == last;
                last = now;
                return same;
            },
            std::chrono::seconds(10));
        return last;
    }

    QTemporaryDir data;
    DesktopSession session{GetParam()};
    X11Client* x = nullptr;
    std::unique_ptr<ProgramUnderTest> program;
    XWindowId ctlWindow = 0;
    QPoint ctlOrigin;
};

TEST_P(OptionsE2e, SettingsOpensTheDialogModallyAndOkBringsTheStopBack)
{
    pressOnCtl(keyCentre(10)); // 系統
    pressOnCtl(keyCentre(7));
    pressOnCtl(keyCentre(11)); // 区間
    pressOnCtl(keyCentre(1));
    pressOnCtl(kReset);
    // The first stop's fares show once the lamp test, which lights every
    // segment, is over: the first cell then has lit and unlit segments.
    const QRgb lit = argbFromColorref(0x72D2F8);
    const QRgb unlit = argbFromColorref(0x969696);
    const bool fares = waitUntil(
        [&] {
            pause(200ms);
            const QImage cell = x->grab(kFirstCell);
            bool litSeen = false, unlitSeen = false;
            for (int y = 0; y < cell.height(); ++y) {
                for (int xx = 0; xx < cell.width(); ++xx) {
                    litSeen = litSeen || cell.pixel(xx, y) == lit;
                    unlitSeen = unlitSeen || cell.pixel(xx, y) == unlit;
                }
            }
            return litSeen && unlitSeen;
        },
        std::chrono::seconds(15));
    ASSERT_TRUE(fares) << "the route did not show";
    const QImage firstStop = settledStrip();
    ASSERT_FALSE(uniform(firstStop)) << "no stop name on the strip";

    pressOnCtl(kSettings);
    const auto dialog = x->waitForWindow(kOptionsTitle);
    ASSERT_TRUE(dialog) << "the options dialog did not open";
    const QRect placed = x->geometry(*dialog);
    EXPECT_EQ(placed.size(), QSize(638, 374));

    // Neither other window takes input while it is open.
    pressOnCtl(kDataForward);
    x->doubleClick(kFirstCell.center());
    pause(700ms);
    EXPECT_FALSE(x->windowExists(kDigitSettingsTitle)) << "the display took a double click";
    EXPECT_EQ(strip(), firstStop) << "the operation panel stepped the route";
    EXPECT_TRUE(x->windowExists(kOptionsTitle));

    press(placed.topLeft() + QPoint(533 + 46, 343 + 12)); // OK
    ASSERT_TRUE(
        waitUntil([&] { return !x->windowExists(kOptionsTitle); }, std::chrono::seconds(10)))
        << "OK did not close the dialog";
    EXPECT_TRUE(waitUntil([&] { return strip() == firstStop; }, std::chrono::seconds(5)))
        << "the stop name did not come back";

    // Bold glyphs take effect when the strip draws the name again after OK.
    pressOnCtl(kSettings);
    const auto again = x->waitForWindow(kOptionsTitle);
    ASSERT_TRUE(again);
    const QPoint origin = x->geometry(*again).topLeft();
    press(origin + QPoint(6 + 41, 172 + 28));         // 停名の設定
    press(origin + QPoint(97 + 135 + 8, 5 + 93 + 7)); // 太字
    EXPECT_EQ(strip(), firstStop) << "the strip changed before OK";
    press(origin + QPoint(533 + 46, 343 + 12));
    ASSERT_TRUE(
        waitUntil([&] { return !x->windowExists(kOptionsTitle); }, std::chrono::seconds(10)));
    const QImage bold = settledStrip();
    EXPECT_FALSE(uniform(bold)) << "the stop name did not come back";
    EXPECT_NE(bold, firstStop) << "the name was not drawn again in bold";

    // Both windows take input again.
    pressOnCtl(kDataForward);
    EXPECT_TRUE(
        waitUntil([&] { return strip() != bold && !uniform(strip()); }, std::chrono::seconds(5)))
        << "the route did not step after OK";
    EXPECT_FALSE(x->windowExists(kDigitSettingsTitle));
}

// Under a window manager that draws a minimise button anyway, minimising the
// modal dialog must not hide it while both panels stay locked; its close
// button, which the dialog does not ask for, is a way out as OK is. It is
// never in the taskbar.
TEST_P(OptionsE2e, TheDialogCannotBeMinimisedAwayAndItsCloseActsAsOk)
{
    pressOnCtl(kSettings);
    const auto dialog = x->waitForWindow(kOptionsTitle);
    ASSERT_TRUE(dialog) << "the options dialog did not open";
    EXPECT_TRUE(x->atomProperty(*dialog, "_NET_WM_STATE")
                    .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));

    x->requestMinimise(*dialog);
    pause(300ms);
    EXPECT_TRUE(waitUntil([&] { return x->isViewable(*dialog); }, std::chrono::seconds(3)))
        << "the dialog stayed minimised";

    x->requestClose(*dialog);
    ASSERT_TRUE(
        waitUntil([&] { return !x->windowExists(kOptionsTitle); }, std::chrono::seconds(5)))
        << "the close request left the dialog open";
    // Both panels take input again: the dialog opens a second time, still out of the taskbar.
    pressOnCtl(kSettings);
    const auto again = x->waitForWindow(kOptionsTitle);
    ASSERT_TRUE(again) << "the operation panel stayed locked";
    const QStringList state = x->atomProperty(*again, "_NET_WM_STATE");
    EXPECT_EQ(state.count(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")), 1);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OptionsE2e, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

} // namespace

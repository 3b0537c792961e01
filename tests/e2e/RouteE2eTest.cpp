// A whole route on the real executable: keypad entry, "リセット", the fares of
// the section's row, a step forward, night fare doubling and the announcement
// tape's linked steps, read back from the screen by comparing each fare cell's
// lit segments with a reference cell.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"
#include "PanelScreen.h"
#include "text/Sjis.h"
#include "widgets/Q_Degit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace panelscreen;

const QString kCtlTitle = QStringLiteral("集中操作盤");

class RouteE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        const std::vector<StopRecord> route = distinctFareRoute();
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("7.hy3")), writeFareFile(route)));
        expected = route;

        ASSERT_TRUE(xvfb.ok());
        x = std::make_unique<X11Client>(xvfb.display());
        program = std::make_unique<ProgramUnderTest>(xvfb.display(), data.path());
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(x->waitForWindow(kCtlTitle));
        waitUntil([] { return false; }, std::chrono::milliseconds(500));
    }

    void press(QPoint p)
    {
        x->click(p);
        waitUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    // True when every fare cell on screen lights exactly the segments of fares(k).
    bool panelShows(const std::function<int(int)>& fares, QString* why)
    {
        *why = cellsDiffer(x->grab(QRect(0, 0, 630, 240)), lit, fares);
        return why->isEmpty();
    }

    void expectPanel(const std::function<int(int)>& fares)
    {
        QString why;
        const bool ok =
            waitUntil([&] { return panelShows(fares, &why); }, std::chrono::seconds(12));
        EXPECT_TRUE(ok) << why.toStdString();
    }

    // 系統 7, 区間 1, then リセット, on the keypad.
    void keyRoute7()
    {
        press(kCtlOrigin + keyCentre(10)); // 系統
        press(kCtlOrigin + keyCentre(7));
        press(kCtlOrigin + keyCentre(11)); // 区間
        press(kCtlOrigin + keyCentre(1));
        press(kCtlOrigin + kReset);
    }

    // The fares of the route's row (1 first), cell by cell.
    std::function<int(int)> fare(int row) const
    {
        return [this, row](int k) {
            return static_cast<int>(expected[static_cast<size_t>(row - 1)].fare(k));
        };
    }

    QTemporaryDir data;
    std::vector<StopRecord> expected;
    const QRgb lit = argbFromColorref(0x72D2F8);
    XvfbServer xvfb;
    std::unique_ptr<X11Client> x;
    std::unique_ptr<ProgramUnderTest> program;
};

TEST_F(RouteE2e, KeypadRouteShowsFaresStepsAndDoublesAtNight)
{
    keyRoute7();
    expectPanel(fare(1));

    press(kCtlOrigin + kForward);
    expectPanel(fare(2));

    press(kCtlOrigin + kNightFare);
    press(kCtlOrigin + kForward);
    expectPanel([&](int k) { return 2 * fare(3)(k); });
}

TEST_F(RouteE2e, TapeStepsTheDisplayWithItsLinkedEntries)
{
    // The group is usable only when the real speech engine was created.
    ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("7TP.csv")),
                           sjis::fromUnicode(QStringLiteral("ご乗車ありがとうございます。,0,0\r\n"
                                                            "次は、停留所2です。,1,0\r\n"
                                                            "次は、停留所3です。,1,0\r\n"))));
    const QPoint tapeNext = kCtlOrigin + QPoint(139 + 44 + 18, 84 + 17 + 18);
    const QPoint tapeBack = kCtlOrigin + QPoint(139 + 5 + 18, 84 + 17 + 18);
    keyRoute7();
    expectPanel(fare(1));

    press(tapeNext); // the greeting: not linked
    press(tapeNext); // 停留所2: linked
    expectPanel(fare(2));
    // Back onto the unlinked greeting leaves the display; the next press
    // arrives at 停留所2 again, which is linked, and steps to the third stop.
    press(tapeBack);
    press(tapeNext);
    expectPanel(fare(3));
}

} // namespace

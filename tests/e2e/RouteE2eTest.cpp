// A whole route on the real executable: keypad entry, "リセット", the fares of
// the section's row, a step forward, night fare doubling and the announcement
// tape's linked steps, read back from the screen by comparing each fare cell's
// lit segments with a reference cell.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"
#include "text/Sjis.h"
#include "widgets/Q_Degit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kCtlTitle = QStringLiteral("集中操作盤");
const QPoint kCtlOrigin(1280 - 353, 1024 - 173);
constexpr int kLefts[6] = {124, 206, 288, 370, 452, 534};
constexpr int kTops[4] = {40, 91, 142, 194};

// Keypad keys 0..11 as placed on the keypad frame.
QPoint keyCentre(int key)
{
    static const QPoint digits[10] = {{22, 121}, {22, 93}, {54, 93}, {86, 93}, {22, 65},
                                      {54, 65},  {86, 65}, {22, 38}, {54, 38}, {86, 38}};
    const QPoint topLeft = key < 10 ? digits[key] : (key == 10 ? QPoint(54, 121) : QPoint(86, 121));
    return kCtlOrigin + topLeft + QPoint(15, 13);
}

QRect cellRect(int k)
{
    return {kLefts[(k - 1) % 6], kTops[(k - 1) / 6], 76, 29};
}

// The pixels that a fare cell showing value paints exactly in the lit colour.
QImage litMask(const QImage& cell, QRgb lit)
{
    QImage mask(cell.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixel(x, y) == lit)
                mask.setPixel(x, y, 1);
    return mask;
}

class RouteE2e : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        // Three stops whose fares differ in every cell.
        std::vector<StopRecord> route;
        for (int r = 1; r <= 3; ++r) {
            StopRecord s = stop(QStringLiteral("停留所%1").arg(r), static_cast<int16_t>(r));
            for (int k = 1; k <= 24; ++k)
                s.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(100 * r + 10 * k);
            route.push_back(s);
        }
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

    // The lit segments of a reference cell showing value, as the panel draws cells.
    QImage referenceMask(int value)
    {
        Q_Degit cell;
        cell.setDegitSize(2);
        cell.setDegitStyle(1);
        cell.setValue(value);
        return litMask(cell.grab().toImage().convertToFormat(QImage::Format_RGB32), lit);
    }

    // True when every fare cell on screen lights exactly the segments of fares(k).
    bool panelShows(const std::function<int(int)>& fares, QString* why)
    {
        const QImage screen = x->grab(QRect(0, 0, 630, 240));
        for (int k = 1; k <= 24; ++k) {
            if (litMask(screen.copy(cellRect(k)), lit) != referenceMask(fares(k))) {
                *why = QStringLiteral("cell %1 does not show %2").arg(k).arg(fares(k));
                return false;
            }
        }
        return true;
    }

    void expectPanel(const std::function<int(int)>& fares)
    {
        QString why;
        const bool ok =
            waitUntil([&] { return panelShows(fares, &why); }, std::chrono::seconds(12));
        EXPECT_TRUE(ok) << why.toStdString();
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
    press(keyCentre(10)); // 系統
    press(keyCentre(7));
    press(keyCentre(11)); // 区間
    press(keyCentre(1));
    press(kCtlOrigin + QPoint(22 + 46, 150 + 10)); // リセット

    const auto fare = [this](int row) {
        return [this, row](int k) {
            return static_cast<int>(expected[static_cast<size_t>(row - 1)].fare(k));
        };
    };
    expectPanel(fare(1));

    press(kCtlOrigin + QPoint(182 + 23, 33 + 25)); // データ送り
    expectPanel(fare(2));

    press(kCtlOrigin + QPoint(230 + 7 + 8, 52 + 75 + 9)); // 深夜料金
    press(kCtlOrigin + QPoint(182 + 23, 33 + 25));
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
    press(keyCentre(10));
    press(keyCentre(7));
    press(keyCentre(11));
    press(keyCentre(1));
    press(kCtlOrigin + QPoint(22 + 46, 150 + 10)); // リセット
    const auto fare = [this](int row) {
        return [this, row](int k) {
            return static_cast<int>(expected[static_cast<size_t>(row - 1)].fare(k));
        };
    };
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

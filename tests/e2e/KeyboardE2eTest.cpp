// The console driven from the keyboard alone, on the real executable, bare
// and under openbox: a route keyed on the numeric keypad, the lamp test,
// stepping, the night fare and display clear, each key through its button.
#include "X11Harness.h"

#include "core/Colour.h"

#include "FareFixture.h"
#include "PanelScreen.h"

#include <QTemporaryDir>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace panelscreen;

const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");
const QString kCtlTitle = QStringLiteral("集中操作盤");
const QRgb kLit = argbFromColorref(0x72D2F8);

class KeyboardE2e : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        route = distinctFareRoute();
        ASSERT_TRUE(writeBytes(data.filePath(QStringLiteral("27.hy3")), writeFareFile(route)));
        ASSERT_TRUE(session.ok());
        x = &session.x();
        program = std::make_unique<ProgramUnderTest>(session.display(), data.path());
        ASSERT_TRUE(program->started());
        const auto panel = x->waitForWindow(kPanelTitle);
        const auto ctl = x->waitForWindow(kCtlTitle);
        ASSERT_TRUE(panel && ctl);
        panelWindow = *panel;
        ctlWindow = *ctl;
        waitUntil([] { return false; }, std::chrono::milliseconds(800));
    }

    void key(unsigned long keysym)
    {
        x->pressKey(ctlWindow, keysym);
        waitUntil([] { return false; }, std::chrono::milliseconds(100));
    }

    QImage cell(int k) { return x->grab(x->geometry(panelWindow)).copy(cellRect(k)); }

    // Waits until every cell shows the fares of row (1-based), times factor.
    bool showsRow(int row, int factor, QString& why)
    {
        const auto fare = [&](int k) {
            return factor * route[static_cast<size_t>(row - 1)].fare(k);
        };
        return waitUntil(
            [&] {
                why = cellsDiffer(x->grab(x->geometry(panelWindow)), kLit, fare);
                return why.isEmpty();
            },
            std::chrono::seconds(10));
    }

    QTemporaryDir data;
    std::vector<StopRecord> route;
    DesktopSession session{GetParam()};
    X11Client* x = nullptr;
    std::unique_ptr<ProgramUnderTest> program;
    XWindowId panelWindow = 0;
    XWindowId ctlWindow = 0;
};

TEST_P(KeyboardE2e, ARouteKeyedStepsWithNightFareAndClearsFromTheKeyboard)
{
    // The keypad's digits, with Num Lock on as a driver has it.
    key(XK_Num_Lock);
    key(XK_KP_Divide); // 系統
    key(XK_KP_2);
    key(XK_7); // the main keyboard's digits too
    key(XK_KP_Multiply); // 区間
    key(XK_KP_1);
    key(XK_KP_Enter); // リセット

    // The lamp test lights every segment of every cell: a four-digit cell's
    // lamp test shows "8888", as the value 8888 does.
    const QImage lamp = referenceMask(8888);
    EXPECT_TRUE(waitUntil([&] { return litMask(cell(1), kLit) == lamp &&
                                       litMask(cell(24), kLit) == lamp; },
                          std::chrono::seconds(3)))
        << "no lamp test";
    QString why;
    ASSERT_TRUE(showsRow(1, 1, why)) << "route 27 did not show: " << why.toStdString();

    key(XK_KP_Add); // データ送り
    EXPECT_TRUE(showsRow(2, 1, why)) << "forward: " << why.toStdString();

    key(XK_n); // 深夜料金, shown from the next stop displayed
    key(XK_KP_Subtract); // データ戻し
    EXPECT_TRUE(showsRow(1, 2, why)) << "back at night: " << why.toStdString();

    key(XK_Delete); // 表示消去
    EXPECT_TRUE(waitUntil([&] { return cellsBlank(x->grab(x->geometry(panelWindow)), kLit); },
                          std::chrono::seconds(5)))
        << "display clear left lit segments";
    // Locked while clear: stepping's key does nothing.
    key(XK_KP_Add);
    key(XK_KP_Decimal); // the keypad's . (Del): display clear off again, the same stop back
    EXPECT_TRUE(showsRow(1, 2, why)) << "display clear off: " << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, KeyboardE2e, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

} // namespace

// Start-up placement, the panel's shape and blank cells, and the exit question,
// on the real executable under Xvfb.
#include "X11Harness.h"

#include "core/Colour.h"

#include <QFile>
#include <X11/keysym.h>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPanelTitle = QStringLiteral("ミルテ - 型番:Vanta_000");
const QString kCtlTitle = QStringLiteral("集中操作盤");
const QString kExitTitle = QStringLiteral("ミルテの終了確認");

// Each test runs on a bare X server and again under openbox.
class ShellE2e : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.ok()) << "the X server or its window manager did not start";
        x = &session.x();
        program = std::make_unique<ProgramUnderTest>(session.display());
        ASSERT_TRUE(program->started());
        auto panel = x->waitForWindow(kPanelTitle);
        auto ctl = x->waitForWindow(kCtlTitle);
        ASSERT_TRUE(panel && ctl) << "windows did not appear";
        panelWindow = *panel;
        ctlWindow = *ctl;
        // Let the first paint land.
        waitUntil([] { return false; }, std::chrono::milliseconds(500));
    }

    DesktopSession session{GetParam()};
    X11Client* x = nullptr;
    std::unique_ptr<ProgramUnderTest> program;
    XWindowId panelWindow = 0;
    XWindowId ctlWindow = 0;
};

TEST_P(ShellE2e, WindowsArePlacedInTheScreenCorners)
{
    EXPECT_EQ(x->geometry(panelWindow), QRect(0, 0, 630, 240));
    EXPECT_EQ(x->frameGeometry(panelWindow), QRect(0, 0, 630, 240)) << "the panel got a frame";
    EXPECT_EQ(x->geometry(ctlWindow).size(), QSize(353, 173));
    // The operation panel's outer edge, with the frame a window manager adds, in the corner.
    EXPECT_TRUE(waitUntil([&] { return x->frameGeometry(ctlWindow).bottomRight() ==
                                       QPoint(1279, 1023); },
                          std::chrono::seconds(3)))
        << "outer bottom-right at " << x->frameGeometry(ctlWindow).right() << ","
        << x->frameGeometry(ctlWindow).bottom();
    if (GetParam() == Desktop::Openbox) {
        EXPECT_GT(x->frameGeometry(ctlWindow).height(), 173) << "openbox put no title bar on it";
    }
}

// The display is in the taskbar with its caption; the operation panel is not.
TEST_P(ShellE2e, OnlyTheDisplayShowsInTheTaskbar)
{
    const QString skip = QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR");
    EXPECT_TRUE(x->atomProperty(ctlWindow, "_NET_WM_STATE").contains(skip));
    EXPECT_FALSE(x->atomProperty(panelWindow, "_NET_WM_STATE").contains(skip));
}

// Minimised anyway (no button asks for it, but a taskbar or a key can), the
// operation panel, which no taskbar shows, comes back at once.
TEST_P(ShellE2e, TheOperationPanelCannotBeMinimisedAway)
{
    x->requestMinimise(ctlWindow);
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(waitUntil([&] { return x->isViewable(ctlWindow); }, std::chrono::seconds(3)));
    EXPECT_TRUE(program->running());
}

TEST_P(ShellE2e, PanelCornersAreCutAndCellsAreBlank)
{
    const QImage screen = x->grabScreen();
    const QRgb root = qRgb(0, 0, 0);
    for (QPoint corner : {QPoint(0, 0), QPoint(629, 0), QPoint(0, 239), QPoint(629, 239)})
        EXPECT_EQ(screen.pixel(corner), root) << "corner " << corner.x() << "," << corner.y();
    EXPECT_NE(screen.pixel(3, 3), root) << "the bezel shows inside the corners";

    // Blank cells: the unlit eights show, no segment in the lit colour.
    const QRgb lit = argbFromColorref(0x72D2F8);
    const QRgb unlit = argbFromColorref(0x969696);
    const int lefts[6] = {124, 206, 288, 370, 452, 534};
    const int tops[4] = {40, 91, 142, 194};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            int unlitPixels = 0;
            for (int y = tops[row]; y < tops[row] + 29; ++y) {
                for (int xx = lefts[col]; xx < lefts[col] + 76; ++xx) {
                    ASSERT_NE(screen.pixel(xx, y), lit) << "cell " << row * 6 + col + 1 << " lit";
                    unlitPixels += screen.pixel(xx, y) == unlit;
                }
            }
            EXPECT_GT(unlitPixels, 40)
                << "cell " << row * 6 + col + 1 << " shows no unlit segments";
        }
    }
}

TEST_P(ShellE2e, AnsweringNoKeepsRunningAndYesEndsWithStatusZero)
{
    x->requestClose(ctlWindow);
    auto box = x->waitForWindow(kExitTitle);
    ASSERT_TRUE(box) << "no exit question";
    x->pressKey(*box, XK_Escape);
    ASSERT_TRUE(waitUntil([&] { return !x->windowExists(kExitTitle); }, std::chrono::seconds(10)));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(program->running());
    EXPECT_TRUE(x->windowExists(kCtlTitle));
    EXPECT_TRUE(x->windowExists(kPanelTitle));

    x->requestClose(ctlWindow);
    box = x->waitForWindow(kExitTitle);
    ASSERT_TRUE(box);
    x->pressKey(*box, XK_Return);
    const auto status = program->waitForExit(std::chrono::seconds(10));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
}

} // namespace

namespace {

// The sound library must not swallow SIGTERM: a session's logout has to end the program.
TEST_P(ShellE2e, EndsOnTermination)
{
    program->process().terminate();
    EXPECT_TRUE(program->process().waitForFinished(5000)) << "SIGTERM did not end the program";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ShellE2e, ::testing::Values(Desktop::Bare, Desktop::Openbox),
                         [](const auto& info) { return std::string(desktopName(info.param)); });

} // namespace

namespace {

// Gone, or a zombie that only waits for its new parent to reap it.
bool processGone(long pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// A test killed by its timeout must not leave its X server running.
TEST(E2eHarness, AKilledTestTakesItsXvfbWithIt)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        close(fds[0]);
        XvfbServer server;
        const long pid = server.ok() ? server.pid() : -1;
        if (write(fds[1], &pid, sizeof pid) != sizeof pid)
            _exit(1);
        pause(); // until killed
        _exit(0);
    }
    close(fds[1]);
    long xvfb = -1;
    const bool got = read(fds[0], &xvfb, sizeof xvfb) == sizeof xvfb;
    close(fds[0]);
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    ASSERT_TRUE(got && xvfb > 0) << "Xvfb did not start";

    const bool gone = waitUntil([&] { return processGone(xvfb); }, std::chrono::seconds(5));
    if (!gone)
        kill(static_cast<pid_t>(xvfb), SIGKILL);
    EXPECT_TRUE(gone) << "Xvfb " << xvfb << " outlived its test";
}

} // namespace

// The scroll's step rule against a clock the test moves: the pause, the rise
// at Speed/200 pixels per pass, the restart and the values read anew.
#include "widgets/ScrollState.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMs = 1'000'000;
constexpr int kWindow = 192;
constexpr int kStrip = 224; // seven characters

struct Scroll
{
    ScrollState state;
    qint64 now = 5'000 * kMs;
    int speed = 200; // one pixel per pass keeps the arithmetic exact
    int wait = 1500;

    void start() { state.start(now, kWindow, kStrip, wait); }
    bool passMs(double ms)
    {
        now += static_cast<qint64>(ms * kMs);
        return state.advance(now, speed, wait);
    }
    bool passes(int n)
    {
        now += n * ScrollState::kPassNs;
        return state.advance(now, speed, wait);
    }
};

TEST(ScrollStateTest, WaitsBelowTheWindowThenRisesAtSpeedOver200PerPass)
{
    Scroll s;
    s.speed = 5;
    s.start();
    EXPECT_EQ(s.state.top(), kWindow);
    EXPECT_FALSE(s.passMs(1499.9));
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Pausing);
    s.passMs(0.1);
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Rising);
    EXPECT_EQ(s.state.top(), kWindow);
    // 4,000 passes a second at 5/200 pixel each: 100 pixels a second.
    s.passMs(1000);
    EXPECT_NEAR(s.state.top(), kWindow - 100.0, 1e-6);
}

TEST(ScrollStateTest, RestartsWhenTheBottomIsAWindowHeightAboveTheTop)
{
    Scroll s;
    s.start();
    s.passMs(1500);
    // From 192 to -(192 + 224): 608 one-pixel passes.
    s.passes(607);
    EXPECT_EQ(s.state.top(), kWindow - 607);
    EXPECT_EQ(s.state.top() + kStrip, -kWindow + 1) << "bottom one pixel short of the mark";
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Rising);
    s.passes(1);
    EXPECT_EQ(s.state.top(), kWindow);
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Pausing);
    EXPECT_EQ(s.state.pauseEndNs(), s.now + 1500 * kMs);
    s.passMs(1499);
    EXPECT_EQ(s.state.top(), kWindow);
    s.passMs(1);
    s.passes(3);
    EXPECT_EQ(s.state.top(), kWindow - 3);
}

TEST(ScrollStateTest, LateFramesCatchUpOnTheirPasses)
{
    Scroll steady, late;
    steady.speed = late.speed = 7;
    steady.start();
    late.start();
    for (int i = 0; i < 700; ++i)
        steady.passMs(16);
    // Frames 800 ms late, as a loaded machine may deliver them.
    for (int i = 0; i < 14; ++i)
        late.passMs(800);
    EXPECT_EQ(late.state.top(), steady.state.top());
    EXPECT_EQ(late.state.phase(), steady.state.phase());
    // Several restarts and pauses fit in 11.2 seconds at 7/200 pixel per pass.
    EXPECT_EQ(steady.state.phase(), ScrollState::Phase::Rising);
}

TEST(ScrollStateTest, ABlockedThreadFreezesTheStripInsteadOfJumping)
{
    Scroll s;
    s.speed = 5; // 100 pixels a second
    s.wait = 0;
    s.start();
    s.passMs(16);
    s.passMs(50);
    const double before = s.state.top();
    s.passMs(3000); // a 3 s lamp test on the same thread
    // At most one second's passes are caught up, not the three the gap holds.
    EXPECT_NEAR(s.state.top(), before - 100.0, 0.1);
    const double after = s.state.top();
    s.passMs(16); // then it goes on at its pace
    EXPECT_NEAR(s.state.top(), after - 1.6, 1e-6);
}

TEST(ScrollStateTest, SpeedAndWaitAreReadAnewAtEveryPassAndPause)
{
    Scroll s;
    s.start();
    s.passMs(1500);
    s.passes(100);
    EXPECT_EQ(s.state.top(), kWindow - 100);
    s.speed = 400;
    s.passes(100);
    EXPECT_EQ(s.state.top(), kWindow - 300);
    s.wait = 40;
    s.passes(154); // 608 pixels travelled: the restart
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Pausing);
    EXPECT_EQ(s.state.pauseEndNs(), s.now + 40 * kMs);
}

TEST(ScrollStateTest, StopEndsTheScrollAndNegativeWaitsDoNotPause)
{
    Scroll s;
    s.wait = -5;
    s.start();
    s.passes(10);
    EXPECT_EQ(s.state.top(), kWindow - 10);
    s.state.stop();
    EXPECT_FALSE(s.state.running());
    EXPECT_FALSE(s.passMs(1000));
    EXPECT_EQ(s.state.top(), kWindow - 10);
}

} // namespace

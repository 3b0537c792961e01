// The scroll's step rule against a clock the test moves: the pause, the rise
// at Speed/200 pixels per pass, the restart and the values read anew.
#include "widgets/ScrollState.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // One frame, ms after the last one.
    bool passMs(double ms)
    {
        now += static_cast<qint64>(ms * kMs);
        return state.advance(now, speed, wait);
    }
    // n passes' time in frames of up to 16 ms, as the frame timer runs them.
    void passes(int n)
    {
        constexpr int kPassesPerFrame = 64;
        for (; n > 0; n -= kPassesPerFrame) {
            now += std::min(n, kPassesPerFrame) * ScrollState::kPassNs;
            state.advance(now, speed, wait);
        }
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
    s.passes(4000);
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
    // Frames three frames late, as a loaded machine may deliver them.
    for (int i = 0; i < 233; ++i)
        late.passMs(48);
    late.passMs(16);
    EXPECT_EQ(late.state.top(), steady.state.top());
    EXPECT_EQ(late.state.phase(), steady.state.phase());
    // Several restarts and pauses fit in 11.2 seconds at 7/200 pixel per pass.
    EXPECT_EQ(steady.state.phase(), ScrollState::Phase::Rising);
}

TEST(ScrollStateTest, ABlockedThreadFreezesTheStripInsteadOfJumping)
{
    // From a 100 ms synchronous sound to the 3 s lamp test: none moves the strip.
    for (double stallMs : {100.0, 500.0, 800.0, 3000.0}) {
        Scroll s;
        s.speed = 5; // 100 pixels a second, 1.6 per 16 ms frame
        s.wait = 0;
        s.start();
        s.passMs(16);
        s.passMs(50);
        const double before = s.state.top();
        EXPECT_FALSE(s.passMs(stallMs)) << stallMs << " ms";
        EXPECT_EQ(s.state.top(), before) << stallMs << " ms";
        s.passMs(16); // then it goes on at its pace from where it stood
        EXPECT_NEAR(s.state.top(), before - 1.6, 1e-6) << stallMs << " ms";
    }
}

TEST(ScrollStateTest, OnlyGapsLongerThanTheCatchUpLimitAreStalls)
{
    const double limitMs = static_cast<double>(ScrollState::kMaxCatchUpNs) / kMs;
    Scroll late, stalled;
    late.speed = stalled.speed = 5; // 0.1 pixel a millisecond
    late.wait = stalled.wait = 0;
    late.start();
    stalled.start();
    late.passMs(16);
    stalled.passMs(16);
    late.passMs(limitMs);
    stalled.passMs(limitMs + 1);
    EXPECT_NEAR(late.state.top(), kWindow - 0.1 * (16 + limitMs), 1e-6);
    EXPECT_NEAR(stalled.state.top(), kWindow - 1.6, 1e-6);
}

TEST(ScrollStateTest, AStallInsideThePauseDoesNotLengthenIt)
{
    Scroll s;
    s.speed = 5; // 0.1 pixel a millisecond
    s.start();   // the pause ends 1500 ms from here
    const qint64 pauseEnd = s.state.pauseEndNs();
    s.passMs(16);
    s.passMs(992); // blocked, but the pause goes on meanwhile
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Pausing);
    EXPECT_EQ(s.state.pauseEndNs(), pauseEnd);
    while (s.now < pauseEnd + 420 * kMs)
        s.passMs(16);
    ASSERT_EQ(s.now, pauseEnd + 420 * kMs);
    EXPECT_NEAR(s.state.top(), kWindow - 42.0, 1e-6)
        << "the rise began when the pause was due to end";
}

TEST(ScrollStateTest, AStallOverThePausesEndStartsTheRiseWhereTheStripStood)
{
    Scroll s;
    s.speed = 5;
    s.start(); // the pause ends 1500 ms from here
    const qint64 pauseEnd = s.state.pauseEndNs();
    s.passMs(1000);
    s.passMs(1500); // blocked from 1000 ms to 2500 ms
    EXPECT_GT(s.now, pauseEnd);
    EXPECT_EQ(s.state.phase(), ScrollState::Phase::Rising) << "no second pause after the stall";
    EXPECT_EQ(s.state.top(), kWindow) << "the second the rise lost to the stall is not made up";
    s.passMs(16);
    EXPECT_NEAR(s.state.top(), kWindow - 1.6, 1e-6);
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

// A slow strip's frames come only when its whole-pixel top changes; waiting
// for that is not a blocked thread.
TEST(ScrollStateTest, ASlowStripIsLookedAtWhenItsTopNextChanges)
{
    Scroll s;
    s.speed = 1; // 1/200 pixel a pass: a pixel every 50 ms
    s.wait = 0;
    s.start();
    EXPECT_EQ(s.state.nextMoveNs(s.speed), s.now); // the pause ends at once
    s.passMs(0.25);                                // one pass: 192 -> 191.995
    EXPECT_NEAR(s.state.top(), kWindow - 0.005, 1e-9);
    const qint64 next = s.state.nextMoveNs(s.speed);
    EXPECT_NEAR(double(next - s.now) / kMs, 50.0, 0.3);
    // Woken 10 ms after that, 60 ms after the last frame, it catches up all
    // 240 passes: a timer that slept until the next move is not a blocked thread.
    s.passMs(double(next - s.now) / kMs + 10);
    EXPECT_NEAR(s.state.top(), kWindow - 0.005 * 241, 1e-6);
    // A fast strip moves a pixel within a frame.
    Scroll fast;
    fast.speed = 200;
    fast.wait = 0;
    fast.start();
    fast.passMs(0.25);
    EXPECT_EQ(fast.state.nextMoveNs(fast.speed) - fast.now, ScrollState::kPassNs - 0);
}

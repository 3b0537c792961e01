// The step rule of the stop-name scroll, paced by elapsed time rather than by
// a spinning loop: Speed/200 pixels per pass at a nominal 4,000 passes per
// second, a pause before every rise, and a restart once the strip's bottom is
// a whole window height above the window's top.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// Monotonic time in nanoseconds; tests substitute their own.
class ScrollTime
{
public:
    virtual ~ScrollTime() = default;
    virtual qint64 nowNs() const = 0;
};

class ElapsedScrollTime final : public ScrollTime
{
public:
    ElapsedScrollTime() { m_timer.start(); }
    qint64 nowNs() const override { return m_timer.nsecsElapsed(); }

private:
    QElapsedTimer m_timer;
};

class ScrollState
{
public:
    static constexpr int kPassesPerSecond = 4000;
    static constexpr qint64 kPassNs = 1'000'000'000 / kPassesPerSecond;
    // A frame up to this late (three display frames) catches up on its
    // passes; a longer gap is a blocked thread, whose passes are dropped.
    static constexpr qint64 kMaxCatchUpNs = 50'000'000;
    // A display frame: frames come no closer than this.
    static constexpr qint64 kFrameNs = 16'000'000;

    enum class Phase
    {
        Idle,
        Pausing,
        Rising
    };

    // The strip waits below the window (top = windowHeight) for waitMs, then rises.
    void start(qint64 nowNs, int windowHeight, int stripHeight, int waitMs);
    void stop() { m_phase = Phase::Idle; }

    // Runs every pass and pause due by nowNs with the control's current Speed
    // and ScrollStartWait. True when the strip's top was set by a pass or a restart.
    bool advance(qint64 nowNs, int speed, int waitMs);

    Phase phase() const { return m_phase; }
    bool running() const { return m_phase != Phase::Idle; }
    double top() const { return m_top; }
    qint64 pauseEndNs() const { return m_pauseEndNs; } // while Pausing
    // When the strip next looks different: while rising, the instant of the
    // first pass to come that changes its whole-pixel top or restarts it;
    // while pausing, the pause's end. The frame timer need not wake before.
    qint64 nextMoveNs(int speed) const;

private:
    void beginPause(qint64 atNs, int waitMs);

    Phase m_phase = Phase::Idle;
    int m_windowHeight = 0;
    int m_stripHeight = 0;
    double m_top = 0;
    qint64 m_pauseEndNs = 0;
    qint64 m_riseStartNs = 0;
    qint64 m_passesDone = 0;
};

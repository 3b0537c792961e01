// Passes happen at fixed instants after each pause ends, so a late timer
// catches up on the passes it missed instead of slowing the scroll. A gap
// longer than a few frames means the thread was blocked (the lamp test, a
// synchronous sound): the strip stood still meanwhile and goes on from there,
// with no jump. A pause is a span of time, not of passes: a stall inside it
// neither lengthens it nor moves its end, and one that lasts past its end
// only delays the rise it could not show.
#include "widgets/ScrollState.h"

#include <algorithm>
#include <cmath>

void ScrollState::start(qint64 nowNs, int windowHeight, int stripHeight, int waitMs)
{
    m_windowHeight = windowHeight;
    m_stripHeight = stripHeight;
    m_top = windowHeight;
    beginPause(nowNs, waitMs);
}

void ScrollState::beginPause(qint64 atNs, int waitMs)
{
    m_phase = Phase::Pausing;
    // A negative wait would be an endless sleep; it waits not at all.
    m_pauseEndNs = atNs + static_cast<qint64>(std::max(0, waitMs)) * 1'000'000;
}

bool ScrollState::advance(qint64 nowNs, int speed, int waitMs)
{
    bool moved = false;
    while (m_phase != Phase::Idle) {
        if (m_phase == Phase::Pausing) {
            if (nowNs < m_pauseEndNs)
                break;
            m_phase = Phase::Rising;
            m_riseStartNs = m_pauseEndNs;
            m_passesDone = 0;
        }
        const qint64 lastPassNs = m_riseStartNs + m_passesDone * kPassNs;
        // Lateness counts from when the next frame was due: a slow strip's
        // timer sleeps until its next whole-pixel move.
        const qint64 dueNs = std::max(lastPassNs, nextMoveNs(speed) - kFrameNs);
        if (nowNs - dueNs > kMaxCatchUpNs)
            m_riseStartNs += nowNs - lastPassNs;
        const qint64 due = (nowNs - m_riseStartNs) / kPassNs;
        const double step = speed / 200.0;
        while (m_passesDone < due) {
            ++m_passesDone;
            m_top -= step;
            moved = true;
            if (m_top + m_stripHeight <= -m_windowHeight) {
                m_top = m_windowHeight;
                beginPause(m_riseStartNs + m_passesDone * kPassNs, waitMs);
                break;
            }
        }
        if (m_phase == Phase::Rising)
            break;
    }
    return moved;
}

qint64 ScrollState::nextMoveNs(int speed) const
{
    if (m_phase == Phase::Pausing)
        return m_pauseEndNs;
    const qint64 lastPassNs = m_riseStartNs + m_passesDone * kPassNs;
    if (m_phase == Phase::Idle || speed <= 0)
        return lastPassNs + kMaxCatchUpNs; // nothing moves: looked at now and then
    const double step = speed / 200.0;
    const double fraction = m_top - std::floor(m_top);
    const qint64 toNextPixel = static_cast<qint64>(std::floor(fraction / step)) + 1;
    const qint64 toRestart = std::max<qint64>(
        1, static_cast<qint64>(std::ceil((m_top + m_stripHeight + m_windowHeight) / step)));
    return lastPassNs + std::min(toNextPixel, toRestart) * kPassNs;
}

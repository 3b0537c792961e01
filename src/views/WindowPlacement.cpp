/*
 * Decides whether a window's frame can still be gripped on some screen and, if not, finds a new
 * place for it. The position handed in and out is the client area's, while the tests and the move
 * work on the whole frame, so margins are added first and taken into account again at the end.
 */
#include "views/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace placement {

namespace {

// At least kGripPixels high, but no higher than the frame: a titleHeight of 0 on a 240-pixel frame
// gives 32.
QRect titleStrip(const QRect& frame, int titleHeight)
{
    return {frame.left(), frame.top(), frame.width(),
            std::min(frame.height(), std::max(titleHeight, kGripPixels))};
}

// Squared distance between two rectangles; 0 when they meet.
int64_t distance2(const QRect& a, const QRect& b)
{
    const int64_t dx = std::max<int64_t>(
        {0, int64_t(b.left()) - a.right(), int64_t(a.left()) - b.right()});
    const int64_t dy = std::max<int64_t>(
        {0, int64_t(b.top()) - a.bottom(), int64_t(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

int64_t overlapArea(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : int64_t(both.width()) * both.height();
}

// For example, start 1900 and length 630 in an area of 0 to 1920 give 1290.
int clampInto(int start, int length, int areaStart, int areaLength)
{
    // Larger than the area: its start inside, where the title bar and close button are.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

bool isReachable(const QRect& frame, int titleHeight, const QList<QRect>& screens)
{
    const QRect strip = titleStrip(frame, titleHeight);
    // A frame narrower than the grip must lie on the screen with its full width.
    const int grip = std::min(kGripPixels, strip.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect on = strip.intersected(screen);
        return !on.isEmpty() && on.height() == strip.height() && on.width() >= grip;
    });
}

QPoint reachablePosition(const QRect& client, const QMargins& margins,
                         const QList<QRect>& screens)
{
    const QRect frame = client.marginsAdded(margins);
    if (screens.isEmpty() || isReachable(frame, margins.top(), screens))
        return client.topLeft();
    // The nearest screen; among screens it meets, the one holding most of it.
    const QRect* nearest = nullptr;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    int64_t bestOverlap = -1;
    for (const QRect& screen : screens) {
        const int64_t d = distance2(frame, screen);
        const int64_t overlap = overlapArea(frame, screen);
        // On a full tie the earlier screen in the list stays.
        if (d < bestDistance || (d == bestDistance && overlap > bestOverlap)) {
            nearest = &screen;
            bestDistance = d;
            bestOverlap = overlap;
        }
    }
    const QPoint frameAt(clampInto(frame.left(), frame.width(), nearest->left(), nearest->width()),
                         clampInto(frame.top(), frame.height(), nearest->top(), nearest->height()));
    return frameAt + QPoint(margins.left(), margins.top());
}

} // namespace placement

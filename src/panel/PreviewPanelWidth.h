// How wide the operation panel stands with the ticket preview open or closed.
// The widths are outer widths, frame included, so the client area is what the
// window manager's frame leaves. A panel against the screen's right edge (where
// it starts) keeps that edge and grows to the left, so the opened preview is
// on the screen; anywhere else the left edge stays.
#pragma once

#include <QRect>

namespace previewpane {

inline constexpr int kOpenOuterWidth = 600;
inline constexpr int kClosedOuterWidth = 359;

struct Placement
{
    int frameLeft = 0;
    int clientWidth = 0;
};

// frame: the panel's outer rectangle now; border: outer minus client width;
// screen: the screen it stands on.
Placement placementFor(bool open, const QRect& frame, int border, const QRect& screen);

} // namespace previewpane

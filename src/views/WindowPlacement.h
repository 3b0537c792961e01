// Where a window may stand on the screens that exist now. A stored position
// is kept to the pixel while the window stays reachable: its title bar lies
// wholly on one screen from top to bottom and at least a grip of it is on that
// screen across. Otherwise the window goes just inside the nearest screen.
// A borderless window (no frame) is dragged by any point of itself, so its
// top strip of kGripPixels stands for the title bar.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

namespace placement {

inline constexpr int kGripPixels = 32;

// frame: the window with its frame; titleHeight: the frame's top edge (0 when borderless).
bool isReachable(const QRect& frame, int titleHeight, const QList<QRect>& screens);

// The client-area position for a window whose client area is client and
// whose frame adds margins: client.topLeft() when reachable (or when there
// is no screen at all), otherwise the position that puts the frame just
// inside the nearest screen (its top-left corner inside when it is larger).
QPoint reachablePosition(const QRect& client, const QMargins& margins,
                         const QList<QRect>& screens);

} // namespace placement

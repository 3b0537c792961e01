/*
 * Works out the panel's left edge and client width for either state.
 */
#include "panel/PreviewPanelWidth.h"

#include <algorithm>

namespace previewpane {

Placement placementFor(bool open, const QRect& frame, int border, const QRect& screen)
{
    const int outer = open ? kOpenOuterWidth : kClosedOuterWidth;
    Placement p;
    p.clientWidth = std::max(1, outer - std::max(0, border));
    const bool atRightEdge = frame.right() >= screen.right();
    // right() is left + width - 1, hence the + 1: right 1919, opening, gives 1320.
    p.frameLeft = atRightEdge ? frame.right() + 1 - outer : frame.left();
    return p;
}

} // namespace previewpane

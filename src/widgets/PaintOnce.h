// Handling pending events inside a long handler without painting twice: the
// windows' repaints wait until control returns to the event loop, so that
// what the handler still changes afterwards reaches the screen in the same
// frame, in one flush.
#pragma once

namespace paintonce {

// Handles the pending events once (input, timers, posted events) and holds
// back the repaints of the windows until the event loop runs again.
void processEventsPaintingLater();

// Handles the pending events once and paints everything pending now, also
// what an enclosing processEventsPaintingLater holds back.
void processEventsAndPaint();

} // namespace paintonce

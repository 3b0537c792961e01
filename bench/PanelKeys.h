// Where the operation panel's keypad keys stand on the benchmarks' 1280 x 1024
// screen (the panel at its first-start corner); for benchmarks that press keys
// from outside.
#pragma once

#include "PanelScreen.h"
#include "X11Harness.h"

#include <QPoint>

namespace panelkeys {

// Key 0-9 a digit, 10 系統, 11 区間.
inline QPoint keyCentre(int key)
{
    return panelscreen::kCtlOrigin + panelscreen::keyCentre(key);
}

} // namespace panelkeys

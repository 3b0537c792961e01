// Where the operation panel's keypad keys stand on the benchmarks' 1280 x 1024
// screen (the panel at its first-start corner), and a pause that keeps the
// event loop running; for benchmarks that press keys from outside.
#pragma once

#include "X11Harness.h"

#include <QPoint>
#include <chrono>

namespace panelkeys {

inline const QPoint kCtlOrigin(1280 - 353, 1024 - 173);

// Key 0-9 a digit, 10 系統, 11 区間.
inline QPoint keyCentre(int key)
{
    static const QPoint digits[10] = {{22, 121}, {22, 93}, {54, 93}, {86, 93}, {22, 65},
                                      {54, 65},  {86, 65}, {22, 38}, {54, 38}, {86, 38}};
    const QPoint topLeft = key < 10 ? digits[key] : (key == 10 ? QPoint(54, 121) : QPoint(86, 121));
    return kCtlOrigin + topLeft + QPoint(15, 13);
}

inline void pause(int ms)
{
    waitUntil([] { return false; }, std::chrono::milliseconds(ms));
}

} // namespace panelkeys

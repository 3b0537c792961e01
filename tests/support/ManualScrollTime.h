// Test double of ScrollTime: time moves only when the test says so.
#pragma once

#include "widgets/ScrollState.h"

class ManualScrollTime final : public ScrollTime
{
public:
    qint64 nowNs() const override { return ns; }
    void advanceMs(double ms) { ns += static_cast<qint64>(ms * 1e6); }

    qint64 ns = 1'000'000'000;
};

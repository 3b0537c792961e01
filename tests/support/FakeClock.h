// Test double of Clock: a fixed date and time; sleeps are recorded, not slept.
#pragma once

#include "core/Clock.h"

#include <functional>
#include <vector>

class FakeClock final : public Clock
{
public:
    QDate today() const override { return date; }
    QTime now() const override { return time; }
    void sleepMs(int ms) override
    {
        sleeps.push_back(ms);
        if (onSleep)
            onSleep(ms);
    }

    QDate date{2026, 12, 20};
    QTime time{14, 5, 9};
    std::vector<int> sleeps;
    std::function<void(int)> onSleep; // lets a test look at the state during a sleep
};

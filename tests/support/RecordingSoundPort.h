// Test double of SoundPort: records every play as one row.
#pragma once

#include "sound/SoundPort.h"

#include <QString>
#include <vector>

// Appends each PlaySnd() call to plays in call order but only counts StopAllSnd(), so where a stop
// fell among the plays is not recorded.
class RecordingSoundPort final : public SoundPort
{
public:
    struct Play
    {
        QString path, channel;
        int16_t sync, pauseMs;
        // Compares all four fields, so whole lists of rows can be compared too.
        bool operator==(const Play&) const = default;
    };

    void PlaySnd(const QString& path, const QString& channel, int16_t sync,
                 int16_t pauseMs) override
    {
        plays.push_back({path, channel, sync, pauseMs});
    }
    void StopAllSnd() override { ++stopAll; }

    std::vector<Play> plays;
    int stopAll = 0;
};

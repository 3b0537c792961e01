// Quiet stand-ins for what the announcement tape talks to, for benchmarks that
// time the tape alone: no sounds, no panel, no stepping.
#pragma once

#include "sound/SoundPort.h"
#include "sound/mdlQ_Tape.h"

#include <functional>
#include <optional>

class SilentSound final : public SoundPort
{
public:
    void PlaySnd(const QString&, const QString&, int16_t, int16_t) override {}
    void StopAllSnd() override {}
};

class NoPanel final : public TapePanel
{
public:
    void setGroupEnabled(bool) override {}
    void setGroupCaption(const QString&) override {}
    void setButtonsEnabled(bool) override {}
    std::optional<VoiceSettings>
    openVoiceDialog(const QString&, const VoiceSettings&,
                    const std::function<void(const VoiceSettings&)>&) override
    {
        return std::nullopt;
    }
};

class NoStepping final : public TapeStepping
{
public:
    void Command2_Click(int) override {}
};

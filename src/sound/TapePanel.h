// The seams of the announcement tape toward the operation panel: its controls
// (the group grpQ_Tape with its four buttons and the voice dialog,
// implemented by TapeGroup) and the fare display's stepping (implemented by
// the shell on RouteOperation::Command2_Click).
#pragma once

#include "sound/SpeechEngine.h"

#include <QString>
#include <functional>
#include <optional>

class TapePanel
{
public:
    virtual ~TapePanel() = default;
    virtual void setGroupEnabled(bool enabled) = 0; // grpQ_Tape
    virtual void setGroupCaption(const QString& caption) = 0;
    // cmdTapeNext, cmdTapeBack, cmdTapeStop, cmdTapeSet
    virtual void setButtonsEnabled(bool enabled) = 0;
    // The voice dialog, modal over the operation panel, starting at current;
    // test speaks a sample with the values shown. The values chosen, or
    // nullopt when cancelled.
    virtual std::optional<VoiceSettings>
    openVoiceDialog(const QString& title, const VoiceSettings& current,
                    const std::function<void(const VoiceSettings&)>& test) = 0;
};

class TapeStepping
{
public:
    virtual ~TapeStepping() = default;
    // "データ送り" (1) or "データ戻し" (0), as the operator presses it.
    virtual void Command2_Click(int index) = 0;
};

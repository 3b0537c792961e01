// The controls of other subsystems that display clear locks and frees: the
// clock cells with their timer and the scroll-slider frame. Implemented by
// PanelControlsBridge (shell/PanelBridge) on Form1 and frmCtl.
#pragma once

class PanelControls
{
public:
    virtual ~PanelControls() = default;
    virtual void stopClockTimer() = 0;
    virtual void setClockCellsBlank() = 0; // Value "" on TimeDegit(0) and (1)
    // Starts Timer1 when the clock cells are visible (they never are on this model).
    virtual void startClockTimerIfVisible() = 0;
    virtual void setSliderFrameEnabled(bool enabled) = 0; // Frame6
};

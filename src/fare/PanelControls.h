// The main panel's clock cells with their timer, which display clear stops
// and blanks. Implemented by Form1 (views/).
#pragma once

class PanelControls
{
public:
    virtual ~PanelControls() = default;
    virtual void stopClockTimer() = 0;
    virtual void setClockCellsBlank() = 0; // Value "" on TimeDegit(0) and (1)
    // Starts Timer1 when the clock cells are visible (they never are on this model).
    virtual void startClockTimerIfVisible() = 0;
};

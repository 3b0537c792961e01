// What SetProp pushes the display options into: the main panel's labels,
// cells and stop-name strip. Implemented by Form1 (views/); the operation
// panel's backlight switch is panel/'s BacklightSwitch.
#pragma once

#include <cstdint>

class DisplayOptions
{
public:
    virtual ~DisplayOptions() = default;

    // lblSeiriNum(1..24); the spare label 0 is never touched.
    virtual void setLabelsVisible(bool visible) = 0;
    virtual void SeirikenNumSet(int16_t style, int16_t zeroPad) = 0;
    virtual void setLabelColour(uint32_t colour) = 0; // 0x00BBGGRR

    // BackColor, BaseForeColor, DegitForeColor of Degit(1..24), then of TimeDegit(0..1).
    virtual void setFareCellColours(uint32_t back, uint32_t base, uint32_t lit) = 0;
    virtual void setClockCellColours(uint32_t back, uint32_t base, uint32_t lit) = 0;

    virtual void setStopNameColours(uint32_t back, uint32_t fore) = 0;
    virtual void setChimeiFontMode(int16_t mode) = 0; // -1 when nothing is selected
    virtual void setChimeiFontBold(bool bold) = 0;
};

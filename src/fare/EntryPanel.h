// What route operation needs of the operation panel's route controls: the
// digit lists, the keypad readout, the entry frames, the stepping buttons,
// display clear and the night-fare box. Implemented by RouteControls (fare/).
#pragma once

#include <QString>

class EntryPanel
{
public:
    virtual ~EntryPanel() = default;

    // Selected digit of List2(i) (i 0..4) or List3(i) (i 0..2); -1 without selection.
    virtual int routeListDigit(int i) const = 0;
    virtual int sectionListDigit(int i) const = 0;

    // Label2(0) and Label2(2) show the keyed digits; RouteOperation keeps them.
    virtual void showRouteKeys(const QString& text) = 0;
    virtual void showSectionKeys(const QString& text) = 0;

    // Sends Frame1(index) (0 or 1) behind the other.
    virtual void sendFrameToBack(int index) = 0;

    virtual void setEntryFramesEnabled(bool enabled) = 0;  // Frame1(0) and (1)
    virtual void setSteppingEnabled(bool enabled) = 0;     // Command2(0) and (1)
    virtual void setDisplayClearEnabled(bool enabled) = 0; // Check1
    virtual void setSliderFrameEnabled(bool enabled) = 0;  // Frame6, which holds Check2

    // Check2 "深夜料金".
    virtual bool nightFare() const = 0;
    virtual void setNightFare(bool on) = 0;
};

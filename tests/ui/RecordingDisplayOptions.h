// Test double of DisplayOptions and of the backlight switch: records every
// call with its arguments, in order, and reports the backlight button the
// test selects.
#pragma once

#include "panel/BacklightRules.h"
#include "ui/DisplayOptions.h"

#include <QString>
#include <QStringList>

// One object implements both interfaces, so calls made through either land in the same list and
// their order relative to each other can be checked. Tests pass it once for each role.
class RecordingDisplayOptions final : public DisplayOptions, public BacklightSwitch
{
public:
    void setLabelsVisible(bool visible) override { record("labels", visible); }
    void SeirikenNumSet(int16_t style, int16_t zeroPad) override
    {
        calls << QStringLiteral("SeirikenNumSet %1 %2").arg(style).arg(zeroPad);
    }
    void setLabelColour(uint32_t colour) override { record("labelColour", colour); }
    void setFareCellColours(uint32_t back, uint32_t base, uint32_t lit) override
    {
        record3("fareCells", back, base, lit);
    }
    void setClockCellColours(uint32_t back, uint32_t base, uint32_t lit) override
    {
        record3("clockCells", back, base, lit);
    }
    void setStopNameColours(uint32_t back, uint32_t fore) override
    {
        calls << QStringLiteral("stopNameColours %1 %2").arg(hex(back), hex(fore));
    }
    // An int16_t is promoted to int, so this picks the int overload of record and -1 is written as
    // "-1".
    void setChimeiFontMode(int16_t mode) override { record("fontMode", mode); }
    void setChimeiFontBold(bool bold) override { record("bold", bold); }
    int selected() const override { return selectedButton; }
    void Option4_Click(int16_t index) override { record("backlight", int(index)); }

    // Set by the test before the call under test, and handed out by selected().
    int selectedButton = 0; // -1: no backlight button selected
    QStringList calls;

private:
    // Pads to six lower-case digits, so 0x0A0B0C is recorded as "0a0b0c" and 2 as "000002".
    static QString hex(uint32_t c) { return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')); }
    // The argument's type chooses the form written: a bool becomes on or off, an int a decimal
    // number, a uint32_t a hex colour. Changing a parameter's type in a setter changes the
    // recorded text.
    void record(const char* what, bool v)
    {
        calls << QLatin1String(what) + (v ? QStringLiteral(" on") : QStringLiteral(" off"));
    }
    void record(const char* what, int v)
    {
        calls << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(v);
    }
    void record(const char* what, uint32_t c)
    {
        calls << QStringLiteral("%1 %2").arg(QLatin1String(what), hex(c));
    }
    void record3(const char* what, uint32_t a, uint32_t b, uint32_t c)
    {
        calls << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(what), hex(a), hex(b), hex(c));
    }
};

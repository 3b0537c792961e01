/*
 * Copies the display options from the store to the panel displays one after another and finishes
 * by reapplying the backlight.
 */
#include "ui/SetProp.h"

#include "panel/BacklightRules.h"
#include "settings/OptionModel.h"
#include "ui/DisplayOptions.h"

void SetProp(const OptionModel& o, DisplayOptions& d, BacklightSwitch& backlight)
{
    d.setLabelsVisible(o.tick(Opt::SeiriAutoDisp) != 0);
    d.SeirikenNumSet(o.listPos(Opt::SeiriNumStyle), o.tick(Opt::SeiriZeroPad));

    // The label colour depends on the switch position at the time of the call, so it is asked for
    // afresh.
    const int selected = backlight.selected();
    d.setLabelColour(backlight::selectedLabelColour(o, selected));

    // Fare and clock cells share these three values, so they match.
    const uint32_t back = o.colour(Opt::DegitBackColor);
    const uint32_t base = o.colour(Opt::DegitBaseColor);
    const uint32_t lit = o.colour(Opt::DegitLitColor);
    d.setFareCellColours(back, base, lit);
    d.setClockCellColours(back, base, lit);

    d.setStopNameColours(o.colour(Opt::ChimeiBackColor), o.colour(Opt::ChimeiForeColor));
    d.setChimeiFontMode(o.listPos(Opt::ChimeiFontMode));
    d.setChimeiFontBold(o.tick(Opt::ChimeiFontBold) != 0);

    // Reloads the panel picture and sets the label colour once more.
    backlight::reapply(backlight);
}

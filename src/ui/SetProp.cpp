#include "ui/SetProp.h"

#include "settings/OptionModel.h"
#include "ui/DisplayOptions.h"

void SetProp(const OptionModel& o, DisplayOptions& d)
{
    d.setLabelsVisible(o.tick(Opt::SeiriAutoDisp) != 0);
    d.SeirikenNumSet(o.listPos(Opt::SeiriNumStyle), o.tick(Opt::SeiriZeroPad));

    // Black unless a backlight button is selected.
    const int selected = d.selectedBacklight();
    uint32_t labelColour = 0;
    if (selected == 0)
        labelColour = o.colour(Opt::SeiriNumColor0);
    else if (selected == 1)
        labelColour = o.colour(Opt::SeiriNumColor1);
    else if (selected == 2)
        labelColour = o.colour(Opt::SeiriNumColor2);
    d.setLabelColour(labelColour);

    const uint32_t back = o.colour(Opt::DegitBackColor);
    const uint32_t base = o.colour(Opt::DegitBaseColor);
    const uint32_t lit = o.colour(Opt::DegitLitColor);
    d.setFareCellColours(back, base, lit);
    d.setClockCellColours(back, base, lit);

    d.setStopNameColours(o.colour(Opt::ChimeiBackColor), o.colour(Opt::ChimeiForeColor));
    d.setChimeiFontMode(o.listPos(Opt::ChimeiFontMode));
    d.setChimeiFontBold(o.tick(Opt::ChimeiFontBold) != 0);

    // Reloads the panel picture and sets the label colour once more.
    d.backlightSwitch(selected == 0 ? 0 : selected == 1 ? 1 : 2);
}

/*
 * Sets the ticket numbers' start-up options; colours are 0xBBGGRR, so 0x80C0FF is red 255, green
 * 192, blue 128.
 */
#include "shell/ModelDefaults.h"

#include "settings/OptionModel.h"

void applyModelDefaults(OptionModel& options)
{
    options.setTick(Opt::SeiriAutoDisp, 1);
    options.setColour(Opt::SeiriNumColor0, 0xFFFFFF);
    options.setColour(Opt::SeiriNumColor1, 0xC0FFC0);
    options.setColour(Opt::SeiriNumColor2, 0x80C0FF);
}

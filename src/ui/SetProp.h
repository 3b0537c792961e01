// SetProp: pushes the display options of the store into the displays, in its
// nine steps. Called by the options dialog's OK, by the start-up model
// defaults and as the last step of loading the settings.
#pragma once

class BacklightSwitch;
class DisplayOptions;
class OptionModel;

void SetProp(const OptionModel& options, DisplayOptions& displays, BacklightSwitch& backlight);

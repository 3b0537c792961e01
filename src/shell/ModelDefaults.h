// The model's own start-up values (mdlVanta_000): the ticket-number labels on,
// in white, pale green and pale orange for the three backlight states.
#pragma once

class OptionModel;

// Written through the store, so that the dialog's change handling runs as it
// would for a user's edit (ticking SeiriAutoDisp enables its frame).
void applyModelDefaults(OptionModel& options);

// The rules of the backlight switch that need no picture: each state's label
// colour, where its panel picture comes from, and the message of a failure.
#pragma once

#include "core/Prompter.h"

#include <QString>
#include <cstdint>

class OptionModel;

// The backlight switch as SetProp and the settings restore drive it;
// implemented by BacklightButtons on the operation panel.
class BacklightSwitch
{
public:
    virtual ~BacklightSwitch() = default;
    // The selected button Option4(0..2), or -1 when none is.
    virtual int selected() const = 0;
    // The switch for a state, as a click on its button runs it.
    virtual void Option4_Click(int16_t index) = 0;
};

namespace backlight {

inline constexpr int kStates = 3; // 0 OFF, 1 ON1, 2 ON2

// The state a selection switches to: OFF, ON1, and ON2 for anything else
// (also when no button is selected).
inline constexpr int switchIndexFor(int selected)
{
    return selected == 0 ? 0 : selected == 1 ? 1 : 2;
}

// The switch run again for its selected state.
inline void reapply(BacklightSwitch& backlight)
{
    backlight.Option4_Click(static_cast<int16_t>(switchIndexFor(backlight.selected())));
}

// SeiriNumColor(index), 0x00BBGGRR; an index outside 0..2 throws AppError(9).
uint32_t labelColour(const OptionModel& options, int index);
// The selected state's label colour; black when no button is selected.
uint32_t selectedLabelColour(const OptionModel& options, int selected);

struct PanelSource
{
    enum Kind
    {
        BuiltIn,   // imgRes(index)
        UserFile,  // path
        Unchanged, // the user picture chosen is missing, or no path is given
    };
    Kind kind;
    QString path;
};

// The user picture of a state is used only when pictures are set per state
// and that state has "ユーザーパネル" chosen.
PanelSource panelSourceFor(const OptionModel& options, int index);

// True when path names an existing entry that is not a folder.
bool FileExists(const QString& path);

// The critical "エラー" message for error number, with the detail of its kind.
Prompt failurePrompt(int number);

} // namespace backlight

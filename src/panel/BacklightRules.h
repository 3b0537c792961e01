// The rules of the backlight switch that need no picture: each state's label
// colour, where its panel picture comes from, and the message of a failure.
#pragma once

#include "core/Prompter.h"

#include <QString>
#include <cstdint>

class OptionModel;

namespace backlight {

inline constexpr int kStates = 3; // 0 OFF, 1 ON1, 2 ON2

// SeiriNumColor(index), 0x00BBGGRR; an index outside 0..2 throws AppError(9).
uint32_t labelColour(const OptionModel& options, int index);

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

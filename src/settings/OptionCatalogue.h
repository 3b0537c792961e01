// The option catalogue: every option of the options dialog, once, in storage
// order. The enum Opt, the traits table, the OptionInfo record, its field
// visitor and the restore transfer are all generated from this one list, so
// adding an option is one line here.
//
// X(Id, "Name", Kind, ListSize, FirstValue, Group, "Control")
//   Kind       Text, Tick, Choice, ListPosition or Colour; it fixes the stored
//              field type (QString, int16_t or uint32_t).
//   ListSize   entries of the option's drop-down list (list positions only).
//   FirstValue the value the dialog's controls have when it has just loaded,
//              before the start-up model defaults (texts: always "", except
//              SeiriFixedDate, which the dialog sets to today). Choices: -1
//              selected, 0 not.
//   Group      the button group of a choice; None for other kinds.
//   Control    the object name of the dialog control that shows the option.
#pragma once

#include "core/Constants.h"

// clang-format off
#define VANTA_OPTION_CATALOGUE(X) \
    X(FareDataDir,         "FareDataDir",         Text,         0,   0,        None,          "Text2_0")          \
    X(TapeDataDir,         "TapeDataDir",         Text,         0,   0,        None,          "Text2_1")          \
    X(SeiriAutoDisp,       "SeiriAutoDisp",       Tick,         0,   0,        None,          "Check1")           \
    X(SeiriNumColor0,      "SeiriNumColor(0)",    Colour,       0,   0x008000, None,          "Command5_0")       \
    X(SeiriNumColor1,      "SeiriNumColor(1)",    Colour,       0,   0x00C000, None,          "Command5_1")       \
    X(SeiriNumColor2,      "SeiriNumColor(2)",    Colour,       0,   0xC0FFC0, None,          "Command5_2")       \
    X(SeiriNumStyle,       "SeiriNumStyle",       ListPosition, 12,  0,        None,          "Combo2")           \
    X(SeiriZeroPad,        "SeiriZeroPad",        Tick,         0,   0,        None,          "Check2")           \
    X(PanelMode0,          "PanelMode(0)",        Choice,       0,   -1,       PanelMode,     "Option3_0")        \
    X(PanelMode1,          "PanelMode(1)",        Choice,       0,   0,        PanelMode,     "Option3_1")        \
    X(PanelBuiltIn0,       "PanelBuiltIn(0)",     Choice,       0,   -1,       PanelOff,      "Option3_7")        \
    X(PanelUser0,          "PanelUser(0)",        Choice,       0,   0,        PanelOff,      "Option3_6")        \
    X(PanelBuiltIn1,       "PanelBuiltIn(1)",     Choice,       0,   -1,       PanelOn1,      "Option3_3")        \
    X(PanelUser1,          "PanelUser(1)",        Choice,       0,   0,        PanelOn1,      "Option3_2")        \
    X(PanelBuiltIn2,       "PanelBuiltIn(2)",     Choice,       0,   -1,       PanelOn2,      "Option3_4")        \
    X(PanelUser2,          "PanelUser(2)",        Choice,       0,   0,        PanelOn2,      "Option3_5")        \
    X(PanelPath0,          "PanelPath(0)",        Text,         0,   0,        None,          "txtSelectPanel_0") \
    X(PanelPath1,          "PanelPath(1)",        Text,         0,   0,        None,          "txtSelectPanel_1") \
    X(PanelPath2,          "PanelPath(2)",        Text,         0,   0,        None,          "txtSelectPanel_2") \
    X(DegitBackColor,      "DegitBackColor",      Colour,       0,   0x808080, None,          "Command8_0")       \
    X(DegitBaseColor,      "DegitBaseColor",      Colour,       0,   0x969696, None,          "Command8_1")       \
    X(DegitLitColor,       "DegitLitColor",       Colour,       0,   0x72D2F8, None,          "Command8_2")       \
    X(InfoStopOn,          "InfoStopOn",          Tick,         0,   0,        None,          "Check3_0")         \
    X(InfoStopCell,        "InfoStopCell",        ListPosition, panel::kFareCells,   0,        None,          "Combo4_0")         \
    X(InfoStopFromZero,    "InfoStopFromZero",    Tick,         0,   0,        None,          "Check3_4")         \
    X(InfoSeiriOn,         "InfoSeiriOn",         Tick,         0,   0,        None,          "Check3_1")         \
    X(InfoSeiriCell,       "InfoSeiriCell",       ListPosition, panel::kFareCells,   0,        None,          "Combo4_1")         \
    X(InfoRouteOn,         "InfoRouteOn",         Tick,         0,   0,        None,          "Check3_2")         \
    X(InfoRouteCell,       "InfoRouteCell",       ListPosition, panel::kFareCells,   0,        None,          "Combo4_2")         \
    X(InfoColumnOn,        "InfoColumnOn",        Tick,         0,   0,        None,          "Check3_3")         \
    X(InfoColumn,          "InfoColumn",          ListPosition, faretable::kColumns, 0,        None,          "Combo4_4")         \
    X(InfoColumnCell,      "InfoColumnCell",      ListPosition, panel::kFareCells,   0,        None,          "Combo4_3")         \
    X(ChimeiBackColor,     "ChimeiBackColor",     Colour,       0,   0x808080, None,          "Command9_0")       \
    X(ChimeiForeColor,     "ChimeiForeColor",     Colour,       0,   0x00FFFF, None,          "Command9_1")       \
    X(ChimeiFontMode,      "ChimeiFontMode",      ListPosition, 5,   -1,       None,          "Combo3")           \
    X(ChimeiFontBold,      "ChimeiFontBold",      Tick,         0,   0,        None,          "Check4")           \
    X(SoundFile0,          "SoundFile(0)",        Text,         0,   0,        None,          "txtSelectSound_0") \
    X(SoundFile1,          "SoundFile(1)",        Text,         0,   0,        None,          "txtSelectSound_1") \
    X(StepSoundAlways,     "StepSoundAlways",     Choice,       0,   -1,       StepSound,     "Option2_0")        \
    X(StepSoundByColumn,   "StepSoundByColumn",   Choice,       0,   0,        StepSound,     "Option2_1")        \
    X(StepSoundSync,       "StepSoundSync",       Choice,       0,   0,        StepSoundPlay, "Option6_0")        \
    X(StepSoundAsync,      "StepSoundAsync",      Choice,       0,   -1,       StepSoundPlay, "Option6_1")        \
    X(SoundFile7,          "SoundFile(7)",        Text,         0,   0,        None,          "txtSelectSound_7") \
    X(StepSoundColumn,     "StepSoundColumn",     ListPosition, faretable::kColumns, 0,        None,          "Combo1")           \
    X(SoundFile8,          "SoundFile(8)",        Text,         0,   0,        None,          "txtSelectSound_8") \
    X(SoundFile9,          "SoundFile(9)",        Text,         0,   0,        None,          "txtSelectSound_9") \
    X(SoundFile10,         "SoundFile(10)",       Text,         0,   0,        None,          "txtSelectSound_10")\
    X(TapeSoundAlways,     "TapeSoundAlways",     Choice,       0,   -1,       TapeSound,     "Option2_2")        \
    X(TapeSoundByFlag,     "TapeSoundByFlag",     Choice,       0,   0,        TapeSound,     "Option2_3")        \
    X(TapeSoundSync,       "TapeSoundSync",       Choice,       0,   -1,       TapeSoundPlay, "Option7_0")        \
    X(TapeSoundAsync,      "TapeSoundAsync",      Choice,       0,   0,        TapeSoundPlay, "Option7_1")        \
    X(SoundFile3,          "SoundFile(3)",        Text,         0,   0,        None,          "txtSelectSound_3") \
    X(SoundFile4,          "SoundFile(4)",        Text,         0,   0,        None,          "txtSelectSound_4") \
    X(SoundFile5,          "SoundFile(5)",        Text,         0,   0,        None,          "txtSelectSound_5") \
    X(SoundFile6,          "SoundFile(6)",        Text,         0,   0,        None,          "txtSelectSound_6") \
    X(UseSeiriPrev,        "UseSeiriPrev",        Tick,         0,   0,        None,          "chkUseSeiriPrev")  \
    X(SeiriPlgPath,        "SeiriPlgPath",        Text,         0,   0,        None,          "txtSeiriPlgDir")   \
    X(SeiriDateAtPrint,    "SeiriDateAtPrint",    Choice,       0,   -1,       TicketDate,     "Option4_0")        \
    X(SeiriDateAtRouteSet, "SeiriDateAtRouteSet", Choice,       0,   0,        TicketDate,     "Option4_1")        \
    X(SeiriDateFixed,      "SeiriDateFixed",      Choice,       0,   0,        TicketDate,     "Option4_2")        \
    X(SeiriFixedDate,      "SeiriFixedDate",      Text,         0,   0,        None,          "Label10")
// clang-format on

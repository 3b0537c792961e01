// The plain records in which settings travel to and from the settings file.
// They are filled just before saving and applied just after loading; between
// those moments the windows and the option store hold the truth. The one
// live table is CustomColors, which the colour picker edits in place.
#pragma once

#include "core/Constants.h"
#include "settings/OptionModel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <type_traits>

// Every option in storage order, named as its Opt. Ticks, choices (-1
// selected, 0 not) and list positions are 16-bit, colours 32-bit.
struct OptionInfo
{
    QString FareDataDir;
    QString TapeDataDir;
    int16_t SeiriAutoDisp{};
    uint32_t SeiriNumColor0{};
    uint32_t SeiriNumColor1{};
    uint32_t SeiriNumColor2{};
    int16_t SeiriNumStyle{};
    int16_t SeiriZeroPad{};
    int16_t PanelMode0{};
    int16_t PanelMode1{};
    int16_t PanelBuiltIn0{};
    int16_t PanelUser0{};
    int16_t PanelBuiltIn1{};
    int16_t PanelUser1{};
    int16_t PanelBuiltIn2{};
    int16_t PanelUser2{};
    QString PanelPath0;
    QString PanelPath1;
    QString PanelPath2;
    uint32_t DegitBackColor{};
    uint32_t DegitBaseColor{};
    uint32_t DegitLitColor{};
    int16_t InfoStopOn{};
    int16_t InfoStopCell{};
    int16_t InfoStopFromZero{};
    int16_t InfoSeiriOn{};
    int16_t InfoSeiriCell{};
    int16_t InfoRouteOn{};
    int16_t InfoRouteCell{};
    int16_t InfoColumnOn{};
    int16_t InfoColumn{};
    int16_t InfoColumnCell{};
    uint32_t ChimeiBackColor{};
    uint32_t ChimeiForeColor{};
    int16_t ChimeiFontMode{};
    int16_t ChimeiFontBold{};
    QString SoundFile0;
    QString SoundFile1;
    int16_t StepSoundAlways{};
    int16_t StepSoundByColumn{};
    int16_t StepSoundSync{};
    int16_t StepSoundAsync{};
    QString SoundFile7;
    int16_t StepSoundColumn{};
    QString SoundFile8;
    QString SoundFile9;
    QString SoundFile10;
    int16_t TapeSoundAlways{};
    int16_t TapeSoundByFlag{};
    int16_t TapeSoundSync{};
    int16_t TapeSoundAsync{};
    QString SoundFile3;
    QString SoundFile4;
    QString SoundFile5;
    QString SoundFile6;
    int16_t UseSeiriPrev{};
    QString SeiriPlgPath;
    int16_t SeiriDateAtPrint{};
    int16_t SeiriDateAtRouteSet{};
    int16_t SeiriDateFixed{};
    QString SeiriFixedDate;

    bool operator==(const OptionInfo&) const = default;
};

// Calls f(Opt, field&) for every OptionInfo field in storage order.
template <class Info, class F>
requires std::is_same_v<std::remove_const_t<Info>, OptionInfo>
void forEachOptionField(Info& r, F&& f)
{
    f(Opt::FareDataDir, r.FareDataDir);
    f(Opt::TapeDataDir, r.TapeDataDir);
    f(Opt::SeiriAutoDisp, r.SeiriAutoDisp);
    f(Opt::SeiriNumColor0, r.SeiriNumColor0);
    f(Opt::SeiriNumColor1, r.SeiriNumColor1);
    f(Opt::SeiriNumColor2, r.SeiriNumColor2);
    f(Opt::SeiriNumStyle, r.SeiriNumStyle);
    f(Opt::SeiriZeroPad, r.SeiriZeroPad);
    f(Opt::PanelMode0, r.PanelMode0);
    f(Opt::PanelMode1, r.PanelMode1);
    f(Opt::PanelBuiltIn0, r.PanelBuiltIn0);
    f(Opt::PanelUser0, r.PanelUser0);
    f(Opt::PanelBuiltIn1, r.PanelBuiltIn1);
    f(Opt::PanelUser1, r.PanelUser1);
    f(Opt::PanelBuiltIn2, r.PanelBuiltIn2);
    f(Opt::PanelUser2, r.PanelUser2);
    f(Opt::PanelPath0, r.PanelPath0);
    f(Opt::PanelPath1, r.PanelPath1);
    f(Opt::PanelPath2, r.PanelPath2);
    f(Opt::DegitBackColor, r.DegitBackColor);
    f(Opt::DegitBaseColor, r.DegitBaseColor);
    f(Opt::DegitLitColor, r.DegitLitColor);
    f(Opt::InfoStopOn, r.InfoStopOn);
    f(Opt::InfoStopCell, r.InfoStopCell);
    f(Opt::InfoStopFromZero, r.InfoStopFromZero);
    f(Opt::InfoSeiriOn, r.InfoSeiriOn);
    f(Opt::InfoSeiriCell, r.InfoSeiriCell);
    f(Opt::InfoRouteOn, r.InfoRouteOn);
    f(Opt::InfoRouteCell, r.InfoRouteCell);
    f(Opt::InfoColumnOn, r.InfoColumnOn);
    f(Opt::InfoColumn, r.InfoColumn);
    f(Opt::InfoColumnCell, r.InfoColumnCell);
    f(Opt::ChimeiBackColor, r.ChimeiBackColor);
    f(Opt::ChimeiForeColor, r.ChimeiForeColor);
    f(Opt::ChimeiFontMode, r.ChimeiFontMode);
    f(Opt::ChimeiFontBold, r.ChimeiFontBold);
    f(Opt::SoundFile0, r.SoundFile0);
    f(Opt::SoundFile1, r.SoundFile1);
    f(Opt::StepSoundAlways, r.StepSoundAlways);
    f(Opt::StepSoundByColumn, r.StepSoundByColumn);
    f(Opt::StepSoundSync, r.StepSoundSync);
    f(Opt::StepSoundAsync, r.StepSoundAsync);
    f(Opt::SoundFile7, r.SoundFile7);
    f(Opt::StepSoundColumn, r.StepSoundColumn);
    f(Opt::SoundFile8, r.SoundFile8);
    f(Opt::SoundFile9, r.SoundFile9);
    f(Opt::SoundFile10, r.SoundFile10);
    f(Opt::TapeSoundAlways, r.TapeSoundAlways);
    f(Opt::TapeSoundByFlag, r.TapeSoundByFlag);
    f(Opt::TapeSoundSync, r.TapeSoundSync);
    f(Opt::TapeSoundAsync, r.TapeSoundAsync);
    f(Opt::SoundFile3, r.SoundFile3);
    f(Opt::SoundFile4, r.SoundFile4);
    f(Opt::SoundFile5, r.SoundFile5);
    f(Opt::SoundFile6, r.SoundFile6);
    f(Opt::UseSeiriPrev, r.UseSeiriPrev);
    f(Opt::SeiriPlgPath, r.SeiriPlgPath);
    f(Opt::SeiriDateAtPrint, r.SeiriDateAtPrint);
    f(Opt::SeiriDateAtRouteSet, r.SeiriDateAtRouteSet);
    f(Opt::SeiriDateFixed, r.SeiriDateFixed);
    f(Opt::SeiriFixedDate, r.SeiriFixedDate);
}

// The operation panel's persisted state.
struct CtrlDataInfo
{
    int16_t EntryMode{};
    int32_t ScrollSpeed{};
    int32_t ScrollWait{};
    int16_t NightFare{};
    int16_t PreviewOpen{};
    int32_t WinLeft{}; // 1/1440 inch
    int32_t WinTop{};

    bool operator==(const CtrlDataInfo&) const = default;
};

// The main window's position, in 1/1440 inch.
struct FormInfo
{
    int32_t WinLeft{};
    int32_t WinTop{};

    bool operator==(const FormInfo&) const = default;
};

// Three properties of one fare cell.
struct DegitInfo
{
    int16_t Shift{};
    int16_t ZeroMode{};
    int16_t FillZero{};

    bool operator==(const DegitInfo&) const = default;
};

inline constexpr int kDegitCount = panel::kFareCells;
inline constexpr int kCustomColorCount = 17;

// Everything the settings file holds, in one object the dialog can reach.
struct SettingsRecords
{
    OptionInfo optionInfo;
    CtrlDataInfo ctrlDataInfo;
    FormInfo formInfo;
    std::array<DegitInfo, kDegitCount> degitInfo{}; // [i - 1] for Degit(i)
    // The colour picker's custom colours, 0x00BBGGRR; all 0 at first start.
    std::array<uint32_t, kCustomColorCount> CustomColors{};
};

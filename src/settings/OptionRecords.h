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

// The stored field type of each kind: ticks, choices (-1 selected, 0 not) and
// list positions are 16-bit, colours 32-bit.
template <OptionKind K> struct OptionStorage
{
    using type = int16_t;
};
template <> struct OptionStorage<OptionKind::Colour>
{
    using type = uint32_t;
};
template <> struct OptionStorage<OptionKind::Text>
{
    using type = QString;
};

// Every option in storage order, named as its Opt.
struct OptionInfo
{
#define VANTA_OPTION_FIELD(id, name, kind, size, first, group, control)                            \
    OptionStorage<OptionKind::kind>::type id{};
    VANTA_OPTION_CATALOGUE(VANTA_OPTION_FIELD)
#undef VANTA_OPTION_FIELD

    bool operator==(const OptionInfo&) const = default;
};

// Calls f(Opt, field&) for every OptionInfo field in storage order.
template <class Info, class F>
requires std::is_same_v<std::remove_const_t<Info>, OptionInfo>
void forEachOptionField(Info& r, F&& f)
{
#define VANTA_OPTION_VISIT(id, name, kind, size, first, group, control) f(Opt::id, r.id);
    VANTA_OPTION_CATALOGUE(VANTA_OPTION_VISIT)
#undef VANTA_OPTION_VISIT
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

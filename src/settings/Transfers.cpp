// The transfers between the settings records and the live state.
#include "settings/Transfers.h"

#include "core/Constants.h"

#include "core/Errors.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// Explicit, so that the result does not depend on the floating-point
// rounding mode in force.
double roundHalfEven(double v)
{
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

void put(OptionModel& model, Opt id, const QString& value)
{
    model.setText(id, value);
}

void put(OptionModel& model, Opt id, uint32_t value)
{
    model.setColour(id, value);
}

void put(OptionModel& model, Opt id, int16_t value)
{
    switch (OptionModel::kind(id)) {
    case OptionKind::Tick:
        model.setTick(id, value);
        break;
    case OptionKind::Choice:
        model.setChoice(id, value);
        break;
    case OptionKind::ListPosition:
        model.setListPos(id, value);
        break;
    case OptionKind::Colour:
    case OptionKind::Text:
        Q_ASSERT_X(false, "SetOptionInfo", "16-bit field of a wide kind");
        break;
    }
}

// A slider's value is 16-bit: a wider stored value overflows on the way in,
// one that fits but lies outside the slider's range is rejected by it.
int16_t sliderValueFor(int32_t stored, slider::Range range)
{
    if (stored < std::numeric_limits<int16_t>::min() ||
        stored > std::numeric_limits<int16_t>::max())
        throw AppError(err::Overflow);
    if (stored < range.minimum || stored > range.maximum)
        throw AppError(err::InvalidProperty);
    return static_cast<int16_t>(stored);
}

// A check box takes 0, 1 and 2.
int16_t tickFor(int16_t stored)
{
    if (stored < 0 || stored > 2)
        throw AppError(err::InvalidProperty);
    return stored;
}

OptionHooks& noHooks()
{
    static OptionHooks hooks;
    return hooks;
}

} // namespace

int32_t twips::fromPixels(double px)
{
    const double t = roundHalfEven(px * kPerPixel);
    if (!(t > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (t >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

int twips::toPixels(int32_t twips)
{
    return static_cast<int>(roundHalfEven(static_cast<double>(twips) / kPerPixel));
}

OptionInfo GetOptionInfo(const OptionModel& model)
{
    OptionInfo info;
    forEachOptionField(info, [&model](Opt id, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString>) {
            field = model.text(id);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            field = model.colour(id);
        } else {
            switch (OptionModel::kind(id)) {
            case OptionKind::Tick:
                field = model.tick(id);
                break;
            case OptionKind::Choice:
                field = model.choice(id);
                break;
            default:
                field = model.listPos(id);
                break;
            }
        }
    });
    return info;
}

void SetOptionInfo(OptionModel& model, const OptionInfo& r, OptionHooks& hooks)
{
    auto set = [&model](Opt id, const auto& value) { put(model, id, value); };

    set(Opt::FareDataDir, r.FareDataDir);
    set(Opt::TapeDataDir, r.TapeDataDir);

    set(Opt::SeiriAutoDisp, r.SeiriAutoDisp);

    set(Opt::SeiriNumColor0, r.SeiriNumColor0);
    set(Opt::SeiriNumColor1, r.SeiriNumColor1);
    set(Opt::SeiriNumColor2, r.SeiriNumColor2);

    set(Opt::SeiriNumStyle, r.SeiriNumStyle);
    set(Opt::SeiriZeroPad, r.SeiriZeroPad);

    set(Opt::PanelMode0, r.PanelMode0);
    set(Opt::PanelMode1, r.PanelMode1);
    set(Opt::PanelBuiltIn0, r.PanelBuiltIn0);
    set(Opt::PanelUser0, r.PanelUser0);
    set(Opt::PanelBuiltIn1, r.PanelBuiltIn1);
    set(Opt::PanelUser1, r.PanelUser1);
    set(Opt::PanelBuiltIn2, r.PanelBuiltIn2);
    set(Opt::PanelUser2, r.PanelUser2);

    set(Opt::PanelPath0, r.PanelPath0);
    set(Opt::PanelPath1, r.PanelPath1);
    set(Opt::PanelPath2, r.PanelPath2);

    // The restored panel settings take effect for the current backlight state.
    hooks.backlightSwitch(hooks.selectedBacklight());

    set(Opt::DegitBackColor, r.DegitBackColor);
    set(Opt::DegitBaseColor, r.DegitBaseColor);
    set(Opt::DegitLitColor, r.DegitLitColor);
    hooks.applyDegitPreviewColours();

    set(Opt::InfoStopOn, r.InfoStopOn);
    set(Opt::InfoStopCell, r.InfoStopCell);
    set(Opt::InfoStopFromZero, r.InfoStopFromZero);
    set(Opt::InfoSeiriOn, r.InfoSeiriOn);
    set(Opt::InfoSeiriCell, r.InfoSeiriCell);
    set(Opt::InfoRouteOn, r.InfoRouteOn);
    set(Opt::InfoRouteCell, r.InfoRouteCell);
    set(Opt::InfoColumnOn, r.InfoColumnOn);
    set(Opt::InfoColumn, r.InfoColumn);
    set(Opt::InfoColumnCell, r.InfoColumnCell);

    set(Opt::ChimeiBackColor, r.ChimeiBackColor);
    set(Opt::ChimeiForeColor, r.ChimeiForeColor);
    set(Opt::ChimeiFontMode, r.ChimeiFontMode);
    set(Opt::ChimeiFontBold, r.ChimeiFontBold);

    set(Opt::SoundFile0, r.SoundFile0);
    set(Opt::SoundFile1, r.SoundFile1);
    set(Opt::StepSoundSync, r.StepSoundSync);
    set(Opt::StepSoundAsync, r.StepSoundAsync);
    set(Opt::StepSoundAlways, r.StepSoundAlways);
    set(Opt::StepSoundByColumn, r.StepSoundByColumn);
    set(Opt::SoundFile7, r.SoundFile7);
    set(Opt::StepSoundColumn, r.StepSoundColumn);
    set(Opt::SoundFile8, r.SoundFile8);
    set(Opt::SoundFile9, r.SoundFile9);
    set(Opt::SoundFile10, r.SoundFile10);

    set(Opt::TapeSoundSync, r.TapeSoundSync);
    set(Opt::TapeSoundAsync, r.TapeSoundAsync);
    set(Opt::TapeSoundAlways, r.TapeSoundAlways);
    set(Opt::TapeSoundByFlag, r.TapeSoundByFlag);
    set(Opt::SoundFile3, r.SoundFile3);
    set(Opt::SoundFile4, r.SoundFile4);
    set(Opt::SoundFile5, r.SoundFile5);
    set(Opt::SoundFile6, r.SoundFile6);

    set(Opt::UseSeiriPrev, r.UseSeiriPrev);
    set(Opt::SeiriPlgPath, r.SeiriPlgPath);

    set(Opt::SeiriDateAtPrint, r.SeiriDateAtPrint);
    set(Opt::SeiriDateAtRouteSet, r.SeiriDateAtRouteSet);
    set(Opt::SeiriDateFixed, r.SeiriDateFixed);
    set(Opt::SeiriFixedDate, r.SeiriFixedDate);

    // The path as the store now holds it; the result is not looked at.
    (void)hooks.SetPlgin(model.text(Opt::SeiriPlgPath));
}

void SetOptionInfo(OptionModel& model, const OptionInfo& info)
{
    SetOptionInfo(model, info, noHooks());
}

CtrlDataInfo GetCtrlDataInfo(const CtrlPanelState& panel)
{
    const QPointF pos = panel.windowPos();
    CtrlDataInfo info;
    info.EntryMode = panel.entryMode();
    info.ScrollSpeed = panel.sliderValue(slider::Speed);
    info.ScrollWait = panel.sliderValue(slider::Wait);
    info.NightFare = panel.nightFare();
    info.PreviewOpen = panel.previewOpen();
    info.WinLeft = twips::fromPixels(pos.x());
    info.WinTop = twips::fromPixels(pos.y());
    return info;
}

void SetCtrlDataInfo(CtrlPanelState& panel, const CtrlDataInfo& info)
{
    panel.moveWindowLeft(twips::toPixels(info.WinLeft));
    panel.moveWindowTop(twips::toPixels(info.WinTop));
    panel.setSliderValue(slider::Speed,
                         sliderValueFor(info.ScrollSpeed, slider::range(slider::Speed)));
    panel.setSliderValue(slider::Wait,
                         sliderValueFor(info.ScrollWait, slider::range(slider::Wait)));
    panel.setEntryMode(info.EntryMode);
    panel.setPreviewOpen(tickFor(info.PreviewOpen));
    panel.setNightFare(tickFor(info.NightFare));
    panel.entryFrameDoubleClick(info.EntryMode);
}

FormInfo GetFormInfo(const MainWindowState& window)
{
    const QPointF pos = window.windowPos();
    return {twips::fromPixels(pos.x()), twips::fromPixels(pos.y())};
}

void SetFormInfo(MainWindowState& window, const FormInfo& info)
{
    window.moveTo(twips::toPixels(info.WinLeft), twips::toPixels(info.WinTop));
}

// The transfers between the settings records and the live state.
#include "settings/Transfers.h"

#include "core/Constants.h"

#include "core/Errors.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Explicit, so that the result does not depend on the floating-point
// rounding mode in force.
double roundHalfEven(double v)
{
    // Flooring leaves a rest that is never negative, so one test serves both signs: 2.5 stays 2,
    // 3.5 becomes 4, and -1.5 floors to -2, which is even and stays.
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

// Ticks, choices and list positions share one field type, so overloading cannot tell them apart
// and the option's kind picks the setter. Texts and colours reach the two overloads above by their
// own types.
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
    // Tested first so that 40000 reports Overflow, while 2500 as a scroll speed, whose range ends
    // at 2000, passes here and reports InvalidProperty below. It also keeps the final cast from
    // changing the value.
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

} // namespace

// Works in double until the result is known to fit. For example, 10.5 pixels make 157.5, which
// goes to the even neighbour 158.
int32_t twips::fromPixels(double px)
{
    const double t = roundHalfEven(px * kPerPixel);
    // Written as a negation so that NaN, which fails every comparison, also ends here; casting it,
    // or a value beyond int32, would be undefined.
    if (!(t > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (t >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

// With 15 to the pixel, a whole number of twips never lands exactly on a half: 7 gives 0 and 8
// gives 1. Whole pixels stored by fromPixels come back unchanged unless they were saturated.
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
            // Only list positions are left for this branch, since texts and colours were taken by
            // the type tests above.
            default:
                field = model.listPos(id);
                break;
            }
        }
    });
    return info;
}

std::array<Opt, kOptionCount> optionRestoreOrder()
{
    // Storage order, except that each sound group's play mode (sync, async) is
    // restored before its choice of sound (always, by column or flag).
    constexpr std::array<std::pair<Opt, std::array<Opt, 2>>, 2> kMovedBefore{{
        {Opt::StepSoundAlways, {Opt::StepSoundSync, Opt::StepSoundAsync}},
        {Opt::TapeSoundAlways, {Opt::TapeSoundSync, Opt::TapeSoundAsync}},
    }};
    const auto isMoved = [&](Opt id) {
        for (const auto& [before, moved] : kMovedBefore)
            if (moved[0] == id || moved[1] == id)
                return true;
        return false;
    };
    std::array<Opt, kOptionCount> order{};
    size_t n = 0;
    for (const OptionTraits& t : kOptionTraits) {
        // On reaching StepSoundAlways this writes StepSoundSync and StepSoundAsync, and the line
        // after the loop adds StepSoundAlways itself. When the two moved options come up at their
        // own places, isMoved drops them, so they are not restored twice.
        for (const auto& [before, moved] : kMovedBefore) {
            if (before == t.id) {
                order[n++] = moved[0];
                order[n++] = moved[1];
            }
        }
        if (!isMoved(t.id))
            order[n++] = t.id;
    }
    Q_ASSERT(n == order.size());
    return order;
}

void SetOptionInfo(OptionModel& model, const OptionInfo& r, const OptionHooks& hooks)
{
    // In each generated case the type of the record's field chooses the put overload. An exception
    // from a put leaves the loop at once, so the remaining options, their hooks and the plug-in
    // call are skipped.
    for (const Opt id : optionRestoreOrder()) {
        switch (id) {
#define VANTA_OPTION_RESTORE(oid, name, kind, size, first, group, control)                         \
    case Opt::oid:                                                                                 \
        put(model, Opt::oid, r.oid);                                                               \
        break;
            VANTA_OPTION_CATALOGUE(VANTA_OPTION_RESTORE)
#undef VANTA_OPTION_RESTORE
        }
        // The restored panel settings take effect for the current backlight state.
        if (id == Opt::PanelPath2 && hooks.reapplyBacklight)
            hooks.reapplyBacklight();
        // Like the backlight call above, this runs in the middle of the loop: options later in the
        // order have not been restored yet when it is called.
        if (id == Opt::DegitLitColor && hooks.applyDigitPreviewColours)
            hooks.applyDigitPreviewColours();
    }
    // The path as the store now holds it.
    if (hooks.SetPlgin)
        hooks.SetPlgin(model.text(Opt::SeiriPlgPath));
}

CtrlDataInfo GetCtrlDataInfo(const CtrlPanelState& panel)
{
    // Taken once, so that both stored coordinates belong to the same position.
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

// Each value is checked only when its turn comes. With a scroll wait of 3500, the window has moved
// and the speed is set by the time InvalidProperty is thrown, while the entry mode and both check
// boxes have not been touched.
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
    // The stored mode is passed on unchecked, here as the frame's index; a value other than 0 or 1
    // is ignored by this call rather than rejected.
    panel.entryFrameDoubleClick(info.EntryMode);
}

FormInfo GetFormInfo(const MainWindowState& window)
{
    const QPointF pos = window.windowPos();
    return {twips::fromPixels(pos.x()), twips::fromPixels(pos.y())};
}

// No value is rejected here: a position outside the screen is passed on as it is, and bringing the
// window back within reach is left to the caller.
void SetFormInfo(MainWindowState& window, const FormInfo& info)
{
    window.moveTo(twips::toPixels(info.WinLeft), twips::toPixels(info.WinTop));
}

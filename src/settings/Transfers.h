// The six transfers between the settings records and the live state: the
// option store, the operation panel and the main window. Restoring goes
// through the same setters a user's edit would, in a fixed order, so the
// change handling of each control runs as it would by hand. A value a
// control would reject throws AppError(380) at its step (a slider value beyond
// 16 bits overflows first, AppError(6)); the steps before it stay applied.
#pragma once

#include "settings/OptionModel.h"
#include "settings/OptionRecords.h"

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// Calls SetOptionInfo makes into windows other than the options dialog's
// store; one left empty does nothing. shell/Application plugs in the
// operation panel's backlight switch, the dialog and the plug-in setup.
struct OptionHooks
{
    // The backlight switch runs again for the selected state (OFF, ON1, else ON2).
    std::function<void()> reapplyBacklight;
    // The dialog's preview cell Q_Degit1 takes the three digit colours.
    std::function<void()> applyDigitPreviewColours;
    // Loads the ticket plug-in; an empty path loads nothing. The result is not looked at.
    std::function<void(const QString& path)> SetPlgin;
};

// frmCtl's persisted state, implemented by frmCtl (views/). Setters behave like the controls:
// setting a value equal to the current one changes nothing.
class CtrlPanelState
{
public:
    virtual ~CtrlPanelState() = default;
    virtual QPointF windowPos() const = 0; // pixels, top-left on the screen
    virtual void moveWindowLeft(int px) = 0;
    virtual void moveWindowTop(int px) = 0;
    // HScroll1(index): 0 scroll speed (1..2000), 1 scroll wait (0..3000).
    virtual int16_t sliderValue(int index) const = 0;
    virtual void setSliderValue(int index, int16_t value) = 0; // value within range
    virtual int16_t entryMode() const = 0;
    virtual void setEntryMode(int16_t value) = 0;
    virtual int16_t nightFare() const = 0; // Check2
    virtual void setNightFare(int16_t value) = 0;
    virtual int16_t previewOpen() const = 0; // Check4
    virtual void setPreviewOpen(int16_t value) = 0;
    // The route-entry frame double click; it ignores indexes other than 0 and 1.
    virtual void entryFrameDoubleClick(int16_t index) = 0;
};

// Form1's position. Implemented by Form1 (views/).
class MainWindowState
{
public:
    virtual ~MainWindowState() = default;
    virtual QPointF windowPos() const = 0; // pixels
    virtual void moveTo(int leftPx, int topPx) = 0;
};

// Stored window positions are 1/1440 inch, 15 per pixel at 96 dpi.
namespace twips {
inline constexpr int kPerPixel = 15;
// Nearest whole number, halves to the even neighbour; saturates at int32.
int32_t fromPixels(double px);
// Nearest pixel, halves to the even neighbour.
int toPixels(int32_t twips);
} // namespace twips

// Reading has no side effects.
OptionInfo GetOptionInfo(const OptionModel& model);
// The order in which SetOptionInfo restores the options.
std::array<Opt, kOptionCount> optionRestoreOrder();
void SetOptionInfo(OptionModel& model, const OptionInfo& info, const OptionHooks& hooks = {});

CtrlDataInfo GetCtrlDataInfo(const CtrlPanelState& panel);
void SetCtrlDataInfo(CtrlPanelState& panel, const CtrlDataInfo& info);

FormInfo GetFormInfo(const MainWindowState& window);
void SetFormInfo(MainWindowState& window, const FormInfo& info);

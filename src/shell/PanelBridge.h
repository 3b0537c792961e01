// The seams of the other folders, implemented on the real windows: Form1's
// cells, strip and labels, frmCtl's controls and both windows' positions.
#pragma once

#include "fare/FareDisplay.h"
#include "fare/PanelControls.h"
#include "panel/BacklightButtons.h"
#include "panel/TicketLabelWidgets.h"
#include "panel/SetPlgin.h"
#include "settings/Transfers.h"
#include "ui/DisplayOptions.h"

class Form1;
class Prompter;
class frmOption;
class PlginSetup;
class RouteControls;
class RouteOperation;
class ScrollSliders;
class TicketPreviewPane;
class frmCtl;

// Route setting, stepping and display clear on Form1's cells and strip.
class FareDisplayBridge final : public FareDisplay
{
public:
    explicit FareDisplayBridge(Form1& form1) : m_form1(form1) {}

    // Cells count from 1 to 24; 0 reaches Form1's hidden spare cell.
    void setCellValue(int cell, const QVariant& value) override;
    void ResetDegit(int cell, bool lit) override;
    // Queued events are handled inside this call and processPendingInput, so other handlers can
    // run in the middle of the caller's work. The caller's state must be consistent before either
    // call.
    void processPendingEvents() override;
    void processPendingInput() override;
    void SetChimei(const QString& name) override;

private:
    // Borrowed, like the other references held by the bridges here: nothing in these classes
    // deletes a window, and each window must outlive the use of its bridge.
    Form1& m_form1;
};

// The clock cells and the slider frame, which display clear locks.
class PanelControlsBridge final : public PanelControls
{
public:
    PanelControlsBridge(Form1& form1, ScrollSliders& sliders) : m_form1(form1), m_sliders(sliders)
    {
    }

    // The cells go on showing the last time written; setClockCellsBlank empties them.
    void stopClockTimer() override;
    void setClockCellsBlank() override;
    // The first tick comes a full interval after the start, so blanked cells stay blank for one
    // second. Calling this while the timer runs begins the interval again.
    void startClockTimerIfVisible() override;
    void setSliderFrameEnabled(bool enabled) override;

private:
    Form1& m_form1;
    ScrollSliders& m_sliders;
};

// The backlight switch's targets: Form1's picture, picture holders and labels.
class PanelFaceBridge final : public PanelFace
{
public:
    explicit PanelFaceBridge(Form1& form1) : m_form1(form1) {}

    QImage builtInPicture(int index) const override;
    void setPicture(const QImage& picture) override;
    // Colours the same labels as DisplayOptionsBridge::setLabelColour, so the later of the two
    // calls decides what is shown.
    void setLabelColour(uint32_t colour) override;

private:
    Form1& m_form1;
};

// SetProp's targets on Form1 and the operation panel.
class DisplayOptionsBridge final : public DisplayOptions
{
public:
    DisplayOptionsBridge(Form1& form1, BacklightButtons& backlight, Prompter& prompter);

    void setLabelsVisible(bool visible) override;
    void SeirikenNumSet(int16_t style, int16_t zeroPad) override;
    void setLabelColour(uint32_t colour) override;
    // The colours go to setBackColor, setBaseForeColor and setDegitForeColor in this order. All
    // three have the same type, so the compiler does not notice swapped arguments.
    void setFareCellColours(uint32_t back, uint32_t base, uint32_t lit) override;
    void setClockCellColours(uint32_t back, uint32_t base, uint32_t lit) override;
    void setStopNameColours(uint32_t back, uint32_t fore) override;
    void setChimeiFontMode(int16_t mode) override;
    void setChimeiFontBold(bool bold) override;
    // Gives the buttons' own number unchanged; OptionHooksBridge::selectedBacklight is the one
    // that narrows it.
    int selectedBacklight() const override;
    void backlightSwitch(int index) override;

private:
    Form1& m_form1;
    BacklightButtons& m_backlight;
    // Kept only to be passed on by SeirikenNumSet.
    Prompter& m_prompter;
    TicketLabelWidgets m_labels;
};

// The calls SetOptionInfo makes into the other windows while restoring.
class OptionHooksBridge final : public OptionHooks
{
public:
    // Takes the DisplayOptions interface and not the bridge above, so another implementation can
    // stand in for it.
    OptionHooksBridge(DisplayOptions& displays, frmOption& dialog, PlginSetup& plgin)
        : m_displays(displays), m_dialog(dialog), m_plgin(plgin)
    {
    }

    int selectedBacklight() const override;
    void backlightSwitch(int index) override;
    void applyDigitPreviewColours() override;
    int32_t SetPlgin(const QString& path) override;

private:
    DisplayOptions& m_displays;
    frmOption& m_dialog;
    PlginSetup& m_plgin;
};

// The options dialog's ticket preview page, where SetPlgin shows the plug-in.
class PlginPageBridge final : public PlginPage
{
public:
    explicit PlginPageBridge(frmOption& dialog) : m_dialog(dialog) {}
    void setPropertyLines(const QStringList& lines) override;
    // This and owner() lend out widgets that still belong to the dialog: callers must not delete
    // them or keep the pointers longer than the dialog lives.
    QWidget* txtPlginComment() override;
    void clearComment() override;
    QWidget* owner() override;

private:
    frmOption& m_dialog;
};

// frmCtl's persisted state.
class CtrlPanelBridge final : public CtrlPanelState
{
public:
    CtrlPanelBridge(frmCtl& ctl, ScrollSliders& sliders, RouteOperation& route,
                    RouteControls& controls, TicketPreviewPane& preview)
        : m_ctl(ctl), m_sliders(sliders), m_route(route), m_controls(controls), m_preview(preview)
    {
    }

    // Measured at the client area, without the window frame. The two move methods use the same
    // measure, so a saved position can be passed back to them as it is.
    QPointF windowPos() const override;
    void moveWindowLeft(int px) override;
    void moveWindowTop(int px) override;
    int16_t sliderValue(int index) const override;
    void setSliderValue(int index, int16_t value) override;
    int16_t entryMode() const override;
    void setEntryMode(int16_t value) override;
    int16_t nightFare() const override;
    void setNightFare(int16_t value) override;
    int16_t previewOpen() const override;
    void setPreviewOpen(int16_t value) override;
    // Calls RouteOperation's double-click handler, a separate way in from setEntryMode, which
    // calls its setter.
    void entryFrameDoubleClick(int16_t index) override;

private:
    // Serves the window position alone; the other state is read from and written to the parts
    // below.
    frmCtl& m_ctl;
    ScrollSliders& m_sliders;
    RouteOperation& m_route;
    RouteControls& m_controls;
    TicketPreviewPane& m_preview;
};

// Form1's position.
class Form1Position final : public MainWindowState
{
public:
    explicit Form1Position(Form1& form1) : m_form1(form1) {}
    QPointF windowPos() const override;
    // Sets both coordinates in one move, where CtrlPanelBridge moves left and top separately.
    void moveTo(int leftPx, int topPx) override;

private:
    Form1& m_form1;
};

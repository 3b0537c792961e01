// The seams that route operation and the settings transfers need, implemented
// on the real windows: Form1's cells and strip, and frmCtl's controls.
#pragma once

#include "fare/RouteDisplay.h"
#include "settings/Transfers.h"

class Form1;
class RouteControls;
class RouteOperation;
class ScrollSliders;
class frmCtl;

// What route setting, stepping and display clear do to the panels.
class RouteDisplayBridge final : public RouteDisplay
{
public:
    RouteDisplayBridge(Form1& form1, ScrollSliders& sliders);

    void setCellValue(int cell, const QVariant& value) override;
    void ResetDegit(int cell, bool lit) override;
    void processPendingEvents() override;
    void SetChimei(const QString& name) override;
    void LoadTapeData(const QString& folder, const QString& route) override;
    void clearPreview() override;
    void drawPreview(const SeirikenDraw& draw) override;
    bool nightFare() const override;
    void stopClockTimer() override;
    void setClockCellsBlank() override;
    void startClockTimerIfVisible() override;
    bool tapeAvailable() const override;
    void setTapeGroupEnabled(bool enabled) override;
    void setSliderFrameEnabled(bool enabled) override;

private:
    Form1& m_form1;
    ScrollSliders& m_sliders;
};

// frmCtl's persisted state.
class CtrlPanelBridge final : public CtrlPanelState
{
public:
    CtrlPanelBridge(frmCtl& ctl, ScrollSliders& sliders, RouteOperation& route);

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
    void entryFrameDoubleClick(int16_t index) override;

private:
    frmCtl& m_ctl;
    ScrollSliders& m_sliders;
    RouteOperation& m_route;
    int16_t m_previewOpen = 0; // the preview toggle arrives with the ticket preview
};

// Form1's position.
class Form1Position final : public MainWindowState
{
public:
    explicit Form1Position(Form1& form1) : m_form1(form1) {}
    QPointF windowPos() const override;
    void moveTo(int leftPx, int topPx) override;

private:
    Form1& m_form1;
};

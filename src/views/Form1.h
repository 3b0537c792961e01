// Form1: the fare display itself. A borderless 630 x 240 panel showing the panel
// picture, 24 fare cells under 24 ticket-number labels, and the stop-name strip.
//
// It is what the other folders drive the display through:
//   FareDisplay      (fare/)     route setting, stepping and display clear
//   PanelControls    (fare/)     the clock cells and their timer
//   PanelFace        (panel/)    the backlight switch's picture and label colour
//   DisplayOptions   (ui/)       SetProp's labels, cell colours and strip font
//   MainWindowState  (settings/) the position the settings file keeps
#pragma once

#include "core/Constants.h"
#include "fare/FareDisplay.h"
#include "fare/PanelControls.h"
#include "panel/BacklightButtons.h"
#include "settings/Transfers.h"
#include "ui/DisplayOptions.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <future>
#include <optional>

class ChimeiCtl_B;
class Clock;
class Prompter;
class QLabel;
class QTimer;
class Q_Degit;

class Form1 : public QWidget,
              public FareDisplay,
              public PanelControls,
              public PanelFace,
              public DisplayOptions,
              public MainWindowState
{
    Q_OBJECT
public:
    // prompter shows a failure of the ticket-number captions.
    Form1(Clock& clock, Prompter& prompter, QWidget* parent = nullptr);

    // 0 is the hidden spare cell, 1..24 the fare cells.
    Q_Degit* Degit(int index) const { return m_degit.at(static_cast<size_t>(index)); }
    std::array<Q_Degit*, panel::kFareCells> fareCells() const;
    Q_Degit* TimeDegit(int index) const { return m_timeDegit.at(static_cast<size_t>(index)); }
    // 0 is the hidden spare label, 1..24 the ticket numbers.
    QLabel* lblSeiriNum(int index) const { return m_lblSeiriNum.at(static_cast<size_t>(index)); }
    ChimeiCtl_B* ChimeiCtl() const { return m_stopNameCtl; }
    QTimer* Timer1() const { return m_timer1; }

    // The picture holders: 0 OFF (the built-in picture), 1 ON1, 2 ON2.
    const QImage& imgRes(int index) const;
    // The model defaults: the built-in picture shown and held for every state.
    void useBuiltInPictures();
    const QImage& picture() const;

    // Cells 1..24: style 1, then blank.
    void InitDegitStyle();
    // The round-rect window region with a 2 x 2 corner ellipse.
    void applyPanelRegion();

    void Timer1_Timer();

    // FareDisplay
    void setCellValue(int cell, const QVariant& value) override;
    void ResetDegit(int cell, bool lit) override;
    void processPendingEvents() override;
    void processPendingInput() override;
    void SetChimei(const QString& name) override;

    // PanelControls
    void stopClockTimer() override;
    void setClockCellsBlank() override;
    void startClockTimerIfVisible() override;

    // PanelFace; setLabelColour is DisplayOptions' too.
    void showBuiltInPicture(int index) override;
    // The window's picture, drawn from the top-left corner at its own size over grey.
    void setPicture(const QImage& picture) override;
    void setLabelColour(uint32_t colour) override;

    // DisplayOptions
    void setLabelsVisible(bool visible) override;
    void SeirikenNumSet(int16_t style, int16_t zeroPad) override;
    void setFareCellColours(uint32_t back, uint32_t base, uint32_t lit) override;
    void setClockCellColours(uint32_t back, uint32_t base, uint32_t lit) override;
    void setStopNameColours(uint32_t back, uint32_t fore) override;
    void setChimeiFontMode(int16_t mode) override;
    void setChimeiFontBold(bool bold) override;

    // MainWindowState
    QPointF windowPos() const override;
    void moveTo(int leftPx, int topPx) override;

signals:
    void DegitDblClick(int index);
    // Once, when the panel has painted its first frame.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // lblSeiriNum(1..24), the labels the captions and colours reach.
    std::array<QLabel*, panel::kFareCells> ticketLabels() const;
    // Draws the labels' texts off screen, which loads their face and glyphs.
    void prepareLabelText() const;

    Clock& m_clock;
    Prompter& m_prompter;
    std::array<Q_Degit*, panel::kCellSlots> m_degit{};
    std::array<Q_Degit*, 2> m_timeDegit{};
    std::array<QLabel*, panel::kCellSlots> m_lblSeiriNum{};
    // The built-in picture is drawn on a thread of its own while the windows
    // are built and shown, and taken into holder 0 where first needed: for a
    // holder shown, at the first paint.
    void takeBuiltInPicture() const;
    mutable std::future<QImage> m_builtInDrawn;
    std::future<QImage> m_iconDrawn; // taken at the first show
    mutable std::array<QImage, backlight::kStates> m_imgRes;
    bool m_builtInsHeld = false; // holders 1 and 2 hold holder 0's picture
    mutable std::optional<int> m_builtInShown; // the holder shown, not yet taken
    mutable QImage m_picture;
    ChimeiCtl_B* m_stopNameCtl = nullptr;
    QTimer* m_timer1 = nullptr;
    QPoint m_dragOffset;
    bool m_draggingByHand = false;
    bool m_painted = false;
};

// The region of a w x h window whose corners a 2 x 2 ellipse cuts.
QRegion panelRegion(int width, int height);

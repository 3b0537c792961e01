/*
 * Carries the calls of the fare, panel, settings and options code to the real windows, so that
 * those callers depend on interfaces only. Most methods pass straight through; the others convert
 * between the interfaces' 16-bit numbers, flags or colours and what the widgets take. A value read
 * back comes from the window or control at that moment, not from a copy kept here. During a
 * restore of the options the backlight takes two steps: OptionHooksBridge asks a DisplayOptions,
 * whose bridge asks the BacklightButtons.
 */
#include "shell/PanelBridge.h"

#include "core/Colour.h"
#include "core/Constants.h"
#include "fare/RouteControls.h"
#include "fare/RouteOperation.h"
#include "panel/TicketCaptions.h"
#include "panel/SetPlgin.h"
#include "panel/TicketPreviewPane.h"
#include "shell/DesktopWindow.h"
#include "shell/Form1.h"
#include "shell/frmCtl.h"
#include "ui/frmOption.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/PaintOnce.h"
#include "widgets/Q_Degit.h"
#include "widgets/ScrollSliders.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

void FareDisplayBridge::setCellValue(int cell, const QVariant& value)
{
    // Degit() looks the cell up with at(), so an index outside its array throws std::out_of_range.
    m_form1.Degit(cell)->setValue(value);
}

void FareDisplayBridge::ResetDegit(int cell, bool lit)
{
    m_form1.Degit(cell)->ResetDegit(lit);
}

void FareDisplayBridge::processPendingEvents()
{
    // Handling the pending events paints what the writes before marked, and
    // only that, so the lamp test shows before the blocking wait.
    paintonce::processEventsAndPaint();
}

void FareDisplayBridge::processPendingInput()
{
    // The step's cells and its stop name go to the screen together afterwards.
    paintonce::processEventsPaintingLater();
}

void FareDisplayBridge::SetChimei(const QString& name)
{
    m_form1.ChimeiCtl()->SetChimei(name);
}

void PanelControlsBridge::stopClockTimer()
{
    m_form1.Timer1()->stop();
}

void PanelControlsBridge::setClockCellsBlank()
{
    // Timer1's tick writes the time into both cells every second, so they stay blank only while
    // the timer is stopped: call stopClockTimer first.
    m_form1.TimeDegit(0)->setValue(QString());
    m_form1.TimeDegit(1)->setValue(QString());
}

// Form1 hides both clock cells when it builds them, so this starts nothing until cell 0 has been
// shown. Cell 0 decides for the pair.
void PanelControlsBridge::startClockTimerIfVisible()
{
    // The cell's own visibility, whether or not the panel is on screen yet.
    if (!m_form1.TimeDegit(0)->isHidden())
        m_form1.Timer1()->start();
}

void PanelControlsBridge::setSliderFrameEnabled(bool enabled)
{
    m_sliders.setEnabled(enabled);
}

namespace {
// Moves from the panel's count from 1 to an array's count from 0: label 1 becomes entry 0, label
// 24 entry 23. The labels remain Form1's.
std::array<QLabel*, panel::kFareCells> ticketLabels(const Form1& form1)
{
    std::array<QLabel*, panel::kFareCells> labels{};
    for (int k = 1; k <= panel::kFareCells; ++k)
        labels[static_cast<size_t>(k - 1)] = form1.lblSeiriNum(k);
    return labels;
}

// lblSeiriNum(1..24); the spare label 0 keeps its colour.
void colourTicketLabels(const Form1& form1, uint32_t colour)
{
    // QColor::fromRgb ignores the alpha byte, so the text colour is opaque whatever the conversion
    // leaves there.
    const QColor c = QColor::fromRgb(argbFromColorref(colour));
    for (int k = 1; k <= panel::kFareCells; ++k) {
        QLabel* label = form1.lblSeiriNum(k);
        // A copy of the label's own palette with one role changed keeps its other colours.
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, c);
        label->setPalette(pal);
    }
}
} // namespace

QImage PanelFaceBridge::builtInPicture(int index) const
{
    // Returned by value: QImage shares its pixels until one side writes, so a caller that paints
    // on the result leaves Form1's holder as it was. The index runs from 0 to 2.
    return m_form1.imgRes(index);
}

void PanelFaceBridge::setPicture(const QImage& picture)
{
    m_form1.setPicture(picture);
}

void PanelFaceBridge::setLabelColour(uint32_t colour)
{
    colourTicketLabels(m_form1, colour);
}

// The labels are collected once, which is enough because Form1 makes them in its constructor and
// keeps them. Form1 must therefore be fully built before this bridge.
DisplayOptionsBridge::DisplayOptionsBridge(Form1& form1, BacklightButtons& backlight,
                                           Prompter& prompter)
    : m_form1(form1), m_backlight(backlight), m_prompter(prompter), m_labels(ticketLabels(form1))
{
}

void DisplayOptionsBridge::setLabelsVisible(bool visible)
{
    // Starting at 1 keeps the spare label 0 hidden when the others are shown.
    for (int k = 1; k <= panel::kFareCells; ++k)
        m_form1.lblSeiriNum(k)->setVisible(visible);
}

void DisplayOptionsBridge::SeirikenNumSet(int16_t style, int16_t zeroPad)
{
    // The qualified name is needed: a bare SeirikenNumSet would find this member function and not
    // the one in mdlVanta_000.
    mdlVanta_000::SeirikenNumSet(style, zeroPad, m_labels, m_prompter);
}

void DisplayOptionsBridge::setLabelColour(uint32_t colour)
{
    colourTicketLabels(m_form1, colour);
}

void DisplayOptionsBridge::setFareCellColours(uint32_t back, uint32_t base, uint32_t lit)
{
    for (int k = 1; k <= panel::kFareCells; ++k) {
        m_form1.Degit(k)->setBackColor(back);
        m_form1.Degit(k)->setBaseForeColor(base);
        m_form1.Degit(k)->setDegitForeColor(lit);
    }
}

void DisplayOptionsBridge::setClockCellColours(uint32_t back, uint32_t base, uint32_t lit)
{
    for (int i = 0; i < 2; ++i) {
        m_form1.TimeDegit(i)->setBackColor(back);
        m_form1.TimeDegit(i)->setBaseForeColor(base);
        m_form1.TimeDegit(i)->setDegitForeColor(lit);
    }
}

void DisplayOptionsBridge::setStopNameColours(uint32_t back, uint32_t fore)
{
    m_form1.ChimeiCtl()->setBackColor(back);
    m_form1.ChimeiCtl()->setForeColor(fore);
}

void DisplayOptionsBridge::setChimeiFontMode(int16_t mode)
{
    m_form1.ChimeiCtl()->setFontMode(mode);
}

void DisplayOptionsBridge::setChimeiFontBold(bool bold)
{
    m_form1.ChimeiCtl()->setFontBold(bold);
}

int DisplayOptionsBridge::selectedBacklight() const
{
    return m_backlight.selected();
}

void DisplayOptionsBridge::backlightSwitch(int index)
{
    m_backlight.Option4_Click(static_cast<int16_t>(index));
}

int OptionHooksBridge::selectedBacklight() const
{
    // OFF, else ON1, else ON2.
    const int selected = m_displays.selectedBacklight();
    // The result is 0, 1 or 2 whatever the buttons report: a selection of -1, for example, comes
    // out as 2.
    return selected == 0 ? 0 : selected == 1 ? 1 : 2;
}

void OptionHooksBridge::backlightSwitch(int index)
{
    m_displays.backlightSwitch(index);
}

void OptionHooksBridge::applyDigitPreviewColours()
{
    m_dialog.applyDigitPreviewColours();
}

int32_t OptionHooksBridge::SetPlgin(const QString& path)
{
    return m_plgin.SetPlgin(path);
}

QPointF CtrlPanelBridge::windowPos() const
{
    return desktopwindow::clientPosition(m_ctl);
}

void CtrlPanelBridge::moveWindowLeft(int px)
{
    // The current y goes back in, so this changes x alone, and left and top can be set in either
    // order.
    desktopwindow::moveClientTo(m_ctl, {px, desktopwindow::clientPosition(m_ctl).y()});
}

void CtrlPanelBridge::moveWindowTop(int px)
{
    desktopwindow::moveClientTo(m_ctl, {desktopwindow::clientPosition(m_ctl).x(), px});
}

int16_t CtrlPanelBridge::sliderValue(int index) const
{
    // The interface is 16 bits wide, so 32767 is the highest slider value that comes through
    // unchanged.
    return static_cast<int16_t>(m_sliders.value(index));
}

void CtrlPanelBridge::setSliderValue(int index, int16_t value)
{
    m_sliders.setValue(index, value);
}

int16_t CtrlPanelBridge::entryMode() const
{
    return m_route.EntryMode();
}

void CtrlPanelBridge::setEntryMode(int16_t value)
{
    m_route.setEntryMode(value);
}

int16_t CtrlPanelBridge::nightFare() const
{
    // Flags are read as 1 or 0, but any non-zero value sets them: after setNightFare(-1) switches
    // the fare on, this gives 1.
    return m_controls.nightFare() ? 1 : 0;
}

void CtrlPanelBridge::setNightFare(int16_t value)
{
    m_controls.setNightFare(value != 0);
}

int16_t CtrlPanelBridge::previewOpen() const
{
    return m_preview.previewOpen() ? 1 : 0;
}

void CtrlPanelBridge::setPreviewOpen(int16_t value)
{
    m_preview.setPreviewOpen(value != 0);
}

void CtrlPanelBridge::entryFrameDoubleClick(int16_t index)
{
    m_route.Frame1_DblClick(index);
}

QPointF Form1Position::windowPos() const
{
    return desktopwindow::clientPosition(m_form1);
}

void Form1Position::moveTo(int leftPx, int topPx)
{
    desktopwindow::moveClientTo(m_form1, {leftPx, topPx});
}

void PlginPageBridge::setPropertyLines(const QStringList& lines)
{
    // addItems appends, so without the clear the previous plug-in's lines would stay above the new
    // ones. An empty list leaves the page's list empty.
    m_dialog.List1()->clear();
    m_dialog.List1()->addItems(lines);
}

QWidget* PlginPageBridge::txtPlginComment()
{
    return m_dialog.txtPlginComment();
}

void PlginPageBridge::clearComment()
{
    m_dialog.txtPlginComment()->clear();
}

QWidget* PlginPageBridge::owner()
{
    return &m_dialog;
}

#include "shell/PanelBridge.h"

#include "fare/RouteOperation.h"
#include "shell/Form1.h"
#include "shell/frmCtl.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"
#include "widgets/ScrollSliders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>

RouteDisplayBridge::RouteDisplayBridge(Form1& form1, ScrollSliders& sliders)
    : m_form1(form1), m_sliders(sliders)
{
}

void RouteDisplayBridge::setCellValue(int cell, const QVariant& value)
{
    m_form1.Degit(cell)->setValue(value);
}

void RouteDisplayBridge::ResetDegit(int cell, bool lit)
{
    m_form1.Degit(cell)->ResetDegit(lit);
}

void RouteDisplayBridge::processPendingEvents()
{
    // Paint what is pending now, so the lamp test shows before the blocking wait.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_form1.repaint();
}

void RouteDisplayBridge::SetChimei(const QString& name)
{
    m_form1.ChimeiCtl()->SetChimei(name);
}

void RouteDisplayBridge::LoadTapeData(const QString&, const QString&)
{
    // The announcement tape arrives with its own work.
}

void RouteDisplayBridge::clearPreview()
{
    // The ticket preview arrives with its own work.
}

void RouteDisplayBridge::drawPreview(const SeirikenDraw&) {}

bool RouteDisplayBridge::nightFare() const
{
    return m_sliders.Check2()->isChecked();
}

void RouteDisplayBridge::stopClockTimer()
{
    m_form1.Timer1()->stop();
}

void RouteDisplayBridge::setClockCellsBlank()
{
    m_form1.TimeDegit(0)->setValue(QString());
    m_form1.TimeDegit(1)->setValue(QString());
}

void RouteDisplayBridge::startClockTimerIfVisible()
{
    // The cell's own visibility, whether or not the panel is on screen yet.
    if (!m_form1.TimeDegit(0)->isHidden())
        m_form1.Timer1()->start();
}

bool RouteDisplayBridge::tapeAvailable() const
{
    return false; // until the announcement tape exists
}

void RouteDisplayBridge::setTapeGroupEnabled(bool) {}

void RouteDisplayBridge::setSliderFrameEnabled(bool enabled)
{
    m_sliders.setEnabled(enabled);
}

CtrlPanelBridge::CtrlPanelBridge(frmCtl& ctl, ScrollSliders& sliders, RouteOperation& route)
    : m_ctl(ctl), m_sliders(sliders), m_route(route)
{
}

QPointF CtrlPanelBridge::windowPos() const
{
    return m_ctl.frameGeometry().topLeft();
}

void CtrlPanelBridge::moveWindowLeft(int px)
{
    m_ctl.move(px, m_ctl.frameGeometry().top());
}

void CtrlPanelBridge::moveWindowTop(int px)
{
    m_ctl.move(m_ctl.frameGeometry().left(), px);
}

int16_t CtrlPanelBridge::sliderValue(int index) const
{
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
    return m_sliders.Check2()->isChecked() ? 1 : 0;
}

void CtrlPanelBridge::setNightFare(int16_t value)
{
    m_sliders.Check2()->setChecked(value != 0);
}

int16_t CtrlPanelBridge::previewOpen() const
{
    return m_previewOpen;
}

void CtrlPanelBridge::setPreviewOpen(int16_t value)
{
    m_previewOpen = value;
}

void CtrlPanelBridge::entryFrameDoubleClick(int16_t index)
{
    m_route.Frame1_DblClick(index);
}

QPointF Form1Position::windowPos() const
{
    return m_form1.frameGeometry().topLeft();
}

void Form1Position::moveTo(int leftPx, int topPx)
{
    m_form1.move(leftPx, topPx);
}

// frmCtl: the operation panel (集中操作盤). One window; the controls of each
// subsystem are built by that subsystem's folder onto it (fare/RouteControls,
// widgets/ScrollSliders, panel/BacklightButtons, sound/TapeGroup,
// panel/TicketPreviewPane), and their handlers live there and in the
// controllers it owns (fare/RouteOperation, sound/mdlQ_Tape). This class holds
// the window itself, the settings and version buttons and the close request.
//
// It is CtrlPanelState (settings/), the state the settings file keeps, and
// TapeStepping (sound/): a linked tape entry presses its Command2.
#pragma once

#include "fare/RouteOperation.h"
#include "settings/Transfers.h"
#include "sound/TapePanel.h"
#include "sound/mdlQ_Tape.h"

#include <QWidget>
#include <functional>

class BacklightButtons;
class Clock;
class Companion;
class DataIo;
class Form1;
class OptionModel;
class Prompter;
class QPushButton;
class RouteControls;
class ScrollSliders;
class SoundPort;
class TapeGroup;
class TicketPreviewPane;

class frmCtl : public QWidget, public CtrlPanelState, public TapeStepping
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 173;

    // Each must outlive the window.
    struct Services
    {
        Form1& panel; // the display the route and the controls drive
        DataIo& data;
        OptionModel& options;
        SoundPort& sound;
        Clock& clock;
        Prompter& prompter;
        Companion& companion;
        mdlQ_Tape::EngineFactory createSpeech;
        QString voiceFolder; // where the tape keeps its voice file
    };

    explicit frmCtl(const Services& services, QWidget* parent = nullptr);
    ~frmCtl() override;

    QPushButton* Command4() const { return m_command4; }
    QPushButton* Command8() const { return m_command8; }
    ScrollSliders& sliders() const { return *m_sliders; }
    BacklightButtons& backlight() const { return *m_backlight; }
    TicketPreviewPane& preview() const { return *m_preview; }
    mdlQ_Tape& tape() { return m_tape; }
    RouteOperation& route() { return m_route; }

    // The frames' captions are laid out here, not when the frames are made:
    // their font loads then, and the display's first frame must not wait for
    // it. The shell releases them when this panel may paint.
    void releaseCaptions();

    // Asked on every close request; returning false cancels the close.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

    // TapeStepping: the stepping buttons' handler.
    void Command2_Click(int index) override;

    // CtrlPanelState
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

signals:
    void Command4_Click();
    void Command8_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Built in this order, each from those before it; the controls are the
    // window's children.
    QPushButton* m_command4;
    QPushButton* m_command8;
    ScrollSliders* m_sliders;
    RouteControls* m_routeControls;
    BacklightButtons* m_backlight;
    TapeGroup* m_tapeGroup;
    TicketPreviewPane* m_preview;
    mdlQ_Tape m_tape;       // steps through this window's Command2_Click
    RouteOperation m_route; // loads the tape and shows on the panel
    std::function<bool()> m_closeHandler;
};

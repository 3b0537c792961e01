// The program's frame: owns the windows and the subsystems, wires them
// together, runs the start-up steps in their order and the shutdown on the
// operation panel's close.
//
// The path of a key press to the fare cells: RouteControls (fare/, on frmCtl)
// forwards the keypad's clicks to RouteOperation (fare/, owned by frmCtl),
// which keeps the keyed digits and, on "リセット", loads the route through
// DataIo, runs the lamp test and calls DispData; DispData writes every cell
// through the FareDisplay seam, which Form1 (views/) implements on its
// Q_Degit cells and ChimeiCtl_B strip (widgets/).
//
// Who implements each seam:
//   FareDisplay, PanelControls, PanelFace, DisplayOptions,
//   MainWindowState      views/Form1
//   CtrlPanelState, TapeStepping
//                        views/frmCtl
//   BacklightSwitch      panel/BacklightButtons, on frmCtl
//   TicketLabels         panel/TicketLabelWidgets, on Form1's labels
//   PlginPage            ui/frmOption
//   EntryPanel           fare/RouteControls
//   TapePort             sound/mdlQ_Tape, whose controls are sound/TapeGroup
//   SpeechEngine         sound/EspeakSpeechEngine, made by Platform::createSpeech
//   TicketPreview        panel/TicketPreviewPane, on frmCtl
//   SoundPort            sound/mdlSndAPI over an AudioBackend (sound/SdlAudioBackend)
//   Prompter, Clock      shell/QtPrompter, core/SystemClock
//   Companion            companion/QtCompanion
//   OptionHooks          here: the backlight, the dialog and the plug-in setup
#pragma once

#include "fare/DataIo.h"
#include "panel/SetPlgin.h"
#include "settings/OptionModel.h"
#include "settings/OptionRecords.h"
#include "settings/Transfers.h"
#include "shell/mdlIniIo.h"
#include "sound/mdlSndAPI.h"
#include "ui/frmOption.h"
#include "views/Form1.h"
#include "views/frmCtl.h"

#include <QString>
#include <functional>
#include <memory>

class AudioBackend;
class Clock;
class Companion;
class Prompter;
class RouteOperation;
class SpeechEngine;
class mdlQ_Tape;

class Application
{
public:
    // The machine's services; tests pass doubles. Each must outlive the Application.
    struct Platform
    {
        Clock& clock;
        Prompter& prompter;
        Companion& companion;
        AudioBackend& audio;
        // Ends the process at once, without returning into any loop.
        std::function<void()> exitNow;
        // The announcement tape's speech engine, made once at start-up;
        // unset or returning nullptr: the tape is unavailable.
        std::function<std::unique_ptr<SpeechEngine>()> createSpeech;
        // The settings file (settingsFilePath() in the program); empty keeps none.
        QString settingsPath = {};
    };

    explicit Application(const Platform& platform);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up: every step in its order; Form1 becomes visible at the end.
    void start();
    // Runs work once, from the event loop, after the display's first frame
    // has reached the screen, or half a second after this call at the latest
    // (a display that is never exposed paints no frame). For what the first
    // frame need not wait for.
    void afterFirstFrame(std::function<void()> work);

    Form1& form1() { return m_form1; }
    frmCtl& ctl() { return m_ctl; }
    ::frmOption& frmOption() { return m_frmOption; }
    OptionModel& options() { return m_options; }
    RouteOperation& route() { return m_ctl.route(); }
    PlginSetup& plgin() { return m_plgin; }
    mdlQ_Tape& tape() { return m_ctl.tape(); }
    DataIo& data() { return m_data; }
    SettingsRecords& records() { return m_records; }
    CtrlPanelState& ctrlState() { return m_ctl; }
    MainWindowState& form1State() { return m_form1; }
    const OptionHooks& optionHooks() const { return m_optionHooks; } // SetOptionInfo's calls out

    // The shutdown question; on Yes the program ends and this does not return.
    bool confirmShutdown();

private:
    void placeCtlAtBottomRight();
    void SetModelDefaults();
    void SetProp();
    void frmCtlLoad();
    void LoadIni();
    void SaveIni();
    void ReleaseSpeechEngine();

    void Command4_Click();
    void Command8_Click();
    void Degit_DblClick(int index);

    // Built in this order, each from those before it.
    Platform m_platform;
    mdlSndAPI m_sound;
    OptionModel m_options;
    SettingsRecords m_records; // transfer buffers of the settings file
    DataIo m_data;
    Form1 m_form1;
    frmCtl m_ctl;
    // Loaded here, before the model defaults change any of its controls.
    ::frmOption m_frmOption;
    PlginSetup m_plgin; // SetPlgin and the plug-in page's buttons
    OptionHooks m_optionHooks;
    mdlIniIo m_iniIo;
    bool m_ctlLoaded = false;
};

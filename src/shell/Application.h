// The program's frame: owns the windows and the subsystems, wires them
// together, runs the start-up steps in their order and the shutdown on the
// operation panel's close.
//
// The path of a key press to the fare cells: RouteControls (fare/, on frmCtl)
// forwards the keypad's clicks to RouteOperation (fare/), which keeps the
// keyed digits and, on "リセット", loads the route through DataIo, runs the
// lamp test and calls DispData; DispData writes every cell through the
// FareDisplay seam, which FareDisplayBridge (shell/PanelBridge) implements on
// Form1's Q_Degit cells and ChimeiCtl_B strip (widgets/).
//
// Who implements each seam:
//   FareDisplay, PanelControls, DisplayOptions, CtrlPanelState,
//   MainWindowState      shell/PanelBridge, on Form1 and frmCtl
//   PanelFace            shell/PanelBridge (PanelFaceBridge), for panel/BacklightButtons
//   TicketLabels          panel/TicketLabelWidgets, on Form1's labels
//   EntryPanel           fare/RouteControls
//   TapePort             sound/mdlQ_Tape, whose controls are sound/TapeGroup
//   TapeStepping         here, on RouteOperation::Command2_Click
//   SpeechEngine         sound/EspeakSpeechEngine, made by Platform::createSpeech
//   TicketPreview        panel/TicketPreviewPane, on frmCtl
//   SoundPort            sound/mdlSndAPI over an AudioBackend (sound/SdlAudioBackend)
//   Prompter, Clock      shell/QtPrompter, core/SystemClock
//   Companion            companion/QtCompanion
#pragma once

#include "fare/DataIo.h"
#include "settings/OptionModel.h"
#include "settings/OptionRecords.h"
#include "sound/mdlSndAPI.h"
#include "ui/frmOption.h"

#include <QString>
#include <functional>
#include <memory>

class AudioBackend;
class BacklightButtons;
class CtrlPanelState;
class MainWindowState;
class OptionHooks;
class Clock;
class Companion;
class CtrlPanelBridge;
class DisplayOptionsBridge;
class FareDisplayBridge;
class Form1;
class Form1Position;
class OptionHooksBridge;
class PanelFaceBridge;
class PanelControlsBridge;
class PlginPage;
class PlginSetup;
class Prompter;
class RouteControls;
class RouteOperation;
class ScrollSliders;
class SpeechEngine;
class TapeGroup;
class TapeStepping;
class TicketPreviewPane;
class mdlQ_Tape;
class frmCtl;
class mdlIniIo;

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

    Form1& form1() { return *m_form1; }
    frmCtl& ctl() { return *m_ctl; }
    ::frmOption& frmOption() { return *m_frmOption; }
    OptionModel& options() { return m_options; }
    RouteOperation& route() { return *m_route; }
    PlginSetup& plgin() { return *m_plgin; }
    mdlQ_Tape& tape() { return *m_tape; }
    DataIo& data() { return m_data; }
    SettingsRecords& records() { return m_records; }
    CtrlPanelState& ctrlState();
    MainWindowState& form1State();
    OptionHooks& optionHooks(); // what SetOptionInfo calls out to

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

    Platform m_platform;
    mdlSndAPI m_sound;
    OptionModel m_options;
    SettingsRecords m_records; // transfer buffers of the settings file
    DataIo m_data;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<frmCtl> m_ctl;
    std::unique_ptr<::frmOption> m_frmOption;
    ScrollSliders* m_sliders = nullptr;       // child of frmCtl
    RouteControls* m_routeControls = nullptr; // child of frmCtl
    BacklightButtons* m_backlight = nullptr;  // child of frmCtl
    std::unique_ptr<PanelFaceBridge> m_panelFace;
    TapeGroup* m_tapeGroup = nullptr;         // child of frmCtl
    std::unique_ptr<FareDisplayBridge> m_fareDisplay;
    std::unique_ptr<PanelControlsBridge> m_panelControls;
    std::unique_ptr<DisplayOptionsBridge> m_displayOptions;
    std::unique_ptr<OptionHooksBridge> m_optionHooks; // SetOptionInfo's calls out
    std::unique_ptr<TapeStepping> m_tapeStepping;
    std::unique_ptr<mdlQ_Tape> m_tape;
    TicketPreviewPane* m_preview = nullptr; // child of frmCtl
    std::unique_ptr<PlginPage> m_plginPage;
    std::unique_ptr<PlginSetup> m_plgin; // SetPlgin and the plug-in page's buttons
    std::unique_ptr<RouteOperation> m_route;
    std::unique_ptr<CtrlPanelBridge> m_ctlState;
    std::unique_ptr<Form1Position> m_form1State;
    std::unique_ptr<mdlIniIo> m_iniIo;
    bool m_ctlLoaded = false;
};

// The program's frame: owns the services and the three windows, runs the
// start-up steps in their order and the shutdown on the operation panel's close.
#pragma once

#include "core/Clock.h"
#include "fare/DataIo.h"
#include "settings/OptionModel.h"
#include "settings/OptionRecords.h"
#include "shell/QtPrompter.h"
#include "sound/SdlAudioBackend.h"
#include "sound/mdlSndAPI.h"

#include <QDialog>
#include <memory>

class Companion;
class CtrlPanelBridge;
class Form1;
class Form1Position;
class RouteControls;
class RouteDisplayBridge;
class RouteOperation;
class ScrollSliders;
class frmCtl;

class Application
{
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up: every step in its order; Form1 becomes visible at the end.
    void start();

    Form1& form1() { return *m_form1; }
    frmCtl& ctl() { return *m_ctl; }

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
    // Asks before closing; on Yes it ends the process and does not return.
    bool confirmShutdown();

    SystemClock m_clock;
    QtPrompter m_prompter;
    SdlAudioBackend m_audio; // outlives m_sound
    mdlSndAPI m_sound{m_audio, m_clock};
    OptionModel m_options{m_clock};
    SettingsRecords m_records; // transfer buffers of the settings file
    std::unique_ptr<Companion> m_companion;
    DataIo m_data;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<frmCtl> m_ctl;
    std::unique_ptr<QDialog> m_frmOption;
    ScrollSliders* m_sliders = nullptr;       // child of frmCtl
    RouteControls* m_routeControls = nullptr; // child of frmCtl
    std::unique_ptr<RouteDisplayBridge> m_display;
    std::unique_ptr<RouteOperation> m_route;
    std::unique_ptr<CtrlPanelBridge> m_ctlState;
    std::unique_ptr<Form1Position> m_form1State;
    bool m_ctlLoaded = false;
};

// The program's frame: owns the services and the three windows, runs the
// start-up steps in their order and the shutdown on the operation panel's close.
#pragma once

#include "fare/DataIo.h"
#include "shell/Clock.h"
#include "shell/QtPrompter.h"
#include "sound/SdlAudioBackend.h"
#include "sound/mdlSndAPI.h"

#include <QDialog>
#include <memory>

class Companion;
class Form1;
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
    std::unique_ptr<Companion> m_companion;
    DataIo m_data;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<frmCtl> m_ctl;
    std::unique_ptr<QDialog> m_frmOption;
    bool m_ctlLoaded = false;
};

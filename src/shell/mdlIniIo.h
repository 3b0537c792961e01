// mdlIniIo: the settings file, read once as the last step of start-up and
// written once at shutdown. LoadIni reads and decodes the whole file before it
// applies anything, so a damaged file changes nothing; SaveIni collects the
// windows' state into the records and replaces the file in one step, so a
// failed save leaves the previous file as it was.
#pragma once

#include "settings/OptionRecords.h"

#include <QString>
#include <functional>

class CtrlPanelState;
class Form1;
class MainWindowState;
struct OptionHooks;
class OptionModel;
class Prompter;

class mdlIniIo
{
public:
    struct Targets
    {
        OptionModel& options;
        const OptionHooks& hooks; // SetOptionInfo's calls into the other windows
        CtrlPanelState& ctl;
        MainWindowState& form1State;
        Form1& form1;
        SettingsRecords& records; // the transfer buffers, CustomColors included
        Prompter& prompter;
        std::function<void()> SetProp;
    };

    // An empty path keeps no settings file: nothing is read or written.
    mdlIniIo(const Targets& targets, QString path);

    // A missing file or a name the system refuses: nothing happens. Any other
    // failure shows one message and skips the steps after it.
    void LoadIni();
    // A failure shows one message; the previous file stays whole.
    void SaveIni();

private:
    void applyCells();

    Targets m_t;
    QString m_path;
};

// Remote control of the running program: its board on the session bus.
#pragma once

#include <memory>

class Application;
class NoticingPrompter;
class RemoteControl;
class WidgetBoard;

class RemoteHook
{
public:
    // Exports the program's board; without a session bus, or with the name
    // taken, it says so once on standard error and the program runs without.
    // messages must be the prompter the program was given.
    RemoteHook(Application& program, NoticingPrompter& messages);
    ~RemoteHook();
    RemoteHook(const RemoteHook&) = delete;
    RemoteHook& operator=(const RemoteHook&) = delete;

private:
    std::unique_ptr<WidgetBoard> m_board;
    std::unique_ptr<RemoteControl> m_remote;
};

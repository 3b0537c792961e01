/*
 * Builds the board over the program's two windows and hands it to the remote control, which works
 * on it from then on.
 */
#include "shell/RemoteHook.h"

#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "remote/RemoteService.h"
#include "remote/WidgetBoard.h"
#include "shell/Application.h"
#include "views/Form1.h"
#include "views/frmCtl.h"

RemoteHook::RemoteHook(Application& program, NoticingPrompter& messages)
{
    // Read afresh at each call through the captured reference, so program must outlive the board.
    const auto facts = [&program] {
        const DataIo& data = program.data();
        return RouteFacts{data.RouteNo(), data.SectionNo(), data.StopIndex(), data.StopCount(),
                          program.route().routeSettingRunning()};
    };
    m_board = std::make_unique<WidgetBoard>(program.form1(), program.ctl(), facts, messages);
    m_remote = RemoteControl::start(*m_board);
}

RemoteHook::~RemoteHook() = default;

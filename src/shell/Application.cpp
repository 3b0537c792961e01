#include "shell/Application.h"

#include "core/Constants.h"
#include "core/Prompter.h"

#include "companion/Companion.h"
#include "core/Constants.h"
#include "core/Prompter.h"
#include "fare/RouteControls.h"
#include "fare/RouteOperation.h"
#include "fare/TicketPreview.h"
#include "panel/BacklightButtons.h"
#include "panel/SetPlgin.h"
#include "panel/TicketPreviewPane.h"
#include "shell/DesktopWindow.h"
#include "shell/Form1.h"
#include "shell/ModelDefaults.h"
#include "shell/PanelBridge.h"
#include "shell/SettingsLocation.h"
#include "shell/VersionText.h"
#include "shell/frmCtl.h"
#include "shell/mdlIniIo.h"
#include "sound/SpeechEngine.h"
#include "sound/TapeGroup.h"
#include "sound/mdlQ_Tape.h"
#include "text/Sjis.h"
#include "ui/SetProp.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/DigitSettingsFlow.h"
#include "widgets/Q_Degit.h"
#include "widgets/ScrollSliders.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// The tape's linked entries press "データ送り" / "データ戻し".
class RouteStepping final : public TapeStepping
{
public:
    explicit RouteStepping(std::function<RouteOperation&()> route) : m_route(std::move(route)) {}
    void Command2_Click(int index) override { m_route().Command2_Click(index); }

private:
    std::function<RouteOperation&()> m_route;
};

} // namespace

Application::Application(const Platform& platform)
    : m_platform(platform), m_sound(platform.audio, platform.clock), m_options(platform.clock),
      m_form1(std::make_unique<Form1>(platform.clock)), m_ctl(std::make_unique<frmCtl>())
{
    for (int k = 0; k <= panel::kFareCells; ++k)
        m_form1->Degit(k)->setCompanion(&platform.companion);

    m_sliders = new ScrollSliders(*m_form1->ChimeiCtl(), m_ctl.get());
    m_sliders->move(230, 52);
    m_routeControls = new RouteControls(m_ctl.get(), m_sliders);
    m_fareDisplay = std::make_unique<FareDisplayBridge>(*m_form1);
    m_panelControls = std::make_unique<PanelControlsBridge>(*m_form1, *m_sliders);
    m_panelFace = std::make_unique<PanelFaceBridge>(*m_form1);
    m_backlight = new BacklightButtons(m_options, platform.prompter, *m_panelFace, m_ctl.get());
    m_backlight->move(231, 4);
    m_displayOptions =
        std::make_unique<DisplayOptionsBridge>(*m_form1, *m_backlight, platform.prompter);
    // Loaded here, before the model defaults change any of its controls.
    m_frmOption = std::make_unique<::frmOption>(::frmOption::Services{
        m_options, platform.companion, m_records.CustomColors, *m_displayOptions});
    m_tapeGroup = new TapeGroup(m_ctl.get());
    m_tapeStepping =
        std::make_unique<RouteStepping>([this]() -> RouteOperation& { return *m_route; });
    m_tape = std::make_unique<mdlQ_Tape>(
        mdlQ_Tape::Services{m_options, m_sound, platform.companion, *m_tapeGroup, *m_tapeStepping},
        platform.createSpeech, settingsFolder());
    m_preview = new TicketPreviewPane(*m_ctl, platform.companion);
    m_plginPage = std::make_unique<PlginPageBridge>(*m_frmOption);
    m_plgin = std::make_unique<PlginSetup>(platform.companion, platform.prompter, m_options,
                                           *m_plginPage, *m_preview);
    m_optionHooks = std::make_unique<OptionHooksBridge>(*m_displayOptions, *m_frmOption, *m_plgin);
    m_route = std::make_unique<RouteOperation>(RouteOperation::Services{
        m_data, m_options, m_sound, platform.clock, platform.prompter, *m_fareDisplay,
        *m_routeControls, *m_tape, *m_preview, *m_panelControls});
    m_routeControls->bind(*m_route);
    m_tapeGroup->bind(*m_tape);
    m_ctlState = std::make_unique<CtrlPanelBridge>(*m_ctl, *m_sliders, *m_route, *m_routeControls,
                                                   *m_preview);
    m_form1State = std::make_unique<Form1Position>(*m_form1);
    m_iniIo = std::make_unique<mdlIniIo>(
        mdlIniIo::Targets{m_options, *m_optionHooks, *m_ctlState, *m_form1State, *m_form1,
                          m_records, platform.prompter, [this] { SetProp(); }},
        platform.settingsPath);

    QObject::connect(m_ctl.get(), &frmCtl::Command4_Click, m_ctl.get(),
                     [this] { Command4_Click(); });
    QObject::connect(m_ctl.get(), &frmCtl::Command8_Click, m_ctl.get(),
                     [this] { Command8_Click(); });
    QObject::connect(m_form1.get(), &Form1::DegitDblClick, m_form1.get(),
                     [this](int index) { Degit_DblClick(index); });
    QObject::connect(m_frmOption.get(), &frmOption::Command1_Click, m_frmOption.get(),
                     [this] { m_plgin->Command1_Click(); });
    QObject::connect(m_frmOption.get(), &frmOption::Command11_Click, m_frmOption.get(),
                     [this] { m_plgin->Command11_Click(); });
    QObject::connect(m_frmOption.get(), &frmOption::Command7_Click, m_frmOption.get(),
                     [this] { m_plgin->Command7_Click(); });
    m_ctl->setCloseHandler([this] { return confirmShutdown(); });

    // Neither shows in the taskbar, and neither has a minimise button: minimised
    // anyway, the one could not be found again and the other would leave both
    // panels locked behind a dialog nobody sees.
    for (QWidget* w : {static_cast<QWidget*>(m_ctl.get()), static_cast<QWidget*>(m_frmOption.get())}) {
        desktopwindow::keepOutOfTaskbar(*w);
        desktopwindow::keepFromMinimising(*w);
    }
}

Application::~Application() = default;

CtrlPanelState& Application::ctrlState()
{
    return *m_ctlState;
}

OptionHooks& Application::optionHooks()
{
    return *m_optionHooks;
}

MainWindowState& Application::form1State()
{
    return *m_form1State;
}

void Application::start()
{
    m_form1->InitDegitStyle(); // 1
    SetModelDefaults();        // 2
    // 3: the options window already exists.
    // The display's first frame comes first: the operation panel, shown now,
    // paints once the panel has painted (or after half a second at the latest).
    m_ctl->setUpdatesEnabled(false);
    const auto paintCtl = [this] { m_ctl->setUpdatesEnabled(true); };
    QObject::connect(m_form1.get(), &Form1::firstFramePainted, m_ctl.get(), paintCtl,
                     Qt::SingleShotConnection);
    QTimer::singleShot(500, m_ctl.get(), paintCtl);
    m_ctl->show();               // 4
    m_ctl->raise();              // 5
    m_form1->move(0, 0);         // 6
    placeCtlAtBottomRight();     // 7
    m_form1->applyPanelRegion(); // 8
    m_form1->update();           // 9
    LoadIni();                   // 10
    m_form1->show();
    // Stored positions from another screen layout or scale must not leave a window out of reach.
    desktopwindow::keepReachable(*m_form1);
    desktopwindow::keepReachable(*m_ctl);
}

void Application::placeCtlAtBottomRight()
{
    // The whole screen, not the work area; the outer edge, frame included.
    const auto place = [this] {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QMargins frame = desktopwindow::frameMargins(*m_ctl);
        const QSize outer = m_ctl->size().grownBy(frame);
        desktopwindow::moveClientTo(*m_ctl,
                                    {screen.right() + 1 - outer.width() + frame.left(),
                                     screen.bottom() + 1 - outer.height() + frame.top()});
        return frame;
    };
    const QMargins unframed = place();
    const QPoint placed = desktopwindow::clientPosition(*m_ctl);
    // A window manager frames the panel only after it is shown, so the frame
    // known here may still be missing: place it once more when the frame is
    // known, unless something (the settings file) has moved it meanwhile.
    QTimer::singleShot(300, m_ctl.get(), [this, place, placed, unframed] {
        if (desktopwindow::clientPosition(*m_ctl) == placed &&
            desktopwindow::frameMargins(*m_ctl) != unframed)
            place();
    });
}

void Application::SetModelDefaults()
{
    applyModelDefaults(m_options);
    m_form1->setPicture(m_form1->imgRes(0));
    m_form1->imgRes(1) = m_form1->imgRes(0);
    m_form1->imgRes(2) = m_form1->imgRes(0);
    frmCtlLoad();
    SetProp();
}

void Application::frmCtlLoad()
{
    if (m_ctlLoaded)
        return;
    m_ctlLoaded = true;
    m_form1->setWindowTitle(QStringLiteral("ミルテ - 型番:") + modelName());
    m_tape->InitTape();
}

void Application::SetProp()
{
    ::SetProp(m_options, *m_displayOptions);
}

void Application::LoadIni()
{
    m_iniIo->LoadIni();
}

void Application::SaveIni()
{
    m_iniIo->SaveIni();
}

void Application::ReleaseSpeechEngine()
{
    m_tape->ReleaseSpeechEngine();
}

void Application::Command4_Click()
{
    m_form1->setEnabled(false);
    m_ctl->setEnabled(false);
    m_frmOption->exec();
    m_form1->setEnabled(true);
    m_ctl->setEnabled(true);
    m_form1->ChimeiCtl()->SetChimei(QString());
    m_form1->ChimeiCtl()->SetChimei(m_data.currentRow().StopName);
}

void Application::Command8_Click()
{
    const QString text = versionText(modelName(), m_platform.clock.today().year());
    m_form1->setEnabled(false);
    m_platform.companion.Call_dlg110(m_ctl.get(), 1, sjis::fromUnicode(text));
    m_form1->setEnabled(true);
}

void Application::Degit_DblClick(int index)
{
    runDigitSettingsFlow(*m_form1->Degit(index), m_form1->fareCells(), m_ctl.get());
}

bool Application::confirmShutdown()
{
    Prompt question{QStringLiteral("ミルテを終了しますか？"), QStringLiteral("ミルテの終了確認"),
                    PromptButtons::YesNo, PromptIcon::Question};
    if (m_platform.prompter.ask(question) != PromptAnswer::Yes)
        return false;
    m_form1->ChimeiCtl()->SetChimei(QString());
    m_sound.StopAllSnd();
    ReleaseSpeechEngine();
    SaveIni();
    // Handlers further up the call chain must not resume: end here.
    m_platform.exitNow();
    return true;
}

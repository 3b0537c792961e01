#include "shell/Application.h"

#include "companion/Companion.h"
#include "core/Constants.h"
#include "core/Prompter.h"
#include "panel/BacklightButtons.h"
#include "panel/TicketPreviewPane.h"
#include "shell/ModelDefaults.h"
#include "shell/SettingsLocation.h"
#include "shell/VersionText.h"
#include "sound/SpeechEngine.h"
#include "text/Sjis.h"
#include "ui/SetProp.h"
#include "views/DesktopWindow.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/DigitSettingsFlow.h"
#include "widgets/Q_Degit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <utility>

Application::Application(const Platform& platform)
    : m_platform(platform), m_sound(platform.audio, platform.clock), m_options(platform.clock),
      m_form1(platform.clock, platform.prompter),
      m_ctl({m_form1, m_data, m_options, m_sound, platform.clock, platform.prompter,
             platform.companion, platform.createSpeech, settingsFolder()}),
      m_frmOption(
          {m_options, platform.companion, m_records.CustomColors, m_form1, m_ctl.backlight()}),
      m_plgin(platform.companion, platform.prompter, m_options, m_frmOption, m_ctl.preview()),
      m_optionHooks{[this] { backlight::reapply(m_ctl.backlight()); },
                    [this] { m_frmOption.applyDigitPreviewColours(); },
                    [this](const QString& path) { (void)m_plgin.SetPlgin(path); }},
      m_iniIo({m_options, m_optionHooks, m_ctl, m_form1, m_form1, m_records, platform.prompter,
               [this] { SetProp(); }},
              platform.settingsPath)
{
    for (int k = 0; k <= panel::kFareCells; ++k)
        m_form1.Degit(k)->setCompanion(&platform.companion);

    QObject::connect(&m_ctl, &frmCtl::Command4_Click, &m_ctl, [this] { Command4_Click(); });
    QObject::connect(&m_ctl, &frmCtl::Command8_Click, &m_ctl, [this] { Command8_Click(); });
    QObject::connect(&m_form1, &Form1::DegitDblClick, &m_form1,
                     [this](int index) { Degit_DblClick(index); });
    QObject::connect(&m_frmOption, &frmOption::Command1_Click, &m_frmOption,
                     [this] { m_plgin.Command1_Click(); });
    QObject::connect(&m_frmOption, &frmOption::Command11_Click, &m_frmOption,
                     [this] { m_plgin.Command11_Click(); });
    QObject::connect(&m_frmOption, &frmOption::Command7_Click, &m_frmOption,
                     [this] { m_plgin.Command7_Click(); });
    m_ctl.setCloseHandler([this] { return confirmShutdown(); });

    // Neither shows in the taskbar, and neither has a minimise button: minimised
    // anyway, the one could not be found again and the other would leave both
    // panels locked behind a dialog nobody sees.
    for (QWidget* w : {static_cast<QWidget*>(&m_ctl), static_cast<QWidget*>(&m_frmOption)}) {
        desktopwindow::keepOutOfTaskbar(*w);
        desktopwindow::keepFromMinimising(*w);
    }
}

Application::~Application() = default;

void Application::start()
{
    m_form1.InitDegitStyle(); // 1
    SetModelDefaults();       // 2
    // 3: the options window already exists.
    // The display's first frame comes first: the operation panel, shown now,
    // paints once the panel has painted.
    m_ctl.setUpdatesEnabled(false);
    afterFirstFrame([this] {
        m_ctl.releaseCaptions();
        m_ctl.setUpdatesEnabled(true);
    });
    // Speech loads in the background once the display shows, not at the first 送り.
    QObject::connect(
        &m_form1, &Form1::firstFramePainted, &m_ctl, [this] { m_ctl.tape().prepareSpeech(); },
        static_cast<Qt::ConnectionType>(Qt::SingleShotConnection | Qt::QueuedConnection));
    m_ctl.show();               // 4
    m_ctl.raise();              // 5
    m_form1.move(0, 0);         // 6
    placeCtlAtBottomRight();    // 7
    m_form1.applyPanelRegion(); // 8
    m_form1.update();           // 9
    LoadIni();                  // 10
    m_form1.show();
    // Stored positions from another screen layout or scale must not leave a window out of reach.
    desktopwindow::keepReachable(m_form1);
    desktopwindow::keepReachable(m_ctl);
}

void Application::afterFirstFrame(std::function<void()> work)
{
    // Queued: a slot run inside the frame's paint would hold back the rest of
    // the frame and its flush to the screen.
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    const auto once = [pending] {
        if (const std::function<void()> run = std::exchange(*pending, nullptr))
            run();
    };
    QObject::connect(&m_form1, &Form1::firstFramePainted, &m_ctl, once,
                     static_cast<Qt::ConnectionType>(Qt::SingleShotConnection |
                                                     Qt::QueuedConnection));
    QTimer::singleShot(500, &m_ctl, once);
}

void Application::placeCtlAtBottomRight()
{
    // The whole screen, not the work area; the outer edge, frame included.
    const auto place = [this] {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QMargins frame = desktopwindow::frameMargins(m_ctl);
        const QSize outer = m_ctl.size().grownBy(frame);
        desktopwindow::moveClientTo(m_ctl, {screen.right() + 1 - outer.width() + frame.left(),
                                            screen.bottom() + 1 - outer.height() + frame.top()});
        return frame;
    };
    const QMargins unframed = place();
    const QPoint placed = desktopwindow::clientPosition(m_ctl);
    // A window manager frames the panel only after it is shown, so the frame
    // known here may still be missing: place it once more when the frame is
    // known, unless something (the settings file) has moved it meanwhile.
    QTimer::singleShot(300, &m_ctl, [this, place, placed, unframed] {
        if (desktopwindow::clientPosition(m_ctl) == placed &&
            desktopwindow::frameMargins(m_ctl) != unframed)
            place();
    });
}

void Application::SetModelDefaults()
{
    applyModelDefaults(m_options);
    m_form1.useBuiltInPictures();
    frmCtlLoad();
    SetProp();
}

void Application::frmCtlLoad()
{
    if (m_ctlLoaded)
        return;
    m_ctlLoaded = true;
    m_form1.setWindowTitle(QStringLiteral("ミルテ - 型番:") + modelName());
    m_ctl.tape().InitTape();
}

void Application::SetProp()
{
    ::SetProp(m_options, m_form1, m_ctl.backlight());
}

void Application::LoadIni()
{
    m_iniIo.LoadIni();
}

void Application::SaveIni()
{
    m_iniIo.SaveIni();
}

void Application::ReleaseSpeechEngine()
{
    m_ctl.tape().ReleaseSpeechEngine();
}

void Application::Command4_Click()
{
    m_form1.setEnabled(false);
    m_ctl.setEnabled(false);
    m_frmOption.exec();
    m_form1.setEnabled(true);
    m_ctl.setEnabled(true);
    m_form1.ChimeiCtl()->SetChimei(QString());
    m_form1.ChimeiCtl()->SetChimei(m_data.currentRow().StopName);
}

void Application::Command8_Click()
{
    const QString text = versionText(modelName(), m_platform.clock.today().year());
    m_form1.setEnabled(false);
    m_platform.companion.Call_dlg110(&m_ctl, 1, sjis::fromUnicode(text));
    m_form1.setEnabled(true);
}

void Application::Degit_DblClick(int index)
{
    runDigitSettingsFlow(*m_form1.Degit(index), m_form1.fareCells(), &m_ctl);
}

bool Application::confirmShutdown()
{
    Prompt question{QStringLiteral("ミルテを終了しますか？"), QStringLiteral("ミルテの終了確認"),
                    PromptButtons::YesNo, PromptIcon::Question};
    if (m_platform.prompter.ask(question) != PromptAnswer::Yes)
        return false;
    m_form1.ChimeiCtl()->SetChimei(QString());
    m_sound.StopAllSnd();
    ReleaseSpeechEngine();
    SaveIni();
    // Handlers further up the call chain must not resume: end here.
    m_platform.exitNow();
    return true;
}

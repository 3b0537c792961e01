// Vanta_000: the fare display simulator.
#include "companion/QtCompanion.h"
#include "core/Clock.h"
#include "core/Constants.h"
#include "core/LocaleTranslation.h"
#include "remote/NoticingPrompter.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/QtPrompter.h"
#include "shell/RemoteHook.h"
#include "shell/SettingsLocation.h"
#include "shell/Translations.h"
#include "sound/ModuleSpeechEngine.h"
#include "sound/SdlAudioBackend.h"
#include "views/frmCtl.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFont>
#include <QTranslator>
#include <fontconfig/fontconfig.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// argv[0] without its folder and extension: the model name the messages give.
std::string programName(const char* argv0)
{
    std::string name = argv0 ? argv0 : "Vanta_000";
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? std::string("Vanta_000") : name;
}

// While the QApplication is made, Qt's own lines are held back: when no
// display opens Qt would print several and abort, and one line of ours says it
// instead. On success they are passed on as they came. The line is made
// beforehand, in the locale's language, as no translator is installed yet.
std::string g_noDisplay;
QtMessageHandler g_previousHandler = nullptr;
struct HeldMessage
{
    QtMsgType type;
    const char* file; // Qt's context strings are static
    int line;
    const char* function;
    const char* category;
    QString text;
};
std::vector<HeldMessage>* g_heldMessages = nullptr;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(g_noDisplay.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_heldMessages)
        g_heldMessages->push_back(
            {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

int main(int argc, char** argv)
{
    const std::string name = programName(argc > 0 ? argv[0] : nullptr);
    // Loaded before the application exists: the command line is answered without one.
    std::unique_ptr<QTranslator> ownTranslation = localeTranslation(QStringLiteral("Vanta_000"));
    const CommandLineAnswer answer =
        answerCommandLine(name, std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                          ownTranslation.get());
    if (answer.action == CommandLineAnswer::Action::Print) {
        std::fputs(answer.text.c_str(), stdout);
        return 0;
    }
    if (answer.action == CommandLineAnswer::Action::Refuse) {
        std::fputs(answer.text.c_str(), stderr);
        return 2;
    }
    // A write past a file-size limit then fails with its error, which the save
    // reports, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The font configuration is read on a thread of its own while the
    // application object is made: it is the larger part of the fonts' first
    // use, which the panel's first frame waits for. FcInit is safe from any
    // thread and done once; Qt's own call then finds it done.
    const std::future<void> fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
    g_noDisplay = noDisplayMessage(name, ownTranslation.get());
    int qtArgc = 1;
    std::vector<HeldMessage> held;
    g_heldMessages = &held;
    g_previousHandler = qInstallMessageHandler(holdWhileStarting);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(g_previousHandler);
    g_heldMessages = nullptr;
    for (const HeldMessage& m : held)
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category),
                          m.text);
    // The session bus connects on a thread of its own while the windows are
    // made: the accessibility bridge, which the first window title or
    // accessible name starts, and the remote interface would otherwise wait
    // for it here.
    const std::future<void> sessionBus =
        std::async(std::launch::async, [] { (void)QDBusConnection::sessionBus(); });
    // The screen faces the panels are designed in, mapped to Debian's IPA faces.
    QFont::insertSubstitution(screenface::gothic(), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(screenface::mincho(), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(screenface::pGothic(), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(screenface::pMincho(), QStringLiteral("IPAPMincho"));
    app.setQuitOnLastWindowClosed(false);
    // Docks and taskbars match the windows (WM_CLASS Vanta_000) to the menu
    // entry through the desktop file's name and its StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.faredisplay.Vanta_000"));
    installJapaneseTranslations(app);
    // The lines on standard error follow the locale, like the command line.
    installTranslation(app, std::move(ownTranslation));
    installLocaleTranslation(app, QStringLiteral("vanta_companion"));

    SystemClock clock;
    QtPrompter shownPrompter;
    // Remote presses learn from it whether their handler reported a failure.
    NoticingPrompter prompter(shownPrompter);
    QtCompanion companion;
    SdlAudioBackend audio;
    Application program(
        {clock, prompter, companion, audio,
         [] {
             std::fflush(nullptr);
             std::_Exit(0);
         },
         [&audio]() -> std::unique_ptr<SpeechEngine> { return ModuleSpeechEngine::create(audio); },
         settingsFilePath()});
    shownPrompter.setParent(&program.ctl());
    program.start();
    // Other programs reach the board once the display shows.
    std::optional<RemoteHook> remote;
    program.afterFirstFrame([&] { remote.emplace(program, prompter); });
    return app.exec();
}

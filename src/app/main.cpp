// Vanta_000: the fare display simulator.
#include "companion/QtCompanion.h"
#include "core/Clock.h"
#include "shell/Application.h"
#include "shell/QtPrompter.h"
#include "shell/SettingsLocation.h"
#include "shell/Translations.h"
#include "shell/VersionText.h"
#include "shell/frmCtl.h"
#include "sound/ModuleSpeechEngine.h"
#include "sound/SdlAudioBackend.h"

#include <QApplication>
#include <QFont>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// --help and --version answer and end; any other argument changes nothing, so
// Qt's own options (-platform, -style, ...) are not handed on either.
bool answeredCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("Vanta_000 %d.%d.%d\n", kVersionMajor, kVersionMinor, kVersionRevision);
            return true;
        }
        if (arg == "--help") {
            std::printf("Usage: Vanta_000 [--help | --version]\n"
                        "The fare display (運賃表示器) of a Japanese route bus and its driver's\n"
                        "console. Start it in the folder that holds your route data, or choose\n"
                        "the folders in the options (設定...). It takes no other arguments.\n"
                        "  --help     show this text and end\n"
                        "  --version  show the version and end\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredCommandLine(argc, argv))
        return 0;
    // A write past a file-size limit then fails with its error, which the save
    // reports, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The screen faces the panels are designed in, mapped to Debian's IPA faces.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    app.setQuitOnLastWindowClosed(false);
    installJapaneseTranslations(app);

    SystemClock clock;
    QtPrompter prompter;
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
    prompter.setParent(&program.ctl());
    program.start();
    return app.exec();
}

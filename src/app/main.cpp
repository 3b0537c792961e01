// Vanta_000: the fare display simulator.
#include "companion/QtCompanion.h"
#include "core/Clock.h"
#include "shell/Application.h"
#include "shell/QtPrompter.h"
#include "shell/frmCtl.h"
#include "sound/EspeakSpeechEngine.h"
#include "sound/SdlAudioBackend.h"

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The screen faces the panels are designed in, mapped to Debian's IPA faces.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    app.setQuitOnLastWindowClosed(false);

    SystemClock clock;
    QtPrompter prompter;
    QtCompanion companion;
    SdlAudioBackend audio;
    Application program({clock, prompter, companion, audio,
                         [] {
                             std::fflush(nullptr);
                             std::_Exit(0);
                         },
                         [&audio]() -> std::unique_ptr<SpeechEngine> {
                             return EspeakSpeechEngine::create(audio);
                         }});
    prompter.setParent(&program.ctl());
    program.start();
    return app.exec();
}

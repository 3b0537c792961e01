// The program's speech engine: the module loads on the first announcement,
// not before, and an engine is offered only where its data is installed.
#include "sound/ModuleSpeechEngine.h"

#include "PcmCapture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

ModuleSpeechEngine::Paths builtModule()
{
    ModuleSpeechEngine::Paths paths = ModuleSpeechEngine::defaultPaths();
    paths.modules = {QStringLiteral(VANTA_SPEECH_MODULE)};
    return paths;
}

} // namespace

TEST(ModuleSpeechEngine, MissingDataOrModuleOffersNoEngine)
{
    PcmCapture pcm;
    QTemporaryDir empty;
    struct Case
    {
        const char* name;
        std::function<void(ModuleSpeechEngine::Paths&)> spoil;
    } cases[] = {
        {"no module", [](auto& p) { p.modules = {QStringLiteral("/nonexistent/module.so")}; }},
        {"no espeak-ng data", [&](auto& p) { p.espeakData = empty.path(); }},
        {"no MeCab dictionary", [&](auto& p) { p.mecabDictionary = empty.path(); }},
    };
    for (const Case& c : cases) {
        ModuleSpeechEngine::Paths paths = builtModule();
        c.spoil(paths);
        EXPECT_EQ(ModuleSpeechEngine::create(pcm, paths), nullptr) << c.name;
    }
}

TEST(ModuleSpeechEngine, LoadsOnTheFirstAnnouncementAndSpeaksWithTheVoiceGivenBefore)
{
    PcmCapture pcm;
    std::unique_ptr<SpeechEngine> engine = ModuleSpeechEngine::create(pcm, builtModule());
    ASSERT_NE(engine, nullptr);
    auto* lazy = static_cast<ModuleSpeechEngine*>(engine.get());
    VoiceSettings slow;
    slow.rate = 100;
    engine->setVoice(slow);
    engine->stop(); // nothing speaks yet, and nothing loads for it
    EXPECT_FALSE(lazy->loaded());
    EXPECT_EQ(engine->voice(), slow);

    engine->speak(QStringLiteral("次は、市役所前です。"));
    EXPECT_TRUE(lazy->loaded());
    EXPECT_EQ(engine->voice(), slow); // handed to the engine it made
    EXPECT_TRUE(pcm.waitFor([&] { return pcm.events.size() > 2; }, std::chrono::seconds(10)))
        << "no speech reached the stream";
}

TEST(ModuleSpeechEngine, PrepareLoadsInTheBackgroundAndTheFirstAnnouncementUsesIt)
{
    PcmCapture pcm;
    std::unique_ptr<SpeechEngine> engine = ModuleSpeechEngine::create(pcm, builtModule());
    ASSERT_NE(engine, nullptr);
    auto* lazy = static_cast<ModuleSpeechEngine*>(engine.get());
    VoiceSettings high;
    high.pitch = 90;
    engine->setVoice(high);
    engine->prepare();
    engine->prepare(); // once is enough; a second ask starts nothing more
    // Settings given while it loads reach the engine it makes.
    VoiceSettings fast = high;
    fast.rate = 300;
    engine->setVoice(fast);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!lazy->loaded() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(lazy->loaded()) << "prepare() made no engine";
    EXPECT_TRUE(pcm.eventsNow().empty()) << "preparing speaks nothing";
    EXPECT_EQ(engine->voice(), fast);
    engine->speak(QStringLiteral("次は、市役所前です。"));
    EXPECT_TRUE(pcm.waitFor([&] { return pcm.events.size() > 2; }, std::chrono::seconds(10)))
        << "no speech reached the stream";
}

// The real speech engine: MeCab's readings, espeak-ng's Japanese phonemes and
// the samples that reach the speech stream, with its cuts.
#include "reading/ReadingStep.h"
#include "sound/EspeakSpeechEngine.h"
#include "sound/TapeData.h"

#include "PcmCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace std::chrono_literals;
using Event = PcmCapture::Event;

const QString kStation = QStringLiteral("次は、市役所前です。");

bool isKatakanaOrSign(QChar c)
{
    return (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF) || c == u'、' || c == u'。';
}

// Speaks text and waits for its stream to end; the stream's length in seconds.
double spokenSeconds(EspeakSpeechEngine& engine, PcmCapture& pcm, const QString& text)
{
    const size_t ends = pcm.eventsNow().size();
    engine.speak(text);
    const bool ended = pcm.waitFor(
        [&] { return pcm.events.size() > ends && pcm.events.back() == Event::End; }, 20s);
    EXPECT_TRUE(ended) << text.toStdString();
    return double(pcm.samplesNow().size()) / double(engine.sampleRate());
}

} // namespace

TEST(ReadingStep, AMissingDictionaryIsNoStep)
{
    QTemporaryDir empty;
    EXPECT_EQ(ReadingStep::open(empty.path()), nullptr);
}

TEST(EspeakSpeechEngine, StationAnnouncementIsJapaneseSpeech)
{
    const auto reader = ReadingStep::open();
    ASSERT_TRUE(reader);
    const QString reading = reader->kana(kStation);
    EXPECT_EQ(reading, QStringLiteral("ツギワ、シヤクショマエデス。"));
    EXPECT_TRUE(std::all_of(reading.begin(), reading.end(), isKatakanaOrSign))
        << reading.toStdString();

    // The kanji themselves switch the voice to English letter names ("(en)");
    // their reading stays in Japanese phonemes.
    const QString raw = EspeakSpeechEngine::phonemesOf(kStation);
    EXPECT_TRUE(raw.contains(QStringLiteral("(en)"))) << raw.toStdString();
    const QString phonemes = EspeakSpeechEngine::phonemesOf(reading);
    EXPECT_FALSE(phonemes.contains(u'(')) << phonemes.toStdString();
    EXPECT_TRUE(phonemes.contains(QStringLiteral("t_sug'iwa"))) << phonemes.toStdString();
    EXPECT_TRUE(phonemes.contains(QStringLiteral("s\\,ijak,us\\om,aed'esu")))
        << phonemes.toStdString();

    PcmCapture pcm;
    auto engine = EspeakSpeechEngine::create(pcm);
    ASSERT_TRUE(engine);
    const double seconds = spokenSeconds(*engine, pcm, kStation);
    // Fourteen morae at the default rate: one to three seconds.
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(pcm.rate, engine->sampleRate());
    const std::vector<int16_t> samples = pcm.samplesNow();
    const auto loud = std::count_if(samples.begin(), samples.end(),
                                    [](int16_t s) { return s > 1000 || s < -1000; });
    EXPECT_GT(loud, static_cast<long>(samples.size() / 10)) << "mostly silence";
    const std::vector<Event> events = pcm.eventsNow();
    // speak() cuts first, then one stream: begin, its samples, end.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], Event::Stop);
    EXPECT_EQ(events[1], Event::Begin);
    EXPECT_EQ(events.back(), Event::End);
    EXPECT_TRUE(std::all_of(events.begin() + 2, events.end() - 1,
                            [](Event e) { return e == Event::Append; }));
}

TEST(EspeakSpeechEngine, VoiceSettingsTakeEffect)
{
    PcmCapture pcm;
    auto engine = EspeakSpeechEngine::create(pcm);
    ASSERT_TRUE(engine);
    engine->setVoice({80, 50, 100, 50});
    const double slow = spokenSeconds(*engine, pcm, kStation);
    engine->setVoice({450, 50, 100, 50});
    const double fast = spokenSeconds(*engine, pcm, kStation);
    EXPECT_GT(slow, 2 * fast) << slow << " s at rate 80, " << fast << " s at rate 450";

    engine->setVoice({175, 50, 0, 50});
    spokenSeconds(*engine, pcm, kStation);
    const std::vector<int16_t> silent = pcm.samplesNow();
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t s) {
        return s > -64 && s < 64;
    })) << "volume 0";
}

TEST(EspeakSpeechEngine, StopAndANewEntryCutTheSpeech)
{
    PcmCapture pcm;
    auto engine = EspeakSpeechEngine::create(pcm);
    ASSERT_TRUE(engine);
    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += kStation;

    // True once stream number `begins` has samples.
    const auto speaking = [&](size_t begins) {
        return pcm.count(Event::Begin) == begins && pcm.events.back() == Event::Append;
    };
    engine->speak(longText);
    ASSERT_TRUE(pcm.waitFor([&] { return speaking(1); }, 10s));
    engine->stop();
    const size_t atStop = pcm.eventsNow().size();
    std::this_thread::sleep_for(300ms);
    std::vector<Event> events = pcm.eventsNow();
    EXPECT_EQ(events.size(), atStop) << "nothing of the cut speech after stop()";
    EXPECT_EQ(events.back(), Event::Stop);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::End), 0);

    // A new entry while one is spoken: the first is cut, the second plays whole.
    engine->speak(longText);
    ASSERT_TRUE(pcm.waitFor([&] { return speaking(2); }, 10s));
    const double seconds = spokenSeconds(*engine, pcm, kStation);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 3.0) << "the long entry's samples would be in the stream";
    events = pcm.eventsNow();
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::End), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::Begin), 3);

    // Released while speaking: the worker ends and nothing follows.
    engine->speak(longText);
    ASSERT_TRUE(pcm.waitFor([&] { return speaking(4); }, 10s));
    engine.reset();
    events = pcm.eventsNow();
    EXPECT_EQ(events.back(), Event::Stop);
}

TEST(EspeakSpeechEngine, NotCreatedWithoutVoiceOrDictionary)
{
    PcmCapture pcm;
    QTemporaryDir empty;
    EspeakSpeechEngine::Options noDictionary;
    noDictionary.dicDir = empty.path();
    EXPECT_EQ(EspeakSpeechEngine::create(pcm, noDictionary), nullptr);
    EspeakSpeechEngine::Options noVoice;
    noVoice.voiceName = QStringLiteral("xx-no-such-voice");
    EXPECT_EQ(EspeakSpeechEngine::create(pcm, noVoice), nullptr);
    // The Japanese voice loads again after a failed voice.
    EXPECT_NE(EspeakSpeechEngine::create(pcm), nullptr);
}

TEST(ReadingStep, SampleAnnouncementsLeaveNoKanjiUnread)
{
    // A kanji left in a reading would be spoken as "Chinese letter": the
    // sample routes write such names in kana.
    const auto reader = ReadingStep::open();
    ASSERT_TRUE(reader);
    // With the samples' reading dictionary, as the program reads them.
    const ReadingDictionary dictionary =
        ReadingDictionary::forRoute(QStringLiteral(VANTA_SAMPLE_DIR "/"), QStringLiteral("120"));
    EXPECT_EQ(reader->kana(QStringLiteral("本町"), dictionary), QStringLiteral("ホンマチ"));
    for (const char* name : {"1tp.csv", "120tp.csv"}) {
        const TapeData tape =
            TapeData::read(QStringLiteral(VANTA_SAMPLE_DIR "/") + QLatin1String(name));
        ASSERT_TRUE(tape.ok()) << name;
        ASSERT_FALSE(tape.entries.empty()) << name;
        for (const TapeEntry& e : tape.entries) {
            const QString reading = reader->kana(e.Text, dictionary);
            const bool kanjiLeft = std::any_of(reading.begin(), reading.end(), [](QChar c) {
                return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF;
            });
            EXPECT_FALSE(kanjiLeft)
                << name << ": " << e.Text.toStdString() << " -> " << reading.toStdString();
        }
    }
}

TEST(ReadingStep, NumbersLettersAndSymbolsReachTheVoiceAsJapanese)
{
    // Digits, Latin capitals and signs switched the voice to English or had
    // it name the sign; their readings are kana the Japanese voice reads.
    const auto reader = ReadingStep::open();
    ASSERT_TRUE(reader);
    for (const char* text :
         {"120系統", "ＮＨＫ前", "９時～１７時", "058-262-1234", "市役所・県庁（北口）"}) {
        const QString reading = reader->kana(QString::fromUtf8(text));
        const QString phonemes = EspeakSpeechEngine::phonemesOf(reading);
        EXPECT_FALSE(phonemes.trimmed().isEmpty()) << text;
        EXPECT_FALSE(phonemes.contains(u'(')) << text << " -> " << phonemes.toStdString();
        const QString raw = EspeakSpeechEngine::phonemesOf(QString::fromUtf8(text));
        EXPECT_NE(raw, phonemes) << text;
    }
}

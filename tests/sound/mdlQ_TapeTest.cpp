// The announcement tape's rules against doubles: the engine records what it
// is asked to speak, the sound port what it plays, the panel its state and
// the stepping which fare-display steps the tape presses.
#include "sound/mdlQ_Tape.h"

#include "settings/OptionModel.h"
#include "sound/VoiceSettingsFile.h"
#include "text/Sjis.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "RecordingSoundPort.h"
#include "RecordingSpeechEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>

// Makes a failed comparison show the text itself. GoogleTest finds it through the namespace of
// QString, the global one, so it has to stay outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Play = RecordingSoundPort::Play;

// Keeps the last value each setter was given. Its dialog opens no window and returns at once,
// following what the test put in trial and answer.
class FakeTapePanel final : public TapePanel
{
public:
    void setGroupEnabled(bool enabled) override { groupEnabled = enabled; }
    void setGroupCaption(const QString& text) override { caption = text; }
    void setButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
    // Plays the user's part: with trial set, the test callback runs once before the dialog closes.
    // Trial set and answer unset is thus "try, then cancel"; the reverse is "OK without trying".
    std::optional<VoiceSettings>
    openVoiceDialog(const QString& title, const VoiceSettings& current,
                    const std::function<void(const VoiceSettings&)>& test) override
    {
        dialogTitle = title;
        dialogStart = current;
        if (trial)
            test(*trial);
        return answer;
    }

    bool groupEnabled = false;
    QString caption;
    bool buttonsEnabled = false;
    QString dialogTitle;
    VoiceSettings dialogStart;
    std::optional<VoiceSettings> trial;  // pressed "テスト" with these values
    std::optional<VoiceSettings> answer; // unset: cancelled
};

// Records presses like a step counter with a hook: onPress runs inside the press, before control
// returns to the tape.
class RecordingStepping final : public TapeStepping
{
public:
    void Command2_Click(int index) override
    {
        presses.push_back(index);
        if (onPress)
            onPress();
    }
    std::vector<int> presses;
    // Lets a test look at the other doubles at the very moment of a step. Unset, it does nothing.
    std::function<void()> onPress;
};

// Fails on each sound with an exception, to show what the tape still does when playing breaks off
// in the middle of a press.
class ThrowingSoundPort final : public SoundPort
{
public:
    void PlaySnd(const QString&, const QString&, int16_t, int16_t) override
    {
        throw std::runtime_error("device gone");
    }
    void StopAllSnd() override {}
};

// "text,link,flag" lines, written as Shift-JIS with CR LF.
QByteArray tapeFile(const QStringList& lines)
{
    // Lines go out as they are, without quoting, so a comma in the text would split a field. The
    // failed-load test uses this: "c,1" becomes a line of two fields.
    QByteArray out;
    for (const QString& l : lines)
        out += sjis::fromUnicode(l) + "\r\n";
    return out;
}

// Builds entries with one link value for all and flag 0: numbered(2, 1) gives "entry 1,1,0" and
// "entry 2,1,0".
QStringList numbered(int count, int link = 0)
{
    QStringList lines;
    // Starts at 1 because tape positions do: "entry 1" is the text at position 1.
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("entry %1,%2,0").arg(i).arg(link);
    return lines;
}

// A real mdlQ_Tape among doubles. Tests call its click methods directly, so nothing here depends
// on whether the panel's buttons are enabled.
class TapeFixture : public ::testing::Test
{
protected:
    // Four different names, so a recorded play tells which option it came from: SoundFile3 is the
    // sound for every entry, SoundFile4 to SoundFile6 belong to flags 1 to 3.
    TapeFixture()
    {
        options.setText(Opt::SoundFile3, QStringLiteral("always.wav"));
        options.setText(Opt::SoundFile4, QStringLiteral("flag1.wav"));
        options.setText(Opt::SoundFile5, QStringLiteral("flag2.wav"));
        options.setText(Opt::SoundFile6, QStringLiteral("flag3.wav"));
    }

    // The size check catches a short write. A failing ASSERT leaves only this function; the test
    // that called it goes on and is marked as failed.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Writes NNNtp.csv and loads route NNN from it.
    void load(const QString& route, const QStringList& lines)
    {
        write(route + QStringLiteral("tp.csv"), tapeFile(lines));
        tape.LoadTapeData(folder(), route);
    }
    QString folder() const { return dir.path() + u'/'; }
    // Gives an empty list as long as no engine was made, so tests without an engine can ask too.
    QStringList spoken() const { return engine ? engine->spoken : QStringList(); }

    QTemporaryDir dir;
    // Kept apart from dir, so the voice file never lies among the announcement files.
    QTemporaryDir voiceDir;
    FakeClock clock;
    OptionModel options{clock};
    RecordingSoundPort sound;
    FakeCompanion companion;
    FakeTapePanel panel;
    RecordingStepping stepping;
    // Null before InitTape() and not reset when the tape lets go of the engine. Do not use it, or
    // spoken(), after ReleaseSpeechEngine().
    RecordingSpeechEngine* engine = nullptr; // owned by the tape
    // Counts calls of the factory, including those that return null.
    int enginesMade = 0;
    bool engineMissing = false;
    // Declared last: the factory writes to the members above, and the tape must be destroyed
    // before the doubles it was given.
    mdlQ_Tape tape{{options, sound, companion, panel, stepping},
                   [this]() -> std::unique_ptr<SpeechEngine> {
                       ++enginesMade;
                       if (engineMissing)
                           return nullptr;
                       auto made = std::make_unique<RecordingSpeechEngine>();
                       engine = made.get();
                       return made;
                   },
                   voiceDir.path()};
};

TEST_F(TapeFixture, InitTapeDecidesAvailabilityOnce)
{
    tape.InitTape();
    EXPECT_TRUE(tape.TapeAvailable());
    EXPECT_TRUE(panel.groupEnabled);
    EXPECT_EQ(panel.caption, QStringLiteral("音合使用可"));
    EXPECT_FALSE(panel.buttonsEnabled) << "the buttons wait for a tape";

    // The second call must not ask the factory again; the engine from the first one stays.
    tape.InitTape();
    EXPECT_EQ(enginesMade, 1);
}

TEST_F(TapeFixture, NoEngineLeavesTheTapeUnavailable)
{
    engineMissing = true;
    // The fake starts with the group disabled. Setting it to true first makes the check below
    // prove that InitTape() itself disables the group.
    panel.groupEnabled = true;
    tape.InitTape();
    EXPECT_FALSE(tape.TapeAvailable());
    EXPECT_FALSE(panel.groupEnabled);
    EXPECT_EQ(panel.caption, QStringLiteral("音合使用不可"));

    // The file still loads, but nothing enables the group.
    load(QStringLiteral("1"), {QStringLiteral("港,1,2")});
    EXPECT_EQ(tape.TapeCount(), 1);
    EXPECT_FALSE(panel.groupEnabled);
    EXPECT_FALSE(panel.buttonsEnabled);
    // Next moves onto entry 1, whose link is 1, so a step is pressed although there is no engine
    // to speak with.
    tape.cmdTapeNext_Click();
    EXPECT_EQ(stepping.presses, std::vector<int>{1}) << "a linked entry steps even unspoken";
}

TEST_F(TapeFixture, TheVistaRuleNeedsTheExactName)
{
    struct Case
    {
        QByteArray os;
        bool available;
    };
    // Only the exact bytes count. One space more at the end or small letters already make it
    // another name, and the tape stays available.
    const Case cases[] = {
        {"Debian GNU/Linux 12 (bookworm)", true},
        {"Windows Vista", false},
        {"Windows Vista ", true},
        {"windows vista", true},
    };
    for (const Case& c : cases) {
        // Each case needs its own companion, panel and tape, because a tape decides its
        // availability once, in InitTape().
        FakeCompanion os;
        os.osInfo = c.os;
        FakeTapePanel group;
        int made = 0;
        mdlQ_Tape t(
            {options, sound, os, group, stepping},
            [&made]() -> std::unique_ptr<SpeechEngine> {
                ++made;
                return std::make_unique<RecordingSpeechEngine>();
            },
            QString());
        t.InitTape();
        EXPECT_EQ(t.TapeAvailable(), c.available) << c.os.constData();
        // With the refused name the factory is not even called.
        EXPECT_EQ(made, c.available ? 1 : 0) << c.os.constData();
        EXPECT_EQ(group.caption,
                  c.available ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));

        write(QStringLiteral("5tp.csv"), tapeFile({QStringLiteral("港,1,2")}));
        t.LoadTapeData(folder(), QStringLiteral("5"));
        // This differs from a missing engine, where the file is still read and TapeCount() is 1.
        EXPECT_EQ(t.TapeCount(), c.available ? 1 : 0) << "no tape file is read on Vista";
        EXPECT_EQ(group.buttonsEnabled, c.available) << c.os.constData();
    }
}

TEST_F(TapeFixture, LoadEnablesTheButtonsAndRewinds)
{
    tape.InitTape();
    load(QStringLiteral("120"), numbered(3));
    EXPECT_TRUE(panel.groupEnabled);
    EXPECT_TRUE(panel.buttonsEnabled);
    EXPECT_EQ(tape.TapeCount(), 3);
    // Position 0 is before the first entry; nothing has been spoken yet.
    EXPECT_EQ(tape.TapePos(), 0);

    tape.cmdTapeNext_Click();
    tape.cmdTapeNext_Click();
    // The same route loaded again: the position goes from 2 back to 0, so a load rewinds even if
    // the file has not changed.
    load(QStringLiteral("120"), numbered(3));
    EXPECT_EQ(tape.TapePos(), 0);
}

TEST_F(TapeFixture, TheRoutesReadingsGoToTheEngineWithTheTape)
{
    tape.InitTape();
    // The second line has no reading and is skipped. The reading of that name then comes from the
    // route's own file, which brings the dictionary to two entries.
    write(QStringLiteral("yomi.csv"), sjis::fromUnicode(QStringLiteral("御崎,ミサキ\r\n母恋\r\n")));
    write(QStringLiteral("120yomi.csv"), sjis::fromUnicode(QStringLiteral("母恋,ボコイ\r\n")));
    load(QStringLiteral("120"), numbered(1));
    ASSERT_TRUE(engine->dictionary);
    EXPECT_EQ(engine->dictionary->size(), 2u) << "the bad line of yomi.csv costs that line only";
    EXPECT_EQ(engine->dictionary->find(QStringLiteral("母恋"))->reading, QStringLiteral("ボコイ"));
    // Another route has only the shared file.
    load(QStringLiteral("7"), numbered(1));
    ASSERT_TRUE(engine->dictionary);
    // Only the good line of yomi.csv is left. The reading from 120yomi.csv is gone, so a load
    // replaces the dictionary and does not add to it.
    EXPECT_EQ(engine->dictionary->size(), 1u);
}

TEST_F(TapeFixture, FileNameIgnoresLetterCase)
{
    tape.InitTape();
    // The file has capital letters while the route gives "120tp.csv". Where the file system tells
    // the two apart, opening by the built name would find nothing.
    write(QStringLiteral("120TP.CSV"), tapeFile({QStringLiteral("奥山,0,0")}));
    tape.LoadTapeData(folder(), QStringLiteral("120"));
    ASSERT_EQ(tape.TapeCount(), 1);
    EXPECT_EQ(tape.entry(1)->Text, QStringLiteral("奥山"));
}

TEST_F(TapeFixture, FailedLoadDisablesTheGroupAndDropsThePreviousEntries)
{
    tape.InitTape();
    // All ten entries are linked, so any entry left over after a failed load would betray itself
    // by a step as well as by speech.
    load(QStringLiteral("1"), numbered(10, 1));
    tape.cmdTapeNext_Click();
    ASSERT_EQ(stepping.presses.size(), 1u);

    const struct
    {
        const char* name;
        // Kept as a function so that the failure happens inside the loop, after a fresh good load.
        std::function<void()> fail;
    } failures[] = {
        {"missing file", [&] { tape.LoadTapeData(folder(), QStringLiteral("404")); }},
        {"two fields on line 3",
         [&] {
             // The first two lines are valid and still must not remain: the count expected below
             // is 0, not 2.
             load(QStringLiteral("2"),
                  {QStringLiteral("a,1,0"), QStringLiteral("b,1,0"), QStringLiteral("c,1")});
         }},
        {"flag out of range", [&] { load(QStringLiteral("3"), {QStringLiteral("a,1,40000")}); }},
    };
    for (const auto& f : failures) {
        // Starts each case from a loaded tape standing at position 1, so the zeros below are the
        // work of the failed load.
        load(QStringLiteral("1"), numbered(10, 1));
        tape.cmdTapeNext_Click();
        f.fail();
        EXPECT_FALSE(panel.groupEnabled) << f.name;
        EXPECT_TRUE(panel.buttonsEnabled) << f.name << ": the buttons keep their state";
        EXPECT_EQ(tape.TapeCount(), 0) << f.name;
        EXPECT_EQ(tape.TapePos(), 0) << f.name;

        // Display clear switched off leaves the group disabled, and the
        // buttons, were they reached, find nothing of the previous route.
        EXPECT_TRUE(tape.TapeAvailable());
        // The two differ here: the engine is there, so the tape is available, but without entries
        // it is not usable.
        EXPECT_FALSE(tape.TapeUsable()) << f.name;
        // Enabling the group by hand must not bring anything back. Next and Back are then both
        // tried, several times, on the empty tape.
        tape.setTapeGroupEnabled(true);
        const QStringList before = spoken();
        const size_t presses = stepping.presses.size();
        for (int i = 0; i < 3; ++i) {
            tape.cmdTapeNext_Click();
            tape.cmdTapeBack_Click();
        }
        EXPECT_EQ(spoken(), before) << f.name;
        EXPECT_EQ(stepping.presses.size(), presses) << f.name;
        // Entry 1 had link 1 before the failure. Outside the loaded entries the link reads as 0,
        // so no step follows.
        EXPECT_EQ(tape.GetTapeLink(1), 0) << f.name;
    }

    load(QStringLiteral("9"), numbered(2));
    EXPECT_TRUE(panel.groupEnabled) << "a later good load enables the group again";
    EXPECT_TRUE(tape.TapeUsable());
}

TEST_F(TapeFixture, NextSpeaksEntryOneAfterALoad)
{
    tape.InitTape();
    load(QStringLiteral("1"), {QStringLiteral("次は、港です。,0,0"), QStringLiteral("b,0,0")});
    // Leaves only the press in the log: first a stop for whatever is being spoken, then the text.
    engine->log.clear();
    tape.cmdTapeNext_Click();
    EXPECT_EQ(engine->log,
              (QStringList{QStringLiteral("stop"), QStringLiteral("speak 次は、港です。")}));
    EXPECT_EQ(tape.TapePos(), 1);
    EXPECT_TRUE(stepping.presses.empty());
}

TEST_F(TapeFixture, BackFirstMovesToEntryOneSilently)
{
    tape.InitTape();
    load(QStringLiteral("1"),
         {QStringLiteral("a,0,1"), QStringLiteral("b,0,0"), QStringLiteral("c,0,0")});
    // From position 0, Back goes to 1 and plays nothing, although entry 1 has flag 1. The Next
    // after it therefore speaks "b", and "a" is never heard.
    tape.cmdTapeBack_Click();
    EXPECT_EQ(tape.TapePos(), 1);
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_TRUE(sound.plays.empty());

    tape.cmdTapeNext_Click();
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("b")});
}

// The step is decided after the move, from the link at the position the tape then has. A press at
// either end does not move it, so the link of that end entry counts again.
TEST_F(TapeFixture, RefusedMovesStillTestTheLinkOfTheEntryWhereTheTapeStands)
{
    tape.InitTape();
    load(QStringLiteral("1"),
         {QStringLiteral("first,1,0"), QStringLiteral("middle,0,0"), QStringLiteral("last,1,0")});
    // "first" and "last" are linked and "middle" is not, so three moves give two steps.
    for (int i = 0; i < 3; ++i)
        tape.cmdTapeNext_Click();
    EXPECT_EQ(spoken(), (QStringList{"first", "middle", "last"}));
    EXPECT_EQ(stepping.presses, (std::vector<int>{1, 1}));

    // Refused at position 3 of 3: no speech, but the link of "last" is tested again and adds the
    // third step.
    tape.cmdTapeNext_Click();
    EXPECT_EQ(spoken().size(), 3) << "nothing after the last entry";
    EXPECT_EQ(tape.TapePos(), 3);
    EXPECT_EQ(stepping.presses, (std::vector<int>{1, 1, 1})) << "the last entry is linked";

    // Back from "last" arrives at the unlinked "middle": no step back.
    tape.cmdTapeBack_Click();
    EXPECT_EQ(spoken().back(), QStringLiteral("middle"));
    EXPECT_EQ(stepping.presses.size(), 3u);
    // Back onto the linked "first" steps back; back again is refused and steps back again.
    tape.cmdTapeBack_Click();
    tape.cmdTapeBack_Click();
    EXPECT_EQ(spoken(), (QStringList{"first", "middle", "last", "middle", "first"}));
    EXPECT_EQ(stepping.presses, (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(TapeFixture, AShorterFileAfterALongerOne)
{
    tape.InitTape();
    load(QStringLiteral("10"), numbered(10));
    // Leaves the tape at position 7, beyond the end of the three-entry file loaded next.
    for (int i = 0; i < 7; ++i)
        tape.cmdTapeNext_Click();
    load(QStringLiteral("3"),
         {QStringLiteral("x,0,0"), QStringLiteral("y,0,0"), QStringLiteral("z,1,0")});
    EXPECT_EQ(tape.TapeCount(), 3);
    engine->spoken.clear();
    // Six presses on three entries: the first three speak, the others are refused and must not
    // reach into the ten entries of the earlier file.
    for (int i = 0; i < 6; ++i)
        tape.cmdTapeNext_Click();
    EXPECT_EQ(spoken(), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(tape.TapePos(), 3);
    // Entry 4 existed in the longer file. Now it lies past the end and reads as 0, as does
    // position 0 before the first entry.
    EXPECT_EQ(tape.GetTapeLink(4), 0);
    EXPECT_EQ(tape.GetTapeFlag(0), 0);
}

TEST_F(TapeFixture, AOneLineFileSpeaksOnce)
{
    tape.InitTape();
    load(QStringLiteral("1"), {QStringLiteral("only,1,0")});
    // The first press speaks. The other two are refused at the end, but the entry is linked, so
    // all three press a step.
    for (int i = 0; i < 3; ++i)
        tape.cmdTapeNext_Click();
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("only")});
    EXPECT_EQ(stepping.presses, (std::vector<int>{1, 1, 1}));
}

TEST_F(TapeFixture, PreAnnouncementSounds)
{
    struct Case
    {
        const char* name;
        // TapeSoundAlways affects Next only. Back goes by the entry's flag in both modes, which is
        // why "always, flag 0" expects no sound for Back.
        Opt mode;                     // TapeSoundAlways or TapeSoundByFlag
        Opt play;                     // TapeSoundSync or TapeSoundAsync
        int16_t flag;                 // of every entry
        std::vector<Play> next, back; // "送り" onto entry 2, then "戻し" onto entry 1
    };
    // The second value of a play tells the direction: "S3" for Next, "S2" for Back. The third
    // follows the play option: 1 with TapeSoundSync, 0 with TapeSoundAsync.
    const QString s2 = QStringLiteral("S2"), s3 = QStringLiteral("S3");
    const Case cases[] = {
        {"always, flag 0",
         Opt::TapeSoundAlways,
         Opt::TapeSoundSync,
         0,
         {{"always.wav", s3, 1, 0}},
         {}},
        {"always, flag 2: back plays the flag's sound",
         Opt::TapeSoundAlways,
         Opt::TapeSoundSync,
         2,
         {{"always.wav", s3, 1, 0}},
         {{"flag2.wav", s2, 1, 0}}},
        {"by flag 1",
         Opt::TapeSoundByFlag,
         Opt::TapeSoundSync,
         1,
         {{"flag1.wav", s3, 1, 0}},
         {{"flag1.wav", s2, 1, 0}}},
        {"by flag 3, asynchronous",
         Opt::TapeSoundByFlag,
         Opt::TapeSoundAsync,
         3,
         {{"flag3.wav", s3, 0, 0}},
         {{"flag3.wav", s2, 0, 0}}},
        {"by flag 0 speaks without a sound", Opt::TapeSoundByFlag, Opt::TapeSoundSync, 0, {}, {}},
        {"by flag 4 is no sound", Opt::TapeSoundByFlag, Opt::TapeSoundSync, 4, {}, {}},
        {"by flag -1 is no sound", Opt::TapeSoundByFlag, Opt::TapeSoundAsync, -1, {}, {}},
    };
    tape.InitTape();
    for (const Case& c : cases) {
        // The options are shared by the whole loop, so each case chooses both its mode and its way
        // of playing anew.
        options.setChoice(c.mode, -1);
        options.setChoice(c.play, -1);
        load(QStringLiteral("1"),
             {QStringLiteral("a,0,%1").arg(c.flag), QStringLiteral("b,0,%1").arg(c.flag)});
        // Moves onto entry 1 and is not judged: its sound is cleared, so the next press shows the
        // move onto entry 2 alone.
        tape.cmdTapeNext_Click();
        sound.plays.clear();
        tape.cmdTapeNext_Click();
        EXPECT_EQ(sound.plays, c.next) << c.name;
        sound.plays.clear();
        tape.cmdTapeBack_Click();
        EXPECT_EQ(sound.plays, c.back) << c.name;
        // Speech comes in each case, with or without a sound. The engine's list grows over the
        // whole loop, so only the last two texts belong to this case.
        EXPECT_EQ(spoken().mid(spoken().size() - 2), (QStringList{"b", "a"})) << c.name;
    }
}

TEST_F(TapeFixture, ALinkedPressPlaysThenSpeaksThenSteps)
{
    tape.InitTape();
    load(QStringLiteral("1"), {QStringLiteral("次は、港です。,1,1")});
    size_t playsAtStep = 0;
    QStringList speechAtStep;
    // Runs inside the press, so what it copies is what had already happened before the step: one
    // sound and the spoken text. A check after the click could not show the order.
    stepping.onPress = [&] {
        playsAtStep = sound.plays.size();
        speechAtStep = engine->spoken;
    };
    tape.cmdTapeNext_Click();
    // No mode was chosen, so this also pins the defaults: the sound for every entry, not the one
    // for flag 1, and the synchronous way.
    EXPECT_EQ(sound.plays, (std::vector<Play>{{"always.wav", "S3", 1, 0}}));
    EXPECT_EQ(playsAtStep, 1u);
    EXPECT_EQ(speechAtStep, QStringList{QStringLiteral("次は、港です。")});
    EXPECT_EQ(stepping.presses, std::vector<int>{1});
}

TEST_F(TapeFixture, AFailingSoundEndsTheStepWithoutSpeech)
{
    ThrowingSoundPort broken;
    FakeTapePanel group;
    RecordingSpeechEngine* made = nullptr;
    // Needs a tape of its own, because the sound port is given at construction and the fixture's
    // tape has a working one.
    mdlQ_Tape t(
        {options, broken, companion, group, stepping},
        [&made]() -> std::unique_ptr<SpeechEngine> {
            auto e = std::make_unique<RecordingSpeechEngine>();
            made = e.get();
            return e;
        },
        QString());
    t.InitTape();
    write(QStringLiteral("1tp.csv"), tapeFile({QStringLiteral("a,1,1")}));
    t.LoadTapeData(folder(), QStringLiteral("1"));
    // PlaySnd throws during this call, and the exception must not come out of it. The position was
    // already moved to 1, the speech is skipped, and the linked entry still presses its step.
    t.cmdTapeNext_Click();
    EXPECT_EQ(t.TapePos(), 1) << "the position keeps its new value";
    EXPECT_TRUE(made->spoken.isEmpty());
    EXPECT_EQ(stepping.presses, std::vector<int>{1});
}

TEST_F(TapeFixture, StopAndRelease)
{
    tape.InitTape();
    load(QStringLiteral("1"), numbered(3));
    tape.cmdTapeNext_Click();
    engine->log.clear();
    tape.cmdTapeStop_Click();
    EXPECT_EQ(engine->log, QStringList{QStringLiteral("stop")});
    // The one play comes from the Next above; cmdTapeStop silences the speech and leaves the sound
    // port alone.
    EXPECT_TRUE(sound.plays.size() == 1 && sound.stopAll == 0) << "the sound is not stopped";

    // From here the tape has no engine but keeps its entries and position, so the next press still
    // moves from 1 to 2.
    tape.ReleaseSpeechEngine();
    EXPECT_EQ(tape.engine(), nullptr);
    tape.cmdTapeNext_Click(); // nothing to speak with, and nothing breaks
    EXPECT_EQ(tape.TapePos(), 2);
}

TEST_F(TapeFixture, VoiceDialogTriesKeepsOrRestores)
{
    tape.InitTape();
    const VoiceSettings start = engine->voice();

    // "テスト" speaks the sample with the values shown; Cancel puts the voice back.
    panel.trial = VoiceSettings{300, 10, 150, 90};
    tape.cmdTapeSet_Click();
    EXPECT_EQ(panel.dialogTitle, QStringLiteral("音声の調節"));
    EXPECT_EQ(panel.dialogStart, start);
    // Setting the trial values, a stop and the sample come from the test callback. The last item
    // is the tape putting back the voice from before the dialog.
    EXPECT_EQ(engine->log.mid(engine->log.size() - 4),
              (QStringList{"voice 300 10 150 90", "stop", "speak " + mdlQ_Tape::voiceTestText(),
                           "voice 175 50 100 50"}));
    EXPECT_EQ(engine->voice(), start);
    const QString file = voiceDir.filePath(voicefile::fileName());
    EXPECT_FALSE(QFile::exists(file)) << "Cancel writes nothing";

    // OK keeps the values, moved into range, for the next start too.
    panel.trial.reset();
    // Only the rate is out of range: 500 is brought down to 450, the other three are kept as
    // given.
    panel.answer = VoiceSettings{500, 60, 120, 40};
    tape.cmdTapeSet_Click();
    const VoiceSettings kept{450, 60, 120, 40};
    EXPECT_EQ(engine->voice(), kept);
    // Read directly after OK: the file is written by the click and does not wait for the tape to
    // end.
    EXPECT_EQ(voicefile::read(file), kept);

    FakeTapePanel group;
    RecordingSpeechEngine* next = nullptr;
    // A second tape on the same folder stands for the next start. Its engine is new and has the
    // default voice until InitTape() gives it the kept one.
    mdlQ_Tape restarted(
        {options, sound, companion, group, stepping},
        [&next]() -> std::unique_ptr<SpeechEngine> {
            auto e = std::make_unique<RecordingSpeechEngine>();
            next = e.get();
            return e;
        },
        voiceDir.path());
    restarted.InitTape();
    EXPECT_EQ(next->voice(), kept);
}

TEST_F(TapeFixture, VoiceIsKeptInASettingsFolderNotYetMade)
{
    // An installed program makes its settings folder at its first shutdown.
    const QString folder = voiceDir.filePath(QStringLiteral("config/Vanta_000"));
    FakeTapePanel group;
    group.answer = VoiceSettings{220, 30, 90, 70};
    mdlQ_Tape fresh(
        {options, sound, companion, group, stepping},
        [] { return std::make_unique<RecordingSpeechEngine>(); }, folder);
    fresh.InitTape();
    fresh.cmdTapeSet_Click();
    EXPECT_EQ(voicefile::read(folder + u'/' + voicefile::fileName()), *group.answer);
}

TEST(VoiceSettingsFile, ReadsTolerantlyAndWritesWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(voicefile::fileName());
    const VoiceSettings defaults;
    EXPECT_EQ(voicefile::read(path), defaults) << "missing file";

    const VoiceSettings v{120, 0, 200, 100};
    ASSERT_TRUE(voicefile::write(path, v));
    EXPECT_EQ(voicefile::read(path), v);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        VoiceSettings expected;
    };
    // Each key is read by itself: one that is missing or not a number keeps its default, while a
    // number out of range goes to the nearest limit, such as rate 10 to 80 and volume 999 to 200.
    // The garbage gets an explicit length because its first byte is zero, where a plain string
    // would end.
    const Case cases[] = {
        {"garbage", QByteArray("\x00\xff\xfe binary", 11), defaults},
        {"one value, others default", "pitch=70\n", {175, 70, 100, 50}},
        {"bad numbers are skipped", "rate=fast\nvolume=12x\nrange=30\n", {175, 50, 100, 30}},
        {"out of range is moved in",
         "rate=10\npitch=-5\nvolume=999\nrange=101\n",
         {80, 0, 200, 100}},
        {"CR LF and spaces", "rate = 200\r\nvolume=50\r\n", {200, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(voicefile::read(path), c.expected) << c.name;
    }

    // A missing folder is reported as false and is not created here.
    EXPECT_FALSE(voicefile::write(dir.filePath(QStringLiteral("no/such/folder/v.ini")), v));
}

// The voice file is saved as the settings file is: never onto a pipe through
// a link, and in place where it has other names.
TEST(VoiceSettingsFile, SavedLikeTheSettingsFile)
{
    QTemporaryDir dir;
    const VoiceSettings v{120, 0, 200, 100};
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(voicefile::fileName());
    ASSERT_TRUE(QFile::link(fifo, link));
    // The name is a link to a pipe without a reader. The write must return false; an ordinary
    // blocking open for writing would wait here.
    EXPECT_FALSE(voicefile::write(link, v));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    // Still a pipe, so the refused save did not put a regular file in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const QString file = dir.filePath(QStringLiteral("voice.ini"));
    const QString other = dir.filePath(QStringLiteral("other-name.ini"));
    ASSERT_TRUE(voicefile::write(file, VoiceSettings{}));
    // A hard link: both names now lead to the same file, which holds the default voice.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()),
              0);
    ASSERT_TRUE(voicefile::write(file, v));
    // Read through the other name. Saving by renaming a new file over the first name would leave
    // the defaults here, so this shows that the file was rewritten in place.
    EXPECT_EQ(voicefile::read(other), v);
}

TEST(VoiceSettingsFile, APipeInItsPlaceDoesNotHangTheStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(voicefile::fileName());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Reads on another thread, so that a blocked read can be noticed with a time limit.
    auto reading = std::async(std::launch::async, [&path] { return voicefile::read(path); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Free the blocked reader: a writer closing at once gives it an end of file.
        QFile writer(path);
        // Needed before leaving the test: the future from std::async waits in its destructor for
        // the thread, so a reader still blocked would hang the return made by FAIL().
        writer.open(QIODevice::WriteOnly);
        writer.close();
        FAIL() << "reading the voice blocked on a pipe";
    }
    // A pipe counts like a missing file and gives the default voice.
    EXPECT_EQ(reading.get(), VoiceSettings{});
}

} // namespace

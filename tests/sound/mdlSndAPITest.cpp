// mdlSndAPI against the recording back end: the order of commands, which
// files play at all, and the type chosen by a path's ending.
#include "sound/mdlSndAPI.h"

#include "FakeClock.h"
#include "RecordingAudioBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives mdlSndAPI with real files in a temporary directory, while the back end and the clock only
// write down what they are asked to do. A test creates a file with touch, calls PlaySnd or
// StopAllSnd, then compares the recorded commands and sleeps with the exact sequence it expects.
// Channel names appear in the log as zero-based numbers, so S3 is logged as 2. Tests that loop
// clear the logs on each round, so that a comparison sees only that round's commands.
class SndApiTest : public ::testing::Test
{
protected:
    // Each file gets the same single byte, so a difference in the chosen type can come only from
    // the name. A failed open is reported but does not end the test, and the path is returned
    // either way. The QFile destructor closes the file on return, so it is complete before PlaySnd
    // sees it.
    QString touch(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write("x");
        return path;
    }

    // Removes the directory and its files on destruction. Each test gets a fresh fixture, so no
    // file carries over to the next one.
    QTemporaryDir m_dir;
    RecordingAudioBackend backend;
    FakeClock clock;
    // Must stay below backend and clock: members are built in declaration order and destroyed in
    // reverse, so both outlive snd.
    mdlSndAPI snd{backend, clock};
};

TEST_F(SndApiTest, AsyncPlayClosesOpensStopsThenPlaysFromStart)
{
    const QString path = touch(QStringLiteral("step.wav"));
    snd.PlaySnd(path, QStringLiteral("S2"), 0, 0);
    EXPECT_EQ(backend.calls,
              QStringList({"close 1", "open 1 " + path + " wave", "stop 1", "play 1 from 0"}));
    // One recorded sleep of 0 ms, which is not the same as an empty list: sleepMs is called even
    // when there is no pause.
    EXPECT_EQ(clock.sleeps, std::vector<int>{0});
}

// A back end that decodes in the background: the asynchronous path must hand
// the file over without opening it in place.
class DeferringBackend final : public AudioBackend
{
public:
    // Reports success so that the synchronous path goes on to play.
    bool open(int channel, const QString&, SoundType) override
    {
        calls << QStringLiteral("open %1").arg(channel);
        return true;
    }
    void close(int channel) override { calls << QStringLiteral("close %1").arg(channel); }
    // Only the wait flag reaches the log. The unnamed flag is dropped, so a change in it would go
    // unnoticed here.
    void play(int channel, bool, bool wait) override
    {
        calls << QStringLiteral("play %1%2").arg(channel).arg(wait ? " wait" : "");
    }
    void stop(int channel) override { calls << QStringLiteral("stop %1").arg(channel); }
    bool isPlaying(int) const override { return false; }
    // Logged as a single entry, which keeps it distinct from an open followed by a play.
    void openAndPlay(int channel, const QString&, SoundType) override
    {
        calls << QStringLiteral("openAndPlay %1").arg(channel);
    }
    QStringList calls;
};

// Plays the same file on the same channel both ways. A third argument of 0 must give one
// openAndPlay, while 1 must give a separate open and a waiting play; the close comes first in
// both.
TEST_F(SndApiTest, OnlyTheSynchronousPathOpensInPlace)
{
    const QString path = touch(QStringLiteral("long.mid"));
    DeferringBackend deferring;
    mdlSndAPI api(deferring, clock);
    api.PlaySnd(path, QStringLiteral("S3"), 0, 0);
    EXPECT_EQ(deferring.calls, QStringList({"close 2", "openAndPlay 2"}));
    deferring.calls.clear();
    api.PlaySnd(path, QStringLiteral("S3"), 1, 0);
    EXPECT_EQ(deferring.calls, QStringList({"close 2", "open 2", "play 2 wait"}));
}

TEST_F(SndApiTest, SyncPlayWaitsThenSleepsThePause)
{
    const QString path = touch(QStringLiteral("set.mid"));
    struct Case
    {
        int16_t pause;
        int slept;
    } cases[] = {{0, 0}, {120, 120}, {-1, 0}}; // a negative pause must not sleep forever
    for (const Case& c : cases) {
        backend.calls.clear();
        clock.sleeps.clear();
        snd.PlaySnd(path, QStringLiteral("S1"), 1, c.pause);
        // Unlike the asynchronous sequence, there is no stop between open and play, and the play
        // carries the wait flag.
        EXPECT_EQ(backend.calls,
                  QStringList({"close 0", "open 0 " + path + " midi", "play 0 from 0 wait"}))
            << c.pause;
        EXPECT_EQ(clock.sleeps, std::vector<int>{c.slept}) << c.pause;
    }
}

// The file check has to come before the close. If the channel were closed first, a bad path would
// silence the sound already playing on it.
TEST_F(SndApiTest, NothingHappensWithoutAFileAndTheChannelPlaysOn)
{
    const QString playing = touch(QStringLiteral("key.wav"));
    // A directory with a sound ending exists on disk, so a mere existence test would let it
    // through.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav"));
    // Four ways to have no file: a null string, a name never created, a directory, and a name with
    // an embedded null character, which QStringLiteral keeps because it takes the length from the
    // literal's size.
    const QString notFiles[] = {
        QString(),
        m_dir.filePath(QStringLiteral("missing.wav")),
        m_dir.filePath(QStringLiteral("folder.wav")),
        m_dir.filePath(QStringLiteral("bad\0name.wav")),
    };
    snd.PlaySnd(playing, QStringLiteral("S1"), 0, 0);
    // Fatal on purpose, since the later isPlaying checks mean nothing unless channel 0 was playing
    // to begin with.
    ASSERT_TRUE(backend.isPlaying(0));
    for (const QString& path : notFiles) {
        backend.calls.clear();
        clock.sleeps.clear();
        snd.PlaySnd(path, QStringLiteral("S1"), 0, 0);
        // The pause of 50 shows that the synchronous path skips its sleep too, not just its
        // commands.
        snd.PlaySnd(path, QStringLiteral("S1"), 1, 50);
        EXPECT_TRUE(backend.calls.isEmpty())
            << qPrintable(path) << qPrintable(backend.calls.join('|'));
        EXPECT_TRUE(clock.sleeps.empty()) << qPrintable(path);
        EXPECT_TRUE(backend.isPlaying(0)) << qPrintable(path);
    }
}

// The names mark the limits of the match: "nodotwav" and "wav" count as wave without a dot, while
// "h.wave" and "l.wav " with its trailing space do not, as their last three characters are "ave"
// and "av ".
TEST_F(SndApiTest, EndingChoosesTheTypeInAnyLetterCase)
{
    struct Case
    {
        const char* name;
        const char* type; // nullptr: the channel is closed and nothing is opened
    } cases[] = {
        {"a.wav", "wave"},   {"b.WAV", "wave"},   {"c.Wav", "wave"},  {"d.mp3", "mp3"},
        {"e.MP3", "mp3"},    {"f.mid", "midi"},   {"g.MiD", "midi"},  {"nodotwav", "wave"},
        {"h.wave", nullptr}, {"i.midi", nullptr}, {"j.mp2", nullptr}, {"k.ogg", nullptr},
        {"wav", "wave"},     {"l.wav ", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = touch(QString::fromLatin1(c.name));
        backend.calls.clear();
        snd.PlaySnd(path, QStringLiteral("S3"), 0, 0);
        // The close is expected for each name, because it happens before an unknown ending ends
        // the call.
        QStringList expected{QStringLiteral("close 2")};
        if (c.type)
            expected << "open 2 " + path + " " + c.type << "stop 2"
                     << "play 2 from 0";
        EXPECT_EQ(backend.calls, expected) << c.name;
    }
}

TEST_F(SndApiTest, FailedOpenLeavesTheChannelClosed)
{
    const QString path = touch(QStringLiteral("broken.mp3"));
    backend.openSucceeds = false;
    // Uses the synchronous path, where a successful open would be followed by a play and a
    // recorded sleep of 0, so the empty sleep list proves an early return.
    snd.PlaySnd(path, QStringLiteral("S4"), 1, 0);
    EXPECT_EQ(backend.calls, QStringList({"close 3", "open 3 " + path + " mp3"}));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(SndApiTest, ChannelNamesMapToBackEndChannels)
{
    const QString path = touch(QStringLiteral("a.wav"));
    // An index of -1 marks a name that must produce no command at all. The lower-case "s2" still
    // reaches channel 1.
    const std::pair<const char*, int> cases[] = {{"S1", 0}, {"S2", 1},  {"S3", 2},  {"S4", 3},
                                                 {"s2", 1}, {"S0", -1}, {"S5", -1}, {"", -1}};
    for (const auto& [name, index] : cases) {
        backend.calls.clear();
        snd.PlaySnd(path, QString::fromLatin1(name), 0, 0);
        if (index < 0)
            EXPECT_TRUE(backend.calls.isEmpty()) << name;
        else
            EXPECT_EQ(backend.calls.value(0), QStringLiteral("close %1").arg(index)) << name;
    }
}

// Nothing has been played here, so the four closes do not depend on a channel being in use.
TEST_F(SndApiTest, StopAllSndClosesTheFourChannelsInOrder)
{
    snd.StopAllSnd();
    EXPECT_EQ(backend.calls, QStringList({"close 0", "close 1", "close 2", "close 3"}));
}

} // namespace

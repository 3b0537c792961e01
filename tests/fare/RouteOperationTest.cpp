// Route entry, route setting, stepping, DispData and display clear, run
// against recording doubles of the panel and a fake clock.
#include "fare/RouteOperation.h"
#include "core/Constants.h"
#include "core/Errors.h"
#include "fare/DataIo.h"
#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "FareFixture.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using Look = RecordingRouteDisplay::Look;
using Play = RecordingSoundPort::Play;

// Shared setup for the route tests. Fare files go into a fresh temporary folder, keypad presses
// and SetRoute drive op, and the doubles record what comes out. One display object fills four of
// op's interface slots, so its single log shows the order of calls across all of them.
class RouteFixture : public ::testing::Test
{
protected:
    RouteFixture()
    {
        // Each sound option gets its own file name, so a recorded play tells which option was
        // read: 0 for route setting, 1 for keys, 7 for a plain step, and 8 to 10 for column values
        // 1 to 3.
        options.setText(Opt::FareDataDir, dir.path()); // no trailing "/": it is appended
        options.setText(Opt::TapeDataDir, QStringLiteral("/tape"));
        options.setText(Opt::SoundFile0, QStringLiteral("route.wav"));
        options.setText(Opt::SoundFile1, QStringLiteral("key.wav"));
        options.setText(Opt::SoundFile7, QStringLiteral("step.wav"));
        options.setText(Opt::SoundFile8, QStringLiteral("one.wav"));
        options.setText(Opt::SoundFile9, QStringLiteral("two.wav"));
        options.setText(Opt::SoundFile10, QStringLiteral("three.wav"));
    }

    // The name is used as given, extension and letter case included. A failed ASSERT returns from
    // this helper alone, so the calling test still runs on.
    void writeRoute(const QString& name, const std::vector<StopRecord>& records)
    {
        ASSERT_TRUE(writeBytes(dir.path() + u'/' + name, writeFareFile(records)));
    }

    // Keys route and section on the keypad ("系統", digits, "区間", digits).
    void key(const QString& route, const QString& section)
    {
        // Keys 10 and 11 each select a field and empty it, so nothing keyed earlier in a test
        // leaks into this entry. The section field is left as the target.
        op.CommandButton1_Click(10);
        for (QChar d : route)
            op.CommandButton1_Click(d.digitValue());
        op.CommandButton1_Click(11);
        for (QChar d : section)
            op.CommandButton1_Click(d.digitValue());
    }

    // Keys route and section on the keypad and presses its "リセット"; the
    // key sounds are left out of sound.plays.
    void setRoute(const QString& route, const QString& section)
    {
        // The log is cut back to its length before keying, not cleared, so plays from before this
        // call survive. SetRoute runs after the cut, which keeps the route sound in the log.
        const size_t before = sound.plays.size();
        key(route, section);
        sound.plays.resize(before);
        op.SetRoute(1);
    }

    // A loaded route "7" of n numbered stops, shown from section, logs cleared.
    void loadNumbered(int n, int section = 1)
    {
        // section must be smaller than n, because a section equal to the record count is refused.
        // The sound and display logs are emptied at the end, but clock.sleeps keeps the one freeze
        // of this route setting, and later counts include it.
        writeRoute(QStringLiteral("7.hy3"), numberedRoute(n));
        setRoute(QStringLiteral("7"), QString::number(section));
        ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
        sound.plays.clear();
        display.log.clear();
    }

    // toInt() hides the stored type: the text "00012" reads as 12, and a value that does not
    // convert reads as 0. Tests that care about the type check typeId() or compare the QVariant
    // itself.
    int cellInt(int cell) const
    {
        return display.cells.at(static_cast<size_t>(cell)).value.toInt();
    }

    QTemporaryDir dir;
    FakeClock clock;
    OptionModel options{clock};
    DataIo data;
    RecordingSoundPort sound;
    RecordingPrompter prompter;
    RecordingRouteDisplay display;
    FakeEntryPanel entry;
    // Declared last because it is built from the members above: they exist before it is
    // constructed and outlive it on destruction.
    RouteOperation op{
        {data, options, sound, clock, prompter, display, entry, display, display, display}};
};

// ---- entry rules ----

TEST(RouteRules, NumericValueAndSectionClamp)
{
    // Reading stops at the first character that is not a digit, so "12a3" gives 12 and "a12" gives
    // 0. A value too large for 32 bits stays at INT32_MAX, which the clamp to 1..300 then turns
    // into 300.
    struct Case
    {
        const char* text;
        int32_t value;
        int16_t section;
    } cases[] = {
        {"", 0, 1},        {"000", 0, 1},
        {"1", 1, 1},       {"045", 45, 45},
        {"300", 300, 300}, {"301", 301, 300},
        {"999", 999, 300}, {"12a3", 12, 12},
        {"a12", 0, 1},     {"99999999999", INT32_MAX, 300},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(routerules::numericValue(text), c.value) << c.text;
        EXPECT_EQ(routerules::clampSection(routerules::numericValue(text)), c.section) << c.text;
    }
    // Leading zeros are dropped for the file name, and an empty route still yields a name, "0".
    EXPECT_EQ(routerules::routeFileName(QStringLiteral("00120")), QStringLiteral("120"));
    EXPECT_EQ(routerules::routeFileName(QString()), QStringLiteral("0"));
}

// Index 0 reads the digit lists and index 1 the keypad. A list at -1 adds no digit, so {-1, 1, -1,
// 2, -1} closes up to "12", while {0, 0, 1, 2, 0} keeps its zeros as "00120". Section lists of 9,
// 9, 9 make 999, clamped to 300.
TEST_F(RouteFixture, EntryIsReadFromTheChosenModeBeforeAnyFileIsRead)
{
    struct Case
    {
        const char* name;
        int index;
        std::array<int, 5> routeLists;
        std::array<int, 3> sectionLists;
        const char* routeKeys;
        const char* sectionKeys;
        const char* routeNo;
        const char* routeFile;
        int16_t section;
    } cases[] = {
        {"lists untouched", 0, {-1, -1, -1, -1, -1}, {-1, -1, -1}, "55", "9", "", "0", 1},
        {"lists with zeros", 0, {0, 0, 1, 2, 0}, {-1, 2, 5}, "", "", "00120", "120", 25},
        {"lists with gaps", 0, {-1, 1, -1, 2, -1}, {9, 9, 9}, "", "", "12", "12", 300},
        {"keypad empty section", 1, {1, 1, 1, 1, 1}, {1, 1, 1}, "00120", "", "00120", "120", 1},
        {"keypad section 999", 1, {}, {}, "3", "999", "3", "3", 300},
        {"keypad section 000", 1, {}, {}, "3", "000", "3", "3", 1},
        {"keypad empty route", 1, {}, {}, "", "12", "", "0", 12},
    };
    for (const Case& c : cases) {
        // Both entry modes are filled in every case, so reading the wrong one shows. With lists
        // left as {}, all digits are 0, and a keypad case that read them would get the route
        // "00000".
        entry.routeLists = c.routeLists;
        entry.sectionLists = c.sectionLists;
        key(QString::fromLatin1(c.routeKeys), QString::fromLatin1(c.sectionKeys));
        display.tapeRoutes.clear();
        op.SetRoute(c.index);
        // No fare files exist: the values are kept though the setting fails.
        EXPECT_EQ(data.RouteNo(), QString::fromLatin1(c.routeNo)) << c.name;
        EXPECT_EQ(data.SectionNo(), c.section) << c.name;
        EXPECT_EQ(display.tapeRoutes, QStringList{QString::fromLatin1(c.routeFile)}) << c.name;
    }
    // The first case has an empty route, hence file "0". The tape folder was set without a closing
    // slash, which has been added here.
    EXPECT_EQ(display.logOf("tape").first(), QStringLiteral("tape /tape/ 0"));
}

TEST_F(RouteFixture, RouteWithLeadingZerosReadsTheNumberedFileIgnoringCase)
{
    // The upper-case extension differs from the ".hy3" of the other tests, so the file is found
    // only if case is ignored. The zeros go for the lookup but stay in RouteNo, and the empty
    // section becomes 1.
    writeRoute(QStringLiteral("120.HY3"), numberedRoute(3));
    setRoute(QStringLiteral("00120"), QString());
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(data.StopCount(), 3);
    EXPECT_EQ(data.RouteNo(), QStringLiteral("00120"));
    EXPECT_EQ(display.stopName, QStringLiteral("停留所1"));
}

TEST_F(RouteFixture, KeypadFillsItsFieldsWithinTheirLimitsAndSoundsEveryKey)
{
    struct Case
    {
        const char* name;
        std::vector<int> preset; // keyed before, not counted
        std::vector<int> keys;
        const char* route;
        const char* section;
        int16_t keyTarget;
    } cases[] = {
        {"digits go to the section first", {}, {1, 2}, "", "12", 0},
        {"sixth route digit ignored", {}, {10, 1, 2, 3, 4, 5, 6}, "12345", "", -1},
        {"fourth section digit ignored", {}, {11, 9, 9, 9, 9}, "", "999", 0},
        {"系統 clears only the route", {10, 7, 7, 11, 4, 5}, {10}, "", "45", -1},
        {"区間 clears only the section", {10, 7, 7, 11, 4, 5}, {11}, "77", "", 0},
        {"switching fields keeps both", {}, {10, 1, 2, 11, 3}, "12", "3", 0},
    };
    for (const Case& c : cases) {
        // The key target lasts from key to key, so each case needs a new keypad to start on the
        // section field. These keypads still share the fixture's display, which lets the check
        // after the loop cover all of them.
        RecordingSoundPort keySound;
        FakeEntryPanel panel;
        RouteOperation keypad{
            {data, options, keySound, clock, prompter, display, panel, display, display, display}};
        for (int k : c.preset)
            keypad.CommandButton1_Click(k);
        keySound.plays.clear();
        for (int k : c.keys)
            keypad.CommandButton1_Click(k);
        EXPECT_EQ(keypad.routeKeys(), QString::fromLatin1(c.route)) << c.name;
        EXPECT_EQ(keypad.sectionKeys(), QString::fromLatin1(c.section)) << c.name;
        // The readouts show what was keyed.
        EXPECT_EQ(panel.route, QString::fromLatin1(c.route)) << c.name;
        EXPECT_EQ(panel.section, QString::fromLatin1(c.section)) << c.name;
        EXPECT_EQ(keypad.KeyTarget(), c.keyTarget) << c.name;
        // Ignored digits sound too: in the sixth-digit case seven keys give seven plays, though
        // the route holds five digits.
        ASSERT_EQ(keySound.plays.size(), c.keys.size()) << c.name;
        for (const Play& p : keySound.plays)
            EXPECT_EQ(p, (Play{QStringLiteral("key.wav"), QStringLiteral("S1"), 0, 0})) << c.name;
    }
    // Neither field key starts a route setting.
    EXPECT_TRUE(display.log.isEmpty());
}

TEST_F(RouteFixture, DigitListClicksPlayTheirSoundsOnly)
{
    // List2 plays the key sound and List3 the sound that route setting uses. The empty display log
    // shows that this sound comes without a route being set.
    op.List2_Click();
    op.List3_Click();
    EXPECT_EQ(sound.plays,
              (std::vector<Play>{{QStringLiteral("key.wav"), QStringLiteral("S1"), 0, 0},
                                 {QStringLiteral("route.wav"), QStringLiteral("S1"), 0, 0}}));
    EXPECT_TRUE(display.log.isEmpty());
}

TEST_F(RouteFixture, EntryModeSwitchStoresTheIndexAndMovesOnlyForZeroAndOne)
{
    // Any index is stored as the entry mode, but 5 adds nothing to frameSentBack, which ends as 1
    // then 0.
    op.Frame1_DblClick(1);
    EXPECT_EQ(op.EntryMode(), 1);
    op.Frame1_DblClick(0);
    EXPECT_EQ(op.EntryMode(), 0);
    op.Frame1_DblClick(5);
    EXPECT_EQ(op.EntryMode(), 5);
    EXPECT_EQ(entry.frameSentBack, (std::vector<int>{1, 0}));
}

// ---- route setting ----

TEST_F(RouteFixture, RouteSettingRunsTheLampTestThenShowsTheSectionsRow)
{
    writeRoute(QStringLiteral("7.hy3"), numberedRoute(8));
    bool checkedDuringSleep = false;
    // The lit lamps can be seen only while the fake clock sleeps, since the row's values overwrite
    // them afterwards. The flag proves that the hook ran; without it, a missing freeze would skip
    // these checks unnoticed.
    clock.onSleep = [&](int) {
        checkedDuringSleep = true;
        for (int cell = 1; cell <= 24; ++cell)
            EXPECT_EQ(display.cells[cell].look, Look::Lit) << cell;
        EXPECT_EQ(display.stopName, QStringLiteral("系統選別中"));
        EXPECT_EQ(display.log.last(), QStringLiteral("events")); // repainted before the freeze
        EXPECT_FALSE(entry.steppingEnabled);
    };
    setRoute(QStringLiteral("7"), QStringLiteral("5"));

    EXPECT_TRUE(checkedDuringSleep);
    EXPECT_EQ(clock.sleeps, std::vector<int>{3000});
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(sound.plays,
              (std::vector<Play>{{QStringLiteral("route.wav"), QStringLiteral("S1"), 0, 0}}));
    // The section counts from 1 and StopIndex from 0, so section 5 gives index 4.
    EXPECT_EQ(data.StopIndex(), 4);
    // Cells below the section number hold a plain 0. The others show the row's fares, which
    // numberedRoute makes 10 * row + cell: in row 5, cell 5 shows 55 and cell 24 shows 74.
    for (int cell = 1; cell <= 4; ++cell) {
        EXPECT_EQ(display.cells[cell].look, Look::Value);
        EXPECT_EQ(display.cells[cell].value, QVariant(0)) << cell;
    }
    for (int cell = 5; cell <= 24; ++cell)
        EXPECT_EQ(cellInt(cell), 10 * 5 + cell) << cell;
    EXPECT_EQ(display.stopName, QStringLiteral("停留所5"));
    EXPECT_TRUE(entry.steppingEnabled);
    EXPECT_TRUE(entry.displayClearEnabled);
    EXPECT_EQ(op.HeldDate(), QStringLiteral("12-20-2026"));
    // The tape is loaded before the fare file is read, the strip set before the lamps.
    const qsizetype tape = display.log.indexOf(QRegularExpression("^tape"));
    const qsizetype sorting = display.log.indexOf(QStringLiteral("stopName 系統選別中"));
    const qsizetype firstLamp = display.log.indexOf(QStringLiteral("reset 1 lit"));
    EXPECT_LT(tape, sorting);
    EXPECT_LT(sorting, firstLamp);
}

TEST_F(RouteFixture, FixedTicketDateIsHeldWhenTheFixedChoiceIsSelected)
{
    // The choice must be made before the route is loaded, because the date is held during route
    // setting. The fixed text is kept as typed, not turned into the month-day-year form of the
    // clock's date.
    options.setChoice(Opt::SeiriDateFixed, -1);
    options.setText(Opt::SeiriFixedDate, QStringLiteral("2001/02/03"));
    loadNumbered(3);
    EXPECT_EQ(op.HeldDate(), QStringLiteral("2001/02/03"));
}

TEST_F(RouteFixture, RefusedSectionLeavesCellsStripAndButtonsAsTheyWere)
{
    loadNumbered(3);
    // The step moves to row 2, so that state left alone (index 1) differs from a route set afresh
    // (index 0).
    op.Command2_Click(1);
    const auto cellsBefore = display.cells;
    const QString stopNameBefore = display.stopName;
    display.log.clear();

    // With 3 records the highest section that can be set is 2.
    setRoute(QStringLiteral("7"), QStringLiteral("3")); // a section equal to the record count
    EXPECT_EQ(prompter.texts(), QStringList{DataIo::sectionBeyondText()});
    EXPECT_EQ(display.stopName, stopNameBefore);
    for (int cell = 0; cell <= 24; ++cell) {
        EXPECT_EQ(display.cells[cell].look, cellsBefore[cell].look) << cell;
        EXPECT_EQ(display.cells[cell].value, cellsBefore[cell].value) << cell;
    }
    // Enabled by the earlier success and not taken back by this failure.
    EXPECT_TRUE(entry.steppingEnabled);
    EXPECT_TRUE(entry.displayClearEnabled);
    EXPECT_EQ(data.StopIndex(), 1);
    EXPECT_EQ(data.SectionNo(), 3); // replaced before the file was read
    // The tape is loaded before the section is checked, so even a refused setting loads it once.
    // No lamp is reset, and the single sleep is the one from loadNumbered.
    EXPECT_EQ(display.logOf("tape").size(), 1);
    EXPECT_EQ(display.logOf("reset").size(), 0);
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

// Each failure is caught inside SetRoute and ends in one prompt under the application title. A
// tape file that is not found gives the same text as a missing fare file, while other tape errors
// give the description of their code.
TEST_F(RouteFixture, EachFailureShowsItsOneMessageAndEnablesNothing)
{
    writeRoute(QStringLiteral("1.hy3"), {});
    writeRoute(QStringLiteral("2.hy3"), numberedRoute(2));
    struct Case
    {
        const char* name;
        const char* route;
        const char* section;
        int tapeThrows; // 0: the tape loads
        QString message;
    } cases[] = {
        {"no fare file", "9", "", 0, DataIo::fileMissingText()},
        {"no records", "1", "", 0, DataIo::noRecordsText()},
        {"section beyond data", "2", "2", 0, DataIo::sectionBeyondText()},
        {"tape file not found", "2", "1", err::FileNotFound, DataIo::fileMissingText()},
        {"tape device error", "2", "1", err::DeviceIo, err::description(err::DeviceIo)},
    };
    for (const Case& c : cases) {
        prompter.prompts.clear();
        display.onTape = [&c] {
            if (c.tapeThrows != 0)
                throw AppError(c.tapeThrows);
        };
        setRoute(QString::fromLatin1(c.route), QString::fromLatin1(c.section));
        EXPECT_EQ(prompter.texts(), QStringList{c.message}) << c.name;
        EXPECT_EQ(prompter.prompts.at(0).caption, appTitle()) << c.name;
    }
    // A refused read stores no stops: route 2 has two records, yet the count stays 0. The two tape
    // cases fail before their valid fare file is read. No case gets as far as the lamp test, so
    // nothing has slept.
    EXPECT_EQ(data.StopCount(), 0);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_FALSE(entry.steppingEnabled);
    EXPECT_FALSE(entry.displayClearEnabled);
}

TEST_F(RouteFixture, ErrorRaisedByTheDisplayStepIsReported)
{
    writeRoute(QStringLiteral("7.hy3"), numberedRoute(3));
    // The hook runs for every round of pending messages, the lamp test's included. Waiting for the
    // first "input" entry lets the lamp test pass and throws from within DispData.
    display.onEvents = [this] {
        if (display.logOf("input").size() == 1) // the one inside DispData
            throw AppError(err::DeviceUnavailable);
    };
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(prompter.texts(), QStringList{err::description(err::DeviceUnavailable)});
    // The stepping buttons do not depend on DispData succeeding: they are enabled although it
    // threw.
    EXPECT_TRUE(entry.steppingEnabled);
}

TEST_F(RouteFixture, SecondResetWhileARouteSettingRunsIsIgnored)
{
    writeRoute(QStringLiteral("7.hy3"), numberedRoute(3));
    writeRoute(QStringLiteral("8.hy3"), numberedRoute(5));
    bool nestedRan = false;
    // Handling pending messages can deliver another press while SetRoute is still running. The
    // hook acts that out by calling SetRoute from inside itself.
    display.onEvents = [&] {
        if (nestedRan)
            return;
        // Set before the nested calls, so that any further round of messages returns at once
        // instead of nesting again.
        nestedRan = true;
        EXPECT_TRUE(op.routeSettingRunning());
        key(QStringLiteral("8"), QStringLiteral("1"));
        op.SetRoute(1);
    };
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_TRUE(nestedRan);
    EXPECT_FALSE(op.routeSettingRunning());
    EXPECT_EQ(data.StopCount(), 3);
    // The nested press is dropped before the entry is read: route 8 stands on the keypad, but no
    // tape is loaded for it.
    EXPECT_EQ(display.tapeRoutes, QStringList{QStringLiteral("7")});
    // The nested key sounds come after setRoute has cut the log, so they remain in sound.plays.
    // That is why route sounds are counted by file name and not by the size of the log.
    const auto routeSounds = std::count_if(sound.plays.begin(), sound.plays.end(),
                                           [](const Play& p) { return p.path == "route.wav"; });
    EXPECT_EQ(routeSounds, 1);
    EXPECT_EQ(clock.sleeps.size(), 1u);

    // Once it has ended, the next press is handled.
    display.onEvents = nullptr;
    setRoute(QStringLiteral("8"), QStringLiteral("1"));
    EXPECT_EQ(data.StopCount(), 5);
}

// ---- stepping ----

TEST_F(RouteFixture, SteppingIsRefusedSilentlyAtBothEnds)
{
    // 0 steps back and 1 steps forward. With three stops the index stays within 0..2, and a
    // refused step leaves no sound and no display call. Stepping reaches the last row, although
    // its number is refused as a section.
    loadNumbered(3);
    op.Command2_Click(0);
    EXPECT_TRUE(sound.plays.empty());
    EXPECT_TRUE(display.log.isEmpty());
    EXPECT_EQ(data.StopIndex(), 0);

    op.Command2_Click(1);
    op.Command2_Click(1);
    EXPECT_EQ(data.StopIndex(), 2);
    EXPECT_EQ(display.stopName, QStringLiteral("停留所3"));
    sound.plays.clear();
    display.log.clear();
    op.Command2_Click(1);
    EXPECT_TRUE(sound.plays.empty());
    EXPECT_TRUE(display.log.isEmpty());
    EXPECT_EQ(data.StopIndex(), 2);

    op.Command2_Click(0);
    EXPECT_EQ(data.StopIndex(), 1);
    EXPECT_EQ(display.stopName, QStringLiteral("停留所2"));
    EXPECT_EQ(sound.plays.size(), 1u);
}

TEST_F(RouteFixture, StepSoundIsJudgedOnTheNewRowsColumn)
{
    options.setChoice(Opt::StepSoundByColumn, -1);
    // List positions count from 0, so 29 means column 30, which is Fare[29] in the records below.
    options.setListPos(Opt::StepSoundColumn, 29); // column 30
    struct Case
    {
        int16_t value;
        const char* sound; // nullptr: none
    } cases[] = {{1, "one.wav"}, {2, "two.wav"}, {3, "three.wav"},
                 {0, nullptr},   {4, nullptr},   {-1, nullptr}};
    std::vector<StopRecord> rows{stop(QStringLiteral("起点"), 1)};
    for (const Case& c : cases) {
        StopRecord r = stop(QStringLiteral("値%1").arg(c.value), 1);
        r.Fare[29] = c.value;
        rows.push_back(r);
    }
    rows.front().Fare[29] = 1; // the row left behind must not decide
    writeRoute(QStringLiteral("7.hy3"), rows);
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    // The rows were added in the order of the cases behind the start row, so each step forward
    // lands on the row of the case being checked.
    for (const Case& c : cases) {
        sound.plays.clear();
        op.Command2_Click(1);
        if (c.sound)
            EXPECT_EQ(sound.plays, (std::vector<Play>{
                                       {QString::fromLatin1(c.sound), QStringLiteral("S2"), 0, 0}}))
                << c.value;
        else
            EXPECT_TRUE(sound.plays.empty()) << c.value;
        EXPECT_EQ(display.stopName, QStringLiteral("値%1").arg(c.value)); // shown either way
    }
}

TEST_F(RouteFixture, StepSoundAlwaysModeAndSynchronousPlay)
{
    // Without the by-column choice, a step plays step.wav in either direction. The third field of
    // a play is 1 once the synchronous option is set, and the option takes effect from the next
    // step.
    loadNumbered(3);
    op.Command2_Click(1);
    options.setChoice(Opt::StepSoundSync, -1);
    op.Command2_Click(0);
    EXPECT_EQ(sound.plays,
              (std::vector<Play>{{QStringLiteral("step.wav"), QStringLiteral("S2"), 0, 0},
                                 {QStringLiteral("step.wav"), QStringLiteral("S2"), 1, 0}}));
}

// ---- DispData ----

TEST_F(RouteFixture, NightFareDoublesAllButMinusOneInThirtyTwoBits)
{
    // The edge values first, then a fare of its own in each further cell.
    StopRecord first = stop(QStringLiteral("甲"), 1, {210, -1, 0, 20000, -20000, 32767});
    // 20000 doubles to 40000 and 32767 to 65534, both past the 16-bit range of the stored fares.
    // Only exactly -1 is left as it is; -20000 doubles like any other fare.
    std::vector<int> expected = {420, -1, 0, 40000, -40000, 65534};
    for (int k = 7; k <= panel::kFareCells; ++k) {
        first.Fare[static_cast<size_t>(k - 1)] = static_cast<int16_t>(100 + k);
        expected.push_back(2 * (100 + k));
    }
    // The second stop is there because section 1 is refused in a file with a single record.
    writeRoute(QStringLiteral("7.hy3"), {first, stop(QStringLiteral("乙"), 2)});
    setRoute(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(cellInt(1), 210);
    EXPECT_EQ(cellInt(panel::kFareCells), 100 + panel::kFareCells);
    // The night switch is read at each DispData call, so the loaded route needs no new setting.
    // The stored fares stay single: cell 1 goes from 210 to 420 on display only.
    entry.night = true;
    op.DispData(1);
    for (int k = 1; k <= panel::kFareCells; ++k) {
        EXPECT_EQ(display.cells[k].value.typeId(), QMetaType::Int) << "cell " << k;
        EXPECT_EQ(cellInt(k), expected[static_cast<size_t>(k - 1)]) << "cell " << k;
    }
}

TEST_F(RouteFixture, SectionFiveKeepsTheFirstCellsAtZeroWhileSteppingFollowsTheRows)
{
    // Section 5 of 8 shows row 5, and the step moves on to row 6, so cell 5 reads 10 * 6 + 5 = 65.
    loadNumbered(8, 5);
    op.Command2_Click(1);
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(display.cells[cell].value, QVariant(0)) << cell;
    for (int cell = 5; cell <= 24; ++cell)
        EXPECT_EQ(cellInt(cell), 10 * 6 + cell) << cell;
    // The log was emptied after route setting, so no entry here means that the step did not write
    // cells 1 to 4 at all. Their zeros date from the route setting.
    EXPECT_TRUE(display.logOf("value [1-4] ").isEmpty());
}

TEST_F(RouteFixture, InfoDigitsOverwriteFaresInTheirOrder)
{
    writeRoute(QStringLiteral("12.hy3"), numberedRoute(4));
    options.setTick(Opt::InfoStopOn, 1);
    options.setListPos(Opt::InfoStopCell, 2); // cell 3
    options.setTick(Opt::InfoSeiriOn, 1);
    options.setListPos(Opt::InfoSeiriCell, 2); // also cell 3: the later one wins
    options.setTick(Opt::InfoRouteOn, 1);
    options.setListPos(Opt::InfoRouteCell, 4); // cell 5
    options.setTick(Opt::InfoColumnOn, 1);
    options.setListPos(Opt::InfoColumn, 99);    // column 100
    options.setListPos(Opt::InfoColumnCell, 4); // cell 5 again, after the route number
    options.setTick(Opt::InfoStopFromZero, 1);
    setRoute(QStringLiteral("00012"), QStringLiteral("3"));
    display.log.clear();
    // The fares are written first and the info digits over them, in the order stop position,
    // ticket number, route number, column value. Each cell's log therefore starts with its fare,
    // 33 for cell 3 and 35 for cell 5, and the last write stays visible.
    op.DispData(3);
    // Row 3: position 2 counted from 0, SeiriNum 3, Fare(100) = 130.
    EXPECT_EQ(display.logOf("value 3 "), (QStringList{"value 3 33", "value 3 2", "value 3 3"}));
    EXPECT_EQ(display.logOf("value 5 "),
              (QStringList{"value 5 35", "value 5 00012", "value 5 130"}));
    EXPECT_EQ(display.cells[5].value, QVariant(130));

    options.setTick(Opt::InfoColumnOn, 0);
    options.setTick(Opt::InfoSeiriOn, 0);
    options.setTick(Opt::InfoStopFromZero, 0);
    op.DispData(3);
    // The route number is shown as text, which keeps its leading zeros; as an integer it would be
    // 12.
    EXPECT_EQ(display.cells[5].value.typeId(), QMetaType::QString);
    EXPECT_EQ(display.cells[5].value, QVariant(QStringLiteral("00012")));
    EXPECT_EQ(cellInt(3), 3); // stop position counted from 1

    // A cell list without a selection addresses the spare cell.
    options.setListPos(Opt::InfoStopCell, -1);
    op.DispData(3);
    // Position -1 plus 1 gives cell 0. With nothing written over it, cell 3 shows its own fare
    // again, 10 * 3 + 3 = 33.
    EXPECT_EQ(cellInt(0), 3);
    EXPECT_EQ(cellInt(3), 33);
}

TEST_F(RouteFixture, PreviewIsClearedAndDrawnWithTheRowsArguments)
{
    loadNumbered(4, 2);
    // With the preview option off, the old picture is still cleared, but nothing is drawn.
    op.DispData(2);
    EXPECT_TRUE(display.draws.empty());
    EXPECT_EQ(display.logOf("clearPreview").size(), 1);

    options.setTick(Opt::UseSeiriPrev, 1);
    options.setText(Opt::SeiriPlgPath, QStringLiteral("/plg/a.4SP"));
    // The ticket takes the route as a number, so "0007" arrives as 7.
    data.setRouteNo(QStringLiteral("0007"));
    clock.date = QDate(2027, 1, 2); // today at each drawing, not the held date
    op.DispData(3);
    ASSERT_EQ(display.draws.size(), 1u);
    const TicketDraw& d = display.draws[0];
    EXPECT_EQ(d.plgPath, QStringLiteral("/plg/a.4SP"));
    EXPECT_EQ(d.stopName, QStringLiteral("停留所3"));
    EXPECT_EQ(d.date, QStringLiteral("01-02-2027"));
    EXPECT_EQ(d.time, QStringLiteral("14:05:09"));
    EXPECT_EQ(d.route, 7);
    EXPECT_EQ(d.ticketNumber, 3);
    EXPECT_EQ(d.row, 3);

    // This choice uses the date held when the route was set, 12-20-2026, even though the clock has
    // since moved to 2027.
    options.setChoice(Opt::SeiriDateAtRouteSet, -1);
    op.DispData(3);
    EXPECT_EQ(display.draws.back().date, QStringLiteral("12-20-2026"));
    options.setChoice(Opt::SeiriDateFixed, -1);
    // The fixed text is read at drawing time: it was set after the route and still appears on the
    // next ticket.
    options.setText(Opt::SeiriFixedDate, QStringLiteral("1999/09/09"));
    op.DispData(3);
    EXPECT_EQ(display.draws.back().date, QStringLiteral("1999/09/09"));

    // Fares, preview, one round of pending messages, then the stop name.
    display.log.clear();
    op.DispData(3);
    const QStringList tail = display.log.mid(display.log.size() - 4);
    EXPECT_EQ(tail, (QStringList{"clearPreview", "drawPreview", "input", "stopName 停留所3"}));
}

TEST_F(RouteFixture, HandlerRunWhileDispDataHandlesMessagesHasTheLastWordOnTheStrip)
{
    // A click queued meanwhile (or during the lamp test's freeze) runs nested
    // in DispData; the outer call must not then put its older name back.
    struct Case
    {
        const char* name;
        bool routeSetting; // the outer call: route setting, else a step forward
        std::function<void()> nested;
        const char* stopName;
        int16_t stopIndex;
    } cases[] = {
        {"step during a step", false, [this] { op.Command2_Click(1); }, "停留所3", 2},
        {"display clear during a step", false, [this] { op.Check1_Click(true); }, "", 1},
        {"step during route setting", true, [this] { op.Command2_Click(1); }, "停留所2", 1},
    };
    for (const Case& c : cases) {
        loadNumbered(4);
        int events = 0;
        // Route setting handles messages once before DispData does.
        const int nestAt = c.routeSetting ? 2 : 1;
        // The count equals nestAt just once, so message rounds started by the nested handler do
        // not nest again. For route setting, round 1 belongs to the lamp test and round 2 to
        // DispData.
        display.onEvents = [&] {
            if (++events == nestAt)
                c.nested();
        };
        if (c.routeSetting)
            setRoute(QStringLiteral("7"), QStringLiteral("1"));
        else
            op.Command2_Click(1);
        // Removed before the next case, whose loadNumbered handles messages too and would
        // otherwise set off the nested call.
        display.onEvents = nullptr;
        EXPECT_EQ(display.stopName, QString::fromUtf8(c.stopName)) << c.name;
        // Both moves count. The outer step goes to index 1 and the nested one to 2, while a
        // display clear leaves the index at 1 and empties the strip.
        EXPECT_EQ(data.StopIndex(), c.stopIndex) << c.name;
    }
}

// ---- display clear ----

TEST_F(RouteFixture, DisplayClearLocksExactlyItsControlsAndRedrawsWhenOff)
{
    loadNumbered(4);
    op.Command2_Click(1);
    // The doubles are switched on first, so the checks below show that the clear itself stops the
    // timer and locks the tape group.
    display.timerRunning = true;
    display.tapeGroupEnabled = true;

    op.Check1_Click(true);
    EXPECT_EQ(display.stopName, QString());
    for (int cell = 1; cell <= 24; ++cell)
        EXPECT_EQ(display.cells[cell].look, Look::Blank) << cell;
    EXPECT_FALSE(display.timerRunning);
    EXPECT_TRUE(display.clockBlank);
    EXPECT_FALSE(entry.framesEnabled);
    EXPECT_FALSE(entry.steppingEnabled);
    EXPECT_FALSE(display.tapeGroupEnabled);
    EXPECT_FALSE(entry.sliderFrameEnabled);
    EXPECT_TRUE(entry.displayClearEnabled); // the toggle itself stays usable
    // The clear leaves the position alone, which lets switching it off redraw row 2 without a new
    // route setting.
    EXPECT_EQ(data.StopIndex(), 1);

    // The tape group comes back only where the tape is of use: an engine, and
    // the route's tape loaded.
    for (const auto& [tapeOk, tapeLoaded] : {std::pair{false, true}, std::pair{true, true},
                                             std::pair{true, false}, std::pair{false, false}}) {
        SCOPED_TRACE(testing::Message() << "engine " << tapeOk << ", tape loaded " << tapeLoaded);
        // The display is cleared again for each pair, so the tape group starts locked and the
        // result of one pair cannot carry over to the next.
        op.Check1_Click(true);
        display.tapeOk = tapeOk;
        display.tapeLoaded = tapeLoaded;
        display.clockVisible = false;
        op.Check1_Click(false);
        EXPECT_TRUE(entry.framesEnabled);
        EXPECT_TRUE(entry.steppingEnabled);
        EXPECT_TRUE(entry.sliderFrameEnabled);
        EXPECT_EQ(display.tapeGroupEnabled, tapeOk && tapeLoaded);
        EXPECT_FALSE(display.timerRunning); // the clock cells are hidden
        EXPECT_EQ(display.stopName, QStringLiteral("停留所2"));
        // Row 2 comes back in full: cell 1 reads 21 and cell 24 reads 44.
        for (int cell = 1; cell <= 24; ++cell)
            EXPECT_EQ(cellInt(cell), 20 + cell) << cell;
    }
    // The timer restarts only with visible clock cells; the loop above kept them hidden and the
    // timer stayed off.
    display.clockVisible = true;
    op.Check1_Click(true);
    op.Check1_Click(false);
    EXPECT_TRUE(display.timerRunning);
}

} // namespace

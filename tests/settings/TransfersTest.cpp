// The six transfers: first-start record, round trips, the restore order with
// its follow-up hooks, rejected values, and window positions in 1/1440 inch.
#include "settings/Transfers.h"

#include "FakeClock.h"
#include "FakeSettingsWindows.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace {

// "Name=value" per field, so that a mismatch names the field.
std::vector<std::string> describe(const OptionInfo& info)
{
    std::vector<std::string> out;
    forEachOptionField(info, [&out](Opt id, const auto& field) {
        std::string value;
        // Text is quoted so that an empty path still shows up, as FareDataDir="". Numbers go
        // through std::to_string and appear in decimal, so the colour 0x008000 reads 32768 in a
        // failure message.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>)
            value = '"' + field.toStdString() + '"';
        else
            value = std::to_string(field);
        out.push_back(OptionModel::name(id).toStdString() + "=" + value);
    });
    return out;
}

// Runs the call and turns a thrown AppError into its number; 0 means that nothing was thrown. An
// exception of another type passes through and fails the test by itself.
int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

// The dialog's controls right after its load, before the start-up model
// defaults tick the ticket-number display and set its colours.
OptionInfo dialogLoadRecord()
{
    OptionInfo r;
    r.FareDataDir = "";
    r.TapeDataDir = "";
    r.SeiriAutoDisp = 0;
    r.SeiriNumColor0 = 0x008000;
    r.SeiriNumColor1 = 0x00C000;
    r.SeiriNumColor2 = 0xC0FFC0;
    r.SeiriNumStyle = 0;
    r.SeiriZeroPad = 0;
    // In a group of choice buttons -1 marks the selected one and 0 the others, so PanelMode0 and
    // PanelMode1 belong together, and so does each PanelBuiltIn with the PanelUser of the same
    // digit.
    r.PanelMode0 = -1;
    r.PanelMode1 = 0;
    r.PanelBuiltIn0 = -1;
    r.PanelUser0 = 0;
    r.PanelBuiltIn1 = -1;
    r.PanelUser1 = 0;
    r.PanelBuiltIn2 = -1;
    r.PanelUser2 = 0;
    r.PanelPath0 = "";
    r.PanelPath1 = "";
    r.PanelPath2 = "";
    r.DegitBackColor = 0x808080;
    r.DegitBaseColor = 0x969696;
    // Colours are packed with blue in the high byte and red in the low one: 0x72D2F8 is red F8,
    // green D2, blue 72.
    r.DegitLitColor = 0x72D2F8;
    r.InfoStopOn = 0;
    r.InfoStopCell = 0;
    r.InfoStopFromZero = 0;
    r.InfoSeiriOn = 0;
    r.InfoSeiriCell = 0;
    r.InfoRouteOn = 0;
    r.InfoRouteCell = 0;
    r.InfoColumnOn = 0;
    r.InfoColumn = 0;
    r.InfoColumnCell = 0;
    r.ChimeiBackColor = 0x808080;
    r.ChimeiForeColor = 0x00FFFF;
    // -1 is the list position for nothing selected; the entries themselves count from 0.
    r.ChimeiFontMode = -1;
    r.ChimeiFontBold = 0;
    r.SoundFile0 = "";
    r.SoundFile1 = "";
    r.StepSoundAlways = -1;
    r.StepSoundByColumn = 0;
    r.StepSoundSync = 0;
    r.StepSoundAsync = -1;
    r.SoundFile7 = "";
    r.StepSoundColumn = 0;
    r.SoundFile8 = "";
    r.SoundFile9 = "";
    r.SoundFile10 = "";
    r.TapeSoundAlways = -1;
    r.TapeSoundByFlag = 0;
    r.TapeSoundSync = -1;
    r.TapeSoundAsync = 0;
    r.SoundFile3 = "";
    r.SoundFile4 = "";
    r.SoundFile5 = "";
    r.SoundFile6 = "";
    r.UseSeiriPrev = 0;
    r.SeiriPlgPath = "";
    r.SeiriDateAtPrint = -1;
    r.SeiriDateAtRouteSet = 0;
    r.SeiriDateFixed = 0;
    r.SeiriFixedDate = "2026/12/20";
    return r;
}

// Every field differs from its first-start value.
OptionInfo everyFieldChanged()
{
    OptionInfo r;
    r.FareDataDir = "C:\\運賃";
    r.TapeDataDir = "C:\\tape";
    r.SeiriAutoDisp = 1;
    r.SeiriNumColor0 = 0x000001;
    r.SeiriNumColor1 = 0x000002;
    r.SeiriNumColor2 = 0x000003;
    // The style sits on its last entry, 11 of 12, as do InfoStopCell with 23 of 24 and
    // ChimeiFontMode with 4 of 5. One more would make the restore throw in the tests that use this
    // record; the rejection cases below do exactly that.
    r.SeiriNumStyle = 11;
    r.SeiriZeroPad = 1;
    r.PanelMode0 = 0;
    r.PanelMode1 = -1;
    r.PanelBuiltIn0 = 0;
    r.PanelUser0 = -1;
    r.PanelBuiltIn1 = 0;
    r.PanelUser1 = -1;
    r.PanelBuiltIn2 = 0;
    r.PanelUser2 = -1;
    r.PanelPath0 = "off.bmp";
    r.PanelPath1 = "on1.gif";
    r.PanelPath2 = "on2.jpg";
    r.DegitBackColor = 0x000004;
    r.DegitBaseColor = 0x000005;
    r.DegitLitColor = 0x000006;
    r.InfoStopOn = 1;
    r.InfoStopCell = 23;
    r.InfoStopFromZero = 1;
    r.InfoSeiriOn = 1;
    r.InfoSeiriCell = 5;
    r.InfoRouteOn = 1;
    r.InfoRouteCell = 6;
    r.InfoColumnOn = 1;
    r.InfoColumn = 149;
    r.InfoColumnCell = 7;
    r.ChimeiBackColor = 0x000007;
    r.ChimeiForeColor = 0x000008;
    r.ChimeiFontMode = 4;
    r.ChimeiFontBold = 1;
    r.SoundFile0 = "s0.wav";
    r.SoundFile1 = "s1.wav";
    r.StepSoundAlways = 0;
    r.StepSoundByColumn = -1;
    r.StepSoundSync = -1;
    r.StepSoundAsync = 0;
    r.SoundFile7 = "s7.mp3";
    r.StepSoundColumn = 99;
    r.SoundFile8 = "s8.mid";
    r.SoundFile9 = "s9.wav";
    r.SoundFile10 = "s10.wav";
    r.TapeSoundAlways = 0;
    r.TapeSoundByFlag = -1;
    r.TapeSoundSync = 0;
    r.TapeSoundAsync = -1;
    r.SoundFile3 = "s3.wav";
    r.SoundFile4 = "s4.wav";
    r.SoundFile5 = "s5.wav";
    r.SoundFile6 = "s6.wav";
    r.UseSeiriPrev = 1;
    r.SeiriPlgPath = "/plugins/ticket.4SP";
    r.SeiriDateAtPrint = 0;
    r.SeiriDateAtRouteSet = 0;
    r.SeiriDateFixed = -1;
    r.SeiriFixedDate = "2001/02/03";
    return r;
}

// The model's change signal and the recording hooks write to the same log, so a test can compare
// the order of option changes and hook calls directly. An option appears under its model name,
// such as SeiriNumColor(2), and a hook under its own.
class OptionTransferTest : public ::testing::Test
{
protected:
    OptionTransferTest()
    {
        QObject::connect(&model, &OptionModel::changed, &model,
                         [this](Opt id) { log.push_back(OptionModel::name(id).toStdString()); });
    }

    // Index of the first occurrence. A missing entry yields log.size(), which logged() relies on
    // to tell the two cases apart.
    size_t position(const std::string& entry) const
    {
        return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    bool logged(const std::string& entry) const { return position(entry) < log.size(); }

    // The order of these members matters: the model is built on the clock and the hooks on the
    // log, so clock and log must each come before their user.
    FakeClock clock;
    OptionModel model{clock};
    CallLog log;
    const OptionHooks hooks = recordingOptionHooks(log);
};

TEST_F(OptionTransferTest, NothingRestoredYieldsTheDialogLoadRecord)
{
    // Comparing the descriptions instead of the records makes a mismatch name its field. The empty
    // log adds that reading a record notifies nothing.
    EXPECT_EQ(describe(GetOptionInfo(model)), describe(dialogLoadRecord()));
    EXPECT_TRUE(log.empty());
}

TEST_F(OptionTransferTest, EveryFieldChangedComesBackUnchanged)
{
    const OptionInfo stored = everyFieldChanged();
    const std::vector<std::string> first = describe(dialogLoadRecord());
    const std::vector<std::string> changed = describe(stored);
    // A three-button group cannot change all three: SeiriDateAtRouteSet stays 0.
    for (size_t i = 0; i < first.size(); ++i) {
        // Guards the fixture itself: a field left at its first-start value would come back right
        // even if the restore forgot it. ASSERT stops here, before the round trip could pass for
        // that reason.
        if (first[i] != "SeiriDateAtRouteSet=0") {
            ASSERT_NE(first[i], changed[i]) << "fixture leaves a field at its first-start value";
        }
    }

    SetOptionInfo(model, stored, hooks);
    EXPECT_EQ(describe(GetOptionInfo(model)), changed);
    // The accessor takes the number in the option's name, not its place in the record, where
    // SoundFile7 stands between StepSoundAsync and StepSoundColumn.
    EXPECT_EQ(model.soundFile(7), "s7.mp3");
}

TEST_F(OptionTransferTest, RestoringEqualValuesNotifiesNothing)
{
    // Writing back what was just read changes no option, yet the three hooks still run. The
    // plug-in entry ends at its colon because the stored path is empty.
    SetOptionInfo(model, GetOptionInfo(model), hooks);
    EXPECT_EQ(log, (CallLog{"reapplyBacklight", "previewColours", "SetPlgin:"}));

    log.clear();
    OptionInfo one = GetOptionInfo(model);
    one.SeiriAutoDisp = 1;
    // The hooks argument is left out, so the log holds just the one option that differs and no
    // hook entries.
    SetOptionInfo(model, one);
    EXPECT_EQ(log, (CallLog{"SeiriAutoDisp"}));
}

TEST_F(OptionTransferTest, ChoicePairStoredAsNeitherLeavesNeitherSelected)
{
    // Both sound pairs are stored with neither button at -1. The restore must keep that state and
    // not fall back to the first-start choice.
    OptionInfo r = GetOptionInfo(model);
    r.StepSoundAlways = 0;
    r.StepSoundByColumn = 0;
    r.StepSoundSync = 0;
    r.StepSoundAsync = 0;
    SetOptionInfo(model, r);

    EXPECT_EQ(describe(GetOptionInfo(model)), describe(r));
    // Readers test the first button: by column, and asynchronous.
    EXPECT_FALSE(model.isSelected(Opt::StepSoundAlways));
    EXPECT_FALSE(model.isSelected(Opt::StepSoundByColumn));
    EXPECT_FALSE(model.isSelected(Opt::StepSoundSync));
    EXPECT_FALSE(model.isSelected(Opt::StepSoundAsync));
}

TEST_F(OptionTransferTest, ChoiceValuesOtherThanMinusOneStillSelect)
{
    OptionInfo r = GetOptionInfo(model);
    // A nonzero value such as 1 selects the button too, but the model does not keep the number:
    // the record read back holds -1.
    r.PanelMode0 = 0;
    r.PanelMode1 = 1;
    SetOptionInfo(model, r);
    EXPECT_TRUE(model.isSelected(Opt::PanelMode1));
    EXPECT_EQ(GetOptionInfo(model).PanelMode1, -1);
}

TEST_F(OptionTransferTest, RestoreRunsInItsStepOrderWithTheHooksBetween)
{
    // An option is logged when its value changes, so the record with changed fields is what makes
    // the steps visible in the log.
    SetOptionInfo(model, everyFieldChanged(), hooks);

    // A sample of the steps, not the full list. The two hooks in the middle mark where a group
    // must be finished: the panel pictures before reapplyBacklight, the digit colours before
    // previewColours.
    const std::vector<std::string> order = {
        "FareDataDir",
        "SeiriAutoDisp",
        "SeiriNumColor(2)",
        "SeiriNumStyle",
        "PanelMode(0)",
        "PanelMode(1)",
        "PanelUser(2)",
        "PanelPath(2)",
        "reapplyBacklight",
        "DegitBackColor",
        "DegitLitColor",
        "previewColours",
        "InfoStopOn",
        "InfoColumn",
        "InfoColumnCell",
        "ChimeiFontBold",
        // Selecting StepSoundSync notifies StepSoundAsync's loss first.
        "SoundFile(1)",
        "StepSoundAsync",
        "StepSoundSync",
        "StepSoundAlways",
        "StepSoundByColumn",
        "SoundFile(7)",
        "SoundFile(10)",
        "TapeSoundSync",
        "TapeSoundAsync",
        "TapeSoundAlways",
        "TapeSoundByFlag",
        "SoundFile(6)",
        "UseSeiriPrev",
        "SeiriPlgPath",
        "SeiriDateAtPrint",
        "SeiriDateFixed",
        "SeiriFixedDate",
        "SetPlgin:/plugins/ticket.4SP",
    };
    for (size_t i = 0; i < order.size(); ++i) {
        // This has to be an ASSERT ahead of the comparison: a missing entry has position
        // log.size() and would count as coming after its predecessor.
        ASSERT_TRUE(logged(order[i])) << order[i];
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i]))
                << order[i - 1] << " before " << order[i];
        }
    }
    // The plug-in hook closes the log, so no option changes after it has run.
    EXPECT_EQ(log.back(), "SetPlgin:/plugins/ticket.4SP");
}

TEST_F(OptionTransferTest, RejectedValueStopsTheRestoreAtItsStep)
{
    struct Case
    {
        const char* name;
        std::function<void(OptionInfo&)> spoil;
        std::string lastApplied;  // the step before the failing one
        std::string firstSkipped; // the step after it
        bool backlightCalled;
        bool previewCalled;
    };
    // The first case fails ahead of both hooks, so neither may have run; the other four fail after
    // them. Each bad value lies one past a limit: style 12 where 11 is the last, column -2 where
    // -1 still means nothing selected, tick 3 where 2 is the grey state.
    const Case cases[] = {
        {"style beyond its 12 entries", [](OptionInfo& r) { r.SeiriNumStyle = 12; },
         "SeiriNumColor(2)", "SeiriZeroPad", false, false},
        {"cell beyond its 24 entries", [](OptionInfo& r) { r.InfoStopCell = 24; }, "InfoStopOn",
         "InfoStopFromZero", true, true},
        {"font mode beyond its 5 entries", [](OptionInfo& r) { r.ChimeiFontMode = 5; },
         "ChimeiForeColor", "ChimeiFontBold", true, true},
        {"column below nothing-selected", [](OptionInfo& r) { r.StepSoundColumn = -2; },
         "SoundFile(7)", "SoundFile(8)", true, true},
        {"tick beyond the grey state", [](OptionInfo& r) { r.UseSeiriPrev = 3; }, "SoundFile(6)",
         "SeiriPlgPath", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock caseClock;
        // Each case needs a model of its own. Values applied by an earlier case would be equal the
        // second time, would not notify, and the check for the last applied step would fail.
        OptionModel fresh(caseClock);
        CallLog caseLog;
        QObject::connect(&fresh, &OptionModel::changed, &fresh, [&caseLog](Opt id) {
            caseLog.push_back(OptionModel::name(id).toStdString());
        });
        const OptionHooks caseHooks = recordingOptionHooks(caseLog);

        OptionInfo r = everyFieldChanged();
        c.spoil(r);
        EXPECT_EQ(errorOf([&] { SetOptionInfo(fresh, r, caseHooks); }), err::InvalidProperty);

        auto has = [&caseLog](const std::string& e) {
            return std::find(caseLog.begin(), caseLog.end(), e) != caseLog.end();
        };
        EXPECT_TRUE(has(c.lastApplied));
        EXPECT_FALSE(has(c.firstSkipped));
        EXPECT_EQ(has("reapplyBacklight"), c.backlightCalled);
        EXPECT_EQ(has("previewColours"), c.previewCalled);
        EXPECT_FALSE(has("SetPlgin:/plugins/ticket.4SP"));
        // The restore does not roll back: an option set before the failing step keeps its new
        // value.
        EXPECT_EQ(fresh.text(Opt::FareDataDir), "C:\\運賃");
    }
}

TEST(TwipsTest, PixelsBecomeTwipsRoundedHalfToEven)
{
    struct Case
    {
        double px;
        int32_t twips;
    };
    // One pixel is 15 twips. Halves go to the even neighbour: 10.5 px is 157.5 and becomes 158,
    // 1.5 px is 22.5 and becomes 22, 11.5 px is 172.5 and becomes 172. Results beyond 32 bits stop
    // at the limits instead of wrapping.
    const Case cases[] = {
        {0.0, 0},   {10.0, 150}, {10.5, 158}, {1.5, 22},         {0.5, 8},           {-1.5, -22},
        {-0.5, -8}, {11.5, 172}, {10.2, 153}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twips::fromPixels(c.px), c.twips) << c.px << " px";
    EXPECT_EQ(twips::toPixels(158), 11); // 10.53 px
    EXPECT_EQ(twips::toPixels(-22), -1);
    // The way back rounds to the nearest pixel: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and
    // gives 1.
    EXPECT_EQ(twips::toPixels(7), 0);
    EXPECT_EQ(twips::toPixels(8), 1);
}

TEST(FormInfoTest, MovesTheWindowAndReadsTheSamePositionBack)
{
    CallLog log;
    FakeMainWindow window(log);
    window.pos = QPointF(10.5, 1.5); // a fractional position is rounded when read
    EXPECT_EQ(GetFormInfo(window), (FormInfo{158, 22}));

    // 1500 / 15 is 100 and -300 / 15 is -20. A negative position is kept, not pulled back to 0,
    // and whole pixels survive the round trip exactly.
    SetFormInfo(window, FormInfo{1500, -300});
    EXPECT_EQ(log, (CallLog{"moveTo:100,-20"}));
    EXPECT_EQ(GetFormInfo(window), (FormInfo{1500, -300}));
}

// The fake panel writes the calls it receives to the log, which must therefore be declared before
// it.
class CtrlDataTransferTest : public ::testing::Test
{
protected:
    static CtrlDataInfo stored()
    {
        CtrlDataInfo r;
        r.EntryMode = 1;
        r.ScrollSpeed = 2000;
        r.ScrollWait = 3000;
        // Every field its own value, so that two fields swapped fail.
        r.NightFare = 0;
        r.PreviewOpen = 2;
        // Twips for 640 and 480 pixels, the numbers that the log shows after left and top.
        r.WinLeft = 15 * 640;
        r.WinTop = 15 * 480;
        return r;
    }

    CallLog log;
    FakeCtrlPanel panel{log};
};

TEST_F(CtrlDataTransferTest, RestoresInOrderAndReadsTheSameRecordBack)
{
    SetCtrlDataInfo(panel, stored());
    // The position goes first and the entry mode is applied twice: once among the controls, and as
    // the closing doubleClick entry.
    EXPECT_EQ(log, (CallLog{"left:640", "top:480", "speed:2000", "wait:3000", "entryMode:1",
                            "preview:2", "night:0", "doubleClick:1"}));
    EXPECT_EQ(GetCtrlDataInfo(panel), stored());
}

TEST_F(CtrlDataTransferTest, FirstStartSlidersLeaveTheScrollerAlone)
{
    // 1 and 0 are the lowest values the sliders accept. Setting a slider to the value it already
    // has must not reach the scroller, so no entry may begin with speed or wait, whatever number
    // follows.
    CtrlDataInfo r = stored();
    r.ScrollSpeed = 1;
    r.ScrollWait = 0;
    SetCtrlDataInfo(panel, r);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& e) {
                                return e.starts_with("speed") || e.starts_with("wait");
                            }),
              0);
}

TEST_F(CtrlDataTransferTest, EntryModeOutsideTheFramesStaysInTheVariable)
{
    CtrlDataInfo r = stored();
    r.EntryMode = 5;
    SetCtrlDataInfo(panel, r);
    // An entry mode that matches no frame is not rejected: the restore runs to its last step, and
    // the value is read back as stored.
    EXPECT_EQ(log.back(), "doubleClick:5");
    EXPECT_EQ(GetCtrlDataInfo(panel).EntryMode, 5);
}

TEST_F(CtrlDataTransferTest, RejectedValueStopsAtItsStep)
{
    struct Case
    {
        const char* name;
        std::function<void(CtrlDataInfo&)> spoil;
        int error;
        CallLog applied;
    };
    const CallLog moved{"left:640", "top:480"};
    const CallLog slid{"left:640", "top:480", "speed:2000", "wait:3000", "entryMode:1"};
    const CallLog speedSet{"left:640", "top:480", "speed:2000"};
    const int rejected = err::InvalidProperty;
    // Speed runs from 1 to 2000 and wait from 0 to 3000. 32767 still fits in 16 bits and fails as
    // out of range, but 65537 must report an overflow: cut to 16 bits it would become 1, a valid
    // speed.
    const Case cases[] = {
        {"speed below 1", [](CtrlDataInfo& r) { r.ScrollSpeed = 0; }, rejected, moved},
        {"speed above 2000", [](CtrlDataInfo& r) { r.ScrollSpeed = 2001; }, rejected, moved},
        {"speed at the 16-bit limit", [](CtrlDataInfo& r) { r.ScrollSpeed = 32767; }, rejected,
         moved},
        // A value wider than the slider's 16 bits overflows before the slider sees it.
        {"speed beyond 16 bits", [](CtrlDataInfo& r) { r.ScrollSpeed = 65537; }, err::Overflow,
         moved},
        {"wait below 0", [](CtrlDataInfo& r) { r.ScrollWait = -1; }, rejected, speedSet},
        {"wait above 3000", [](CtrlDataInfo& r) { r.ScrollWait = 3001; }, rejected, speedSet},
        {"wait below 16 bits", [](CtrlDataInfo& r) { r.ScrollWait = -32769; }, err::Overflow,
         speedSet},
        {"preview tick 3", [](CtrlDataInfo& r) { r.PreviewOpen = 3; }, rejected, slid},
        {"night tick -1",
         [](CtrlDataInfo& r) { r.NightFare = -1; },
         rejected,
         {"left:640", "top:480", "speed:2000", "wait:3000", "entryMode:1", "preview:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog caseLog;
        FakeCtrlPanel fresh(caseLog);
        CtrlDataInfo r = stored();
        c.spoil(r);
        EXPECT_EQ(errorOf([&] { SetCtrlDataInfo(fresh, r); }), c.error);
        // The whole log is compared, so this proves both that the steps before the failure were
        // applied and that nothing followed it.
        EXPECT_EQ(caseLog, c.applied);
    }
}

} // namespace

TEST(OptionRestoreOrder, StorageOrderExceptEachSoundGroupsPlayModeFirst)
{
    // The order is checked in three parts: the two sound groups as exact runs, the remaining
    // options relative to their predecessor, and the completeness of the list.
    const std::array<Opt, kOptionCount> order = optionRestoreOrder();
    const auto at = [&order](Opt id) {
        return size_t(std::find(order.begin(), order.end(), id) - order.begin());
    };
    // These options must follow one another without a gap, which is why the check below asks for
    // exactly one place more than the option before.
    const std::vector<std::vector<Opt>> runs = {
        {Opt::SoundFile1, Opt::StepSoundSync, Opt::StepSoundAsync, Opt::StepSoundAlways,
         Opt::StepSoundByColumn, Opt::SoundFile7},
        {Opt::SoundFile10, Opt::TapeSoundSync, Opt::TapeSoundAsync, Opt::TapeSoundAlways,
         Opt::TapeSoundByFlag, Opt::SoundFile3},
    };
    for (const auto& run : runs)
        for (size_t i = 1; i < run.size(); ++i)
            EXPECT_EQ(at(run[i]), at(run[i - 1]) + 1) << OptionModel::name(run[i]).toStdString();
    // Everything else keeps its storage order, and every option comes once.
    for (int i = 1; i < kOptionCount; ++i) {
        const Opt id = static_cast<Opt>(i);
        if (traitsOf(id).group == ChoiceGroup::StepSoundPlay ||
            traitsOf(id).group == ChoiceGroup::TapeSoundPlay)
            continue;
        // The predecessor of an option that follows a play-mode pair is taken from in front of
        // that pair, at i - 3 instead of i - 1, because the pair itself has moved.
        Opt before = static_cast<Opt>(i - 1);
        if (traitsOf(before).group == ChoiceGroup::StepSoundPlay ||
            traitsOf(before).group == ChoiceGroup::TapeSoundPlay)
            before = static_cast<Opt>(i - 3);
        EXPECT_GT(at(id), at(before)) << OptionModel::name(id).toStdString();
    }
    // Sorted, the order must equal 0, 1, 2 and so on. As the length is fixed, an option listed
    // twice would push another one out and show up as a mismatch.
    std::array<Opt, kOptionCount> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], static_cast<Opt>(i));
}

// The option store: first-start values, choice groups, rejected values and
// exactly-once change notification.
#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Collects the changed signals in the order they come. The connection holds this object's address,
// so it must stay where it was built.
struct ChangeLog
{
    explicit ChangeLog(OptionModel& model)
    {
        QObject::connect(&model, &OptionModel::changed, &model,
                         [this](Opt id) { ids.push_back(id); });
    }
    std::vector<Opt> ids;
};

// Gives the number of the AppError that the call throws, or 0 when it throws nothing, so a missing
// error shows as a wrong number. An exception of another type passes through and fails the test.
int errorOf(auto&& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

class OptionModelTest : public ::testing::Test
{
protected:
    // The model takes the clock and the log takes the model, so this order is needed. The log is
    // connected after the model is built and sees only what happens from then on.
    FakeClock clock; // 2026-12-20
    OptionModel model{clock};
    ChangeLog log{model};
};

// One letter per option in storage order: X text, T tick, C colour, L list
// position, O choice.
TEST_F(OptionModelTest, KindsAndNamesFollowTheCatalogue)
{
    // The position in the string is the option's number: "XXT" makes options 0 and 1 texts and
    // option 2 a tick. An option inserted into the catalogue shifts all later letters.
    const char* kinds = "XXTCCCLTOOOOOOOOXXXCCCTLTTLTLTLLCCLTXXOOOOXLXXXOOOOXXXXTXOOOX";
    // Must hold before the loop, which indexes the string by option number up to kOptionCount.
    ASSERT_EQ(std::strlen(kinds), size_t(kOptionCount));
    for (int i = 0; i < kOptionCount; ++i) {
        const Opt id = static_cast<Opt>(i);
        const OptionKind expected = kinds[i] == 'X'   ? OptionKind::Text
                                    : kinds[i] == 'T' ? OptionKind::Tick
                                    : kinds[i] == 'C' ? OptionKind::Colour
                                    : kinds[i] == 'L' ? OptionKind::ListPosition
                                                      : OptionKind::Choice;
        EXPECT_EQ(OptionModel::kind(id), expected) << "option " << i;
    }
    EXPECT_EQ(OptionModel::name(Opt::FareDataDir), "FareDataDir");
    // Options that belong to an array carry their index in parentheses, unlike their identifiers
    // here, where it is simply the last digits.
    EXPECT_EQ(OptionModel::name(Opt::SeiriNumColor2), "SeiriNumColor(2)");
    EXPECT_EQ(OptionModel::name(Opt::PanelUser1), "PanelUser(1)");
    EXPECT_EQ(OptionModel::name(Opt::SoundFile10), "SoundFile(10)");
    EXPECT_EQ(OptionModel::name(Opt::SeiriFixedDate), "SeiriFixedDate");
}

// The start-up model defaults come on top of these (tested with the shell).
TEST_F(OptionModelTest, FirstValuesAreThoseOfTheDialogsLoad)
{
    EXPECT_EQ(model.tick(Opt::SeiriAutoDisp), 0);
    EXPECT_EQ(model.colour(Opt::SeiriNumColor0), 0x008000u);
    EXPECT_EQ(model.colour(Opt::SeiriNumColor1), 0x00C000u);
    EXPECT_EQ(model.colour(Opt::SeiriNumColor2), 0xC0FFC0u);
    EXPECT_EQ(model.listPos(Opt::SeiriNumStyle), 0);
    EXPECT_EQ(model.listPos(Opt::InfoColumn), 0);
    EXPECT_EQ(model.listPos(Opt::StepSoundColumn), 0);
    // Unlike the three lists above, which start on their first entry, this one starts with no
    // entry selected.
    EXPECT_EQ(model.listPos(Opt::ChimeiFontMode), -1);
    // Today's date as the fake clock gives it, so the expected text does not depend on the day the
    // test runs.
    EXPECT_EQ(model.text(Opt::SeiriFixedDate), "2026/12/20");
    EXPECT_EQ(model.colour(Opt::DegitLitColor), 0x72D2F8u);
    EXPECT_EQ(model.colour(Opt::ChimeiForeColor), 0x00FFFFu);

    // Two buttons that exclude each other, and which of them is selected at first start.
    struct Pair
    {
        Opt first, second;
        bool firstSelected;
    };
    const Pair pairs[] = {
        {Opt::PanelMode0, Opt::PanelMode1, true},
        {Opt::PanelBuiltIn0, Opt::PanelUser0, true},
        {Opt::PanelBuiltIn2, Opt::PanelUser2, true},
        {Opt::StepSoundAlways, Opt::StepSoundByColumn, true},
        {Opt::StepSoundSync, Opt::StepSoundAsync, false},
        {Opt::TapeSoundAlways, Opt::TapeSoundByFlag, true},
        {Opt::TapeSoundSync, Opt::TapeSoundAsync, true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(OptionModel::name(p.first).toStdString());
        // A selected button reads -1 and any other 0. Both sides are checked, so a pair with two
        // selected buttons, or with none, fails as well.
        EXPECT_EQ(model.choice(p.first), p.firstSelected ? -1 : 0);
        EXPECT_EQ(model.choice(p.second), p.firstSelected ? 0 : -1);
    }
    EXPECT_TRUE(model.isSelected(Opt::SeiriDateAtPrint));
    EXPECT_FALSE(model.isSelected(Opt::SeiriDateAtRouteSet));
    EXPECT_FALSE(model.isSelected(Opt::SeiriDateFixed));
    // Neither reading the values nor anything since the log was connected has counted as a change.
    EXPECT_TRUE(log.ids.empty());
}

TEST_F(OptionModelTest, ChangedFiresOnceForANewValueAndNeverForAnEqualOne)
{
    model.setText(Opt::FareDataDir, "C:\\fare");
    model.setText(Opt::FareDataDir, "C:\\fare");
    model.setTick(Opt::SeiriAutoDisp, 1);
    model.setTick(Opt::SeiriAutoDisp, 1);
    model.setListPos(Opt::ChimeiFontMode, -1); // already nothing selected
    model.setListPos(Opt::ChimeiFontMode, 4);
    // Setting the value it already has also pins down this option's first value: any other default
    // would put a second entry for it in the log.
    model.setColour(Opt::DegitBackColor, 0x808080); // first-start value
    model.setColour(Opt::DegitBackColor, 0x123456);
    model.setChoice(Opt::StepSoundAlways, -1); // already selected
    // Nine calls leave four notices, one for each option that really took a new value, in the
    // order of the calls.
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::FareDataDir, Opt::SeiriAutoDisp, Opt::ChimeiFontMode,
                                         Opt::DegitBackColor}));
    EXPECT_EQ(model.text(Opt::FareDataDir), "C:\\fare");
    EXPECT_EQ(model.tick(Opt::SeiriAutoDisp), 1);
    EXPECT_EQ(model.listPos(Opt::ChimeiFontMode), 4);
    EXPECT_EQ(model.colour(Opt::DegitBackColor), 0x123456u);
}

TEST_F(OptionModelTest, SelectingAButtonTakesTheSelectionFromItsPartners)
{
    model.setChoice(Opt::SeiriDateFixed, -1);
    // The button that loses the selection is reported before the one that gains it.
    // SeiriDateAtRouteSet was not selected before, so it does not change and is not reported.
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::SeiriDateAtPrint, Opt::SeiriDateFixed}));
    EXPECT_EQ(model.choice(Opt::SeiriDateAtPrint), 0);
    EXPECT_EQ(model.choice(Opt::SeiriDateAtRouteSet), 0);
    EXPECT_EQ(model.choice(Opt::SeiriDateFixed), -1);

    // Any non-zero value selects, as a Boolean conversion would.
    log.ids.clear();
    model.setChoice(Opt::SeiriDateAtRouteSet, 1);
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::SeiriDateFixed, Opt::SeiriDateAtRouteSet}));
    EXPECT_TRUE(model.isSelected(Opt::SeiriDateAtRouteSet));

    // Other groups are untouched.
    EXPECT_TRUE(model.isSelected(Opt::PanelMode0));
}

TEST_F(OptionModelTest, ClearingOnlyAffectsTheButtonItself)
{
    model.setChoice(Opt::PanelMode1, 0); // not selected: nothing happens
    EXPECT_TRUE(log.ids.empty());
    EXPECT_TRUE(model.isSelected(Opt::PanelMode0));

    // Clearing does not hand the selection to a partner, which is why only one notice comes and
    // both buttons read 0 afterwards.
    model.setChoice(Opt::PanelMode0, 0); // the group is left with none
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::PanelMode0}));
    EXPECT_FALSE(model.isSelected(Opt::PanelMode0));
    EXPECT_FALSE(model.isSelected(Opt::PanelMode1));
    EXPECT_EQ(model.choice(Opt::PanelMode0), 0);
    EXPECT_EQ(model.choice(Opt::PanelMode1), 0);

    model.setChoice(Opt::PanelMode1, -1); // no partner to lose it
    // The log still holds the notice from the clearing above; the selection itself added just
    // PanelMode1.
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::PanelMode0, Opt::PanelMode1}));
}

TEST_F(OptionModelTest, ListPositionsAreCheckedAgainstTheirListSize)
{
    // An option and the number of entries in its list. Valid positions run from -1, for none, to
    // size - 1.
    struct Case
    {
        Opt id;
        int16_t size;
    };
    const Case cases[] = {
        {Opt::SeiriNumStyle, 12}, {Opt::ChimeiFontMode, 5},    {Opt::InfoStopCell, 24},
        {Opt::InfoSeiriCell, 24}, {Opt::InfoRouteCell, 24},    {Opt::InfoColumnCell, 24},
        {Opt::InfoColumn, 150},   {Opt::StepSoundColumn, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OptionModel::name(c.id).toStdString());
        // Both ends of the range must be accepted: with 12 entries, 11 and -1 pass, while 12 and
        // -2 are refused below. An error thrown here is not caught and fails the test. The cast is
        // there because the subtraction gives an int.
        model.setListPos(c.id, int16_t(c.size - 1));
        model.setListPos(c.id, -1);
        // The two accepted values were reported as changes; only what the refused ones do may
        // count below.
        log.ids.clear();
        EXPECT_EQ(errorOf([&] { model.setListPos(c.id, c.size); }), err::InvalidProperty);
        EXPECT_EQ(errorOf([&] { model.setListPos(c.id, -2); }), err::InvalidProperty);
        // A refused value leaves the old position in place and is not reported.
        EXPECT_EQ(model.listPos(c.id), -1);
        EXPECT_TRUE(log.ids.empty());
    }
}

TEST_F(OptionModelTest, TicksTakeZeroToTwoAndRejectTheRest)
{
    // The largest allowed value is set first, so that a refused 3 or -1 that was stored, or cut to
    // the range, would show.
    model.setTick(Opt::InfoStopOn, 2);
    EXPECT_EQ(model.tick(Opt::InfoStopOn), 2);
    EXPECT_EQ(errorOf([&] { model.setTick(Opt::InfoStopOn, 3); }), err::InvalidProperty);
    EXPECT_EQ(errorOf([&] { model.setTick(Opt::InfoStopOn, -1); }), err::InvalidProperty);
    EXPECT_EQ(model.tick(Opt::InfoStopOn), 2);
    // One notice for the accepted value, none for the two refused ones.
    EXPECT_EQ(log.ids, (std::vector<Opt>{Opt::InfoStopOn}));
}

TEST_F(OptionModelTest, SoundFileByIndexHasNoIndexTwo)
{
    model.setText(Opt::SoundFile7, "step.wav");
    model.setText(Opt::SoundFile10, "three.wav");
    EXPECT_EQ(model.soundFile(7), "step.wav");
    EXPECT_EQ(model.soundFile(10), "three.wav");
    // Index 0 exists but was never set, so it gives an empty text and not an error.
    EXPECT_EQ(model.soundFile(0), "");
    // Index 2 lies between valid ones and is still refused, so a check of the lowest and highest
    // index alone would not be enough. Index 11 is past the end.
    EXPECT_EQ(errorOf([&] { (void)model.soundFile(2); }), err::IndexOutOfRange);
    EXPECT_EQ(errorOf([&] { (void)model.soundFile(11); }), err::IndexOutOfRange);
}

} // namespace

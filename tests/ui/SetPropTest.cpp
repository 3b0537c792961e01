// SetProp: its nine steps in order with the store's values, and the label
// colour and backlight index for each selected backlight button.
#include "ui/SetProp.h"

#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "RecordingDisplayOptions.h"

#include <gtest/gtest.h>

namespace {

class SetPropTest : public ::testing::Test
{
protected:
    // The three ticket number colours differ, so the colour that arrives tells which button's
    // option was read.
    SetPropTest()
    {
        options.setColour(Opt::SeiriNumColor0, 0x000001);
        options.setColour(Opt::SeiriNumColor1, 0x000002);
        options.setColour(Opt::SeiriNumColor2, 0x000003);
    }

    // The clock comes first because the store takes it when constructed, and members are made in
    // the order declared.
    FakeClock clock;
    OptionModel options{clock};
    RecordingDisplayOptions displays;
};

TEST_F(SetPropTest, PushesTheNineStepsInOrder)
{
    options.setTick(Opt::SeiriAutoDisp, 1);
    options.setListPos(Opt::SeiriNumStyle, 5);
    options.setTick(Opt::SeiriZeroPad, 1);
    options.setColour(Opt::DegitBackColor, 0x0A0B0C);
    options.setColour(Opt::DegitBaseColor, 0x1A1B1C);
    options.setColour(Opt::DegitLitColor, 0x2A2B2C);
    options.setColour(Opt::ChimeiBackColor, 0x3A3B3C);
    options.setColour(Opt::ChimeiForeColor, 0x4A4B4C);
    options.setTick(Opt::ChimeiFontBold, 1);
    // Button 1 selects SeiriNumColor1, so the label colour expected below is 000002 and the
    // backlight index 1.
    displays.selectedButton = 1;

    SetProp(options, displays, displays);

    // The digit colours are set once but expected twice, for the fare cells and for the clock
    // cells. The whole list is compared, so an extra, missing or swapped step fails.
    const QStringList expected = {
        QStringLiteral("labels on"),
        QStringLiteral("SeirikenNumSet 5 1"),
        QStringLiteral("labelColour 000002"),
        QStringLiteral("fareCells 0a0b0c 1a1b1c 2a2b2c"),
        QStringLiteral("clockCells 0a0b0c 1a1b1c 2a2b2c"),
        QStringLiteral("stopNameColours 3a3b3c 4a4b4c"),
        QStringLiteral("fontMode -1"), // nothing selected in the list
        QStringLiteral("bold on"),
        QStringLiteral("backlight 1"),
    };
    EXPECT_EQ(displays.calls, expected);
}

TEST_F(SetPropTest, LabelColourAndBacklightFollowTheSelectedButton)
{
    struct Case
    {
        int selected;
        const char* colour;
        const char* backlight;
    };
    // The case without a selected button isn't a copy of case 2: both switch the backlight with
    // index 2, but the label colour is 000000 instead of 000003.
    const Case cases[] = {
        {0, "labelColour 000001", "backlight 0"},
        {1, "labelColour 000002", "backlight 1"},
        {2, "labelColour 000003", "backlight 2"},
        {-1, "labelColour 000000", "backlight 2"}, // none selected: black, and ON2's switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The double keeps adding to its list; without clearing it the second case would find 18
        // calls instead of 9.
        displays.calls.clear();
        displays.selectedButton = c.selected;
        // The first test covers the ticked state, so this one expects "labels off" as the first
        // step.
        options.setTick(Opt::SeiriAutoDisp, 0);
        SetProp(options, displays, displays);
        ASSERT_EQ(displays.calls.size(), 9);
        EXPECT_EQ(displays.calls[0], QStringLiteral("labels off"));
        EXPECT_EQ(displays.calls[2], QLatin1String(c.colour));
        EXPECT_EQ(displays.calls[8], QLatin1String(c.backlight));
    }
}

} // namespace

// Where each backlight state's picture comes from, its label colour, and the
// error message's text for each kind of failure.
#include "panel/BacklightRules.h"

#include "core/Errors.h"
#include "settings/OptionModel.h"

#include "FakeClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using backlight::PanelSource;

// Each state's path points to the same existing file from the start, so a path alone does not lead
// to a user picture; the options in each case decide. The file holds a single byte and is no
// picture, which shows that choosing the source does not look at the contents.
class BacklightRulesTest : public ::testing::Test
{
protected:
    BacklightRulesTest()
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        options.setText(Opt::PanelPath0, file);
        options.setText(Opt::PanelPath1, file);
        options.setText(Opt::PanelPath2, file);
    }

    QTemporaryDir dir;
    // The path is made from dir, so dir has to be declared before it.
    QString file = dir.filePath(QStringLiteral("panel.bmp"));
    FakeClock clock;
    OptionModel options{clock};
};

TEST_F(BacklightRulesTest, UserPictureOnlyInPerStateModeWithUserPanelChosen)
{
    struct Case
    {
        const char* name;
        // Changes the options shared by all cases, on top of what the cases before have set.
        std::function<void(OptionModel&)> set;
        int index;
        PanelSource::Kind kind;
    };
    const QString missing = dir.filePath(QStringLiteral("missing.bmp"));
    const Case cases[] = {
        {"automatic mode ignores a user choice",
         [](OptionModel& o) { o.setChoice(Opt::PanelUser1, -1); }, 1, PanelSource::BuiltIn},
        {"per state with built-in chosen",
         [](OptionModel& o) {
             // This mode stays on for the cases that follow. The next one sets only PanelUser1 and
             // gets the user file because of it. Choosing the built-in picture also undoes the
             // user choice left by the first case.
             o.setChoice(Opt::PanelMode1, -1);
             o.setChoice(Opt::PanelBuiltIn1, -1);
         },
         1, PanelSource::BuiltIn},
        {"per state with user chosen for ON1",
         [](OptionModel& o) { o.setChoice(Opt::PanelUser1, -1); }, 1, PanelSource::UserFile},
        {"ON1's choice is not ON2's", [](OptionModel&) {}, 2, PanelSource::BuiltIn},
        {"OFF's own choice", [](OptionModel& o) { o.setChoice(Opt::PanelUser0, -1); }, 0,
         PanelSource::UserFile},
        {"a missing file keeps the picture",
         [&](OptionModel& o) { o.setText(Opt::PanelPath0, missing); }, 0, PanelSource::Unchanged},
        {"a folder is no file", [&](OptionModel& o) { o.setText(Opt::PanelPath0, dir.path()); }, 0,
         PanelSource::Unchanged},
        {"an empty path keeps the picture",
         [](OptionModel& o) { o.setText(Opt::PanelPath0, QString()); }, 0, PanelSource::Unchanged},
        {"back to automatic", [](OptionModel& o) { o.setChoice(Opt::PanelMode0, -1); }, 0,
         PanelSource::BuiltIn},
    };
    // The cases build on each other, as a user's clicks would.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moving or removing a case changes the options that later ones start from.
        c.set(options);
        const PanelSource s = backlight::panelSourceFor(options, c.index);
        EXPECT_EQ(s.kind, c.kind);
        // The path is checked only for a user file; for the other kinds nothing is promised about
        // it here.
        if (c.kind == PanelSource::UserFile) {
            EXPECT_EQ(s.path, file);
        }
    }
}

TEST_F(BacklightRulesTest, EachStateHasItsOwnColourAndOtherIndexesAreOutOfRange)
{
    options.setColour(Opt::SeiriNumColor0, 0x010101);
    options.setColour(Opt::SeiriNumColor1, 0x020202);
    options.setColour(Opt::SeiriNumColor2, 0x030303);
    EXPECT_EQ(backlight::labelColour(options, 0), 0x010101u);
    EXPECT_EQ(backlight::labelColour(options, 1), 0x020202u);
    EXPECT_EQ(backlight::labelColour(options, 2), 0x030303u);
    // The nearest wrong index on either side of 0 to 2.
    for (int bad : {-1, 3}) {
        // A plain try block is used because the error's number has to be read as well as its type.
        try {
            backlight::labelColour(options, bad);
            // Reached only if nothing was thrown; without it an accepted index would pass
            // silently.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::IndexOutOfRange);
        }
    }
}

// Each expected text is built from the common head, the number and the detail. The wide space is
// the first character of every detail, so a number without one ends the text directly.
TEST(BacklightFailurePrompt, DetailFollowsTheNumberAfterAnIdeographicSpace)
{
    const QString head = QStringLiteral("エラーです。\n\nエラーコード：");
    const QString internal = QStringLiteral(
        "　内部的なエラーです。カルネへ報告してください。エラー場所：frmCtl.Option4_Click()");
    const QString where =
        QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    const QString picture =
        QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    // 52 has no detail although its neighbours 51 and 53 have one, so the numbers must be matched
    // singly and not as a range. For it the text stops at "エラーコード：52".
    const std::pair<int, QString> cases[] = {
        {7, internal}, {28, internal}, {51, internal}, {53, where},    {75, where},
        {76, where},   {57, device},   {68, device},   {481, picture}, {52, QString()},
    };
    for (const auto& [number, detail] : cases) {
        const Prompt p = backlight::failurePrompt(number);
        EXPECT_EQ(p.text, head + QString::number(number) + detail) << number;
        EXPECT_EQ(p.caption, QStringLiteral("エラー"));
        EXPECT_EQ(p.icon, PromptIcon::Critical);
        EXPECT_EQ(p.buttons, PromptButtons::Ok);
    }
}

} // namespace

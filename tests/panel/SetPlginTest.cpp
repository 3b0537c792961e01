// SetPlgin and the plug-in page's buttons against a fake companion library:
// the property lines (of both sample plug-ins too), the order of the calls,
// what a rejection leaves, and the preview pane's widths.
#include "panel/SetPlgin.h"
#include "panel/PreviewPanelWidth.h"

#include "companion/CompanionData.h"
#include "companion/TicketPlugin.h"
#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "RecordingPrompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds this overload by argument-dependent lookup, and QString lives in the global
// namespace. It therefore has to stay outside the anonymous namespace below, or a failed
// comparison would not use it to print the text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The page and the preview, logging into the fake companion's call list so
// that the order of every step shows in one place.
class RecordingTargets final : public PlginPage, public PlginPreview
{
public:
    // Keeps a reference, not a copy, so the list must outlive this object. The fixture passes the
    // companion's own list, which puts page, preview and library calls into one sequence.
    explicit RecordingTargets(QStringList& log) : m_log(log) {}

    void setPropertyLines(const QStringList& l) override
    {
        lines = l;
        m_log << QStringLiteral("lines %1").arg(l.size());
    }
    // This getter and the two other widget getters return null and log nothing, so asking for a
    // widget never shows up in an expected call list.
    QWidget* txtPlginComment() override { return nullptr; }
    void clearComment() override
    {
        commentCleared = true;
        m_log << QStringLiteral("clearComment");
    }
    QWidget* owner() override { return nullptr; }
    void setPreviewSize(int width, int height) override
    {
        size = QSize(width, height);
        m_log << QStringLiteral("size %1x%2").arg(width).arg(height);
    }
    QWidget* companyList() override { return nullptr; }
    void clearCompanyList() override { m_log << QStringLiteral("clearCompanyList"); }
    // The hook is stored and not called here. A test invokes beforeDraw itself to stand for a
    // drawing, so no real painting is needed.
    void setBeforeDraw(std::function<void(const QString& path)> hook) override
    {
        beforeDraw = std::move(hook);
    }

    std::function<void(const QString& path)> beforeDraw;
    // The list and the size start with values that the fixture's 180x60 records do not produce, so
    // a test can tell "left alone" from "written again".
    QStringList lines{QStringLiteral("前の一覧")};
    QSize size{220, 93};
    bool commentCleared = false;

private:
    QStringList& m_log;
};

// Uses EXPECT because ASSERT needs a function returning void. If the plug-in does not load, a
// zeroed record is returned and nothing is dereferenced, so the test goes on.
PlgInfoRecord sampleInfo(const char* file)
{
    // The directory macro must expand to a string literal, because it is joined with the "/" at
    // compile time.
    const auto plugin =
        ticketplugin::load(QStringLiteral(VANTA_SAMPLE_SOURCE_DIR "/") + QLatin1String(file));
    EXPECT_TRUE(plugin) << file;
    return plugin ? plugin->plgInfo() : PlgInfoRecord{};
}

TEST(PlgPropertyLines, OfThePlainSamplePluginAreSix)
{
    // With barcode printing off, the four lines on barcode count, mode, route range and stop range
    // are left out, which makes six lines instead of ten.
    EXPECT_EQ(plgPropertyLines(sampleInfo("ticket-plain.4SP")), (QStringList{
                                                                    "日付の印字 ---> 可能",
                                                                    "時刻の印字 ---> 不可",
                                                                    "系統番号の印字 ---> 可能",
                                                                    "停名の印字 ---> 可能",
                                                                    "バーコード印字 ---> 不可",
                                                                    "社名切り替え:---> 不可",
                                                                }));
}

TEST(PlgPropertyLines, OfTheBarcodeSamplePluginAreTen)
{
    EXPECT_EQ(plgPropertyLines(sampleInfo("ticket-barcode.4SP")),
              (QStringList{
                  "日付の印字 ---> 可能",
                  "時刻の印字 ---> 可能",
                  "系統番号の印字 ---> 可能",
                  "停名の印字 ---> 可能",
                  "バーコード印字 ---> 可能",
                  "バーコード本数 ---> 1",
                  "バーコード系統方式 ---> 連番式",
                  "設定可能な系統範囲 ---> 1 ～ 999",
                  "停留所認識範囲 ---> 1 ～ 99",
                  "社名切り替え:---> 可能",
              }));
}

TEST(PlgPropertyLines, OnlyOneMeansPossible)
{
    // A library may report any number: only 1 is "可能"; companies count from 1.
    PlgInfoRecord info{};
    info[3] = 2;  // CanDate
    // Nonzero but not 1, so the barcode counts as impossible and its four detail lines stay away;
    // that is why the list still has six lines.
    info[7] = -1; // CanBarcode
    info[13] = 5; // CorpCount
    QStringList lines = plgPropertyLines(info);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("日付の印字 ---> 不可"));
    EXPECT_EQ(lines[5], QStringLiteral("社名切り替え:---> 可能"));

    // Switching this one field to 1 raises the count from 6 to 10. The check with mid(5) then
    // skips the date, time, route, stop and barcode lines and starts at the barcode count.
    info[7] = 1;
    info[8] = 3;    // BarcodeCount
    // The record gives only the upper end of the route range; the lower end is printed as 1, hence
    // "1 ～ 12".
    info[9] = 12;   // RouteMax
    info[10] = 2;   // BarcodeRouteMode: anything but 1
    // The sample with barcodes shows 連番式; a 2 gives the other wording, so there are two texts and
    // no third for unexpected numbers.
    info[11] = -4;  // StopRangeFrom
    // Stop limits are printed as reported, without clamping: -4 and 300 appear unchanged in the
    // line.
    info[12] = 300; // StopRangeTo
    info[13] = -1;
    lines = plgPropertyLines(info);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.mid(5), (QStringList{
                                "バーコード本数 ---> 3",
                                "バーコード系統方式 ---> 系統番号＋往復フラグ",
                                "設定可能な系統範囲 ---> 1 ～ 12",
                                "停留所認識範囲 ---> -4 ～ 300",
                                "社名切り替え:---> 不可",
                            }));
}

class PlginFixture : public ::testing::Test
{
protected:
    // This body runs after the members are built, so PlginSetup cannot have seen this path while
    // it was constructed. The tests use the value to show that a cancel or a rejected file leaves
    // the setting alone.
    PlginFixture() { options.setText(Opt::SeiriPlgPath, QStringLiteral("/前/a.4SP")); }

    // Slots 1 and 2 come back as the preview's width and height, and slot 13 is the company count.
    // The rest is zero, so barcodes are off and a description always has six lines.
    PlgInfoRecord info(int corpCount) const
    {
        PlgInfoRecord r{};
        r[1] = 180;
        r[2] = 60;
        r[13] = corpCount;
        return r;
    }

    // Declaration order matters here: options needs the clock, targets needs companion.calls, and
    // setup is built from the objects before it. Moving setup up would hand it objects that are
    // not yet constructed.
    FakeClock clock;
    OptionModel options{clock};
    FakeCompanion companion;
    RecordingPrompter prompter;
    RecordingTargets targets{companion.calls};
    // The same object serves as page and as preview, which is why targets is passed twice.
    PlginSetup setup{companion, prompter, options, targets, targets};
};

TEST_F(PlginFixture, SetPlginDescribesThePluginInItsSevenSteps)
{
    companion.plgInfo = info(2);
    EXPECT_NE(setup.SetPlgin(QStringLiteral("/プラグイン/b.4SP")), 0);
    // The plug-in's data is fetched first, since a rejection must leave the page as it was. The
    // company list comes last and depends on the count in that data.
    EXPECT_EQ(companion.calls, (QStringList{"VO4_GetPlgInfo", "VO4_SetPlgComment", "lines 6",
                                            "size 180x60", "VO4_SetCorpAddList"}));
    // The library receives the path as Shift_JIS bytes, not UTF-8. The literal is split after \x83
    // because イ is 0x83 0x43, and the second byte, written as "C", would otherwise be read as part
    // of the hex escape.
    EXPECT_EQ(companion.lastPath, QByteArray("/\x83v\x83\x89\x83O\x83"
                                             "C\x83\x93/b.4SP"));

    // Without companies the list is not asked for.
    companion.calls.clear();
    companion.plgInfo = info(0);
    EXPECT_NE(setup.SetPlgin(QStringLiteral("/c.4SP")), 0);
    EXPECT_EQ(companion.calls,
              (QStringList{"VO4_GetPlgInfo", "VO4_SetPlgComment", "lines 6", "size 180x60"}));
}

// The file's metadata tells an edit; the library decides whether it still is a plug-in.
TEST_F(PlginFixture, AnEditedPluginIsDescribedAgainBeforeTheNextDrawing)
{
    // A real file is needed because an edit is noticed through the file's metadata, which the fake
    // library cannot supply.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("edited.4SP"));
    // The file closes when the lambda returns, so the new content is on disk before the next
    // drawing is simulated. A failed ASSERT leaves only the lambda, not the test.
    const auto save = [&file](const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    save("first");
    // SetPlgin has not run yet, so the hook must have been installed by the constructor of
    // PlginSetup.
    ASSERT_TRUE(targets.beforeDraw) << "the preview asks before every drawing";
    companion.plgInfo = info(1);
    ASSERT_NE(setup.SetPlgin(file), 0);
    companion.calls.clear();

    targets.beforeDraw(file);
    EXPECT_TRUE(companion.calls.isEmpty()) << "an unchanged file is not read again";

    // The three contents are 5, 14 and 25 bytes long, so the file size differs even if two saves
    // fall on the same timestamp.
    save("second, longer");
    companion.plgInfo = info(2);
    companion.plgInfo->at(1) = 240;
    targets.beforeDraw(file);
    // The library is asked twice: first whether the edited file is still a plug-in, then again by
    // the full description. The company list is cleared between the two, so a failed first
    // question costs nothing.
    EXPECT_EQ(companion.calls,
              (QStringList{"VO4_GetPlgInfo", "clearCompanyList", "VO4_GetPlgInfo",
                           "VO4_SetPlgComment", "lines 6", "size 240x60", "VO4_SetCorpAddList"}));
    EXPECT_EQ(targets.size, QSize(240, 60));
    companion.calls.clear();
    // A second drawing without another edit must be silent, which shows that the new state of the
    // file was remembered.
    targets.beforeDraw(file);
    EXPECT_TRUE(companion.calls.isEmpty());

    // Broken by the edit: everything stays, the company list too.
    save("third, broken by the edit");
    // With no record the fake library rejects the file. Only the first question is logged, because
    // the hook stops before the company list is cleared, and the 240x60 size remains.
    companion.plgInfo.reset();
    targets.beforeDraw(file);
    EXPECT_EQ(companion.calls, QStringList{"VO4_GetPlgInfo"});
    EXPECT_EQ(targets.size, QSize(240, 60));
    companion.calls.clear();

    // Another path than the one described is none of this.
    targets.beforeDraw(dir.filePath(QStringLiteral("other.4SP")));
    targets.beforeDraw(QString());
    EXPECT_TRUE(companion.calls.isEmpty());
}

TEST_F(PlginFixture, AConfiguredPluginMissingAtStartIsDescribedOnceItAppears)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("later.4SP"));
    options.setText(Opt::SeiriPlgPath, file);
    // The library has no record yet, so this returns 0. The path must still be watched afterwards,
    // or the file's later appearance would go unnoticed.
    EXPECT_EQ(setup.SetPlgin(file), 0);
    companion.calls.clear();
    targets.beforeDraw(file);
    EXPECT_TRUE(companion.calls.isEmpty()) << "still missing";

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4SP 1");
    // Closed explicitly because f stays in scope; the bytes must reach the disk before the hook
    // looks at the file.
    f.close();
    companion.plgInfo = info(0);
    targets.beforeDraw(file);
    // The same opening as after an edit: question, clearing, description. The size check below
    // shows that the description also ran through to the preview.
    EXPECT_EQ(companion.calls.mid(0, 3),
              (QStringList{"VO4_GetPlgInfo", "clearCompanyList", "VO4_GetPlgInfo"}));
    EXPECT_EQ(targets.size, QSize(180, 60));
}

TEST_F(PlginFixture, SetPlginRejectsWithoutChangingAnything)
{
    // An empty path is turned away before the library is called, whereas an unsuitable file costs
    // one question.
    EXPECT_EQ(setup.SetPlgin(QString()), 0);
    EXPECT_TRUE(companion.calls.isEmpty()) << "an empty path asks nothing";

    EXPECT_EQ(setup.SetPlgin(QStringLiteral("/not.4SP")), 0); // plgInfo unset: not a plug-in
    EXPECT_EQ(companion.calls, QStringList{"VO4_GetPlgInfo"});
    EXPECT_EQ(targets.lines, QStringList{"前の一覧"});
    EXPECT_EQ(targets.size, QSize(220, 93));
}

TEST_F(PlginFixture, ChoosingARejectedFileEmptiesOnlyTheCompanyList)
{
    companion.fileAnswer = "/tmp/bad.4SP";
    setup.Command1_Click();

    EXPECT_EQ(companion.fileFlags, 0);
    // The length is given because the filter contains NUL bytes, at which a plain C string would
    // end: 16 bytes of name, 7 for "(*.4SP)", a NUL, 5 for the pattern and two closing NULs make
    // 31.
    EXPECT_EQ(companion.fileFilter, QByteArray("\x90\xae\x97\x9d\x8c\x94\x83v\x83\x89\x83O\x83"
                                               "C\x83\x93(*.4SP)\0*.4SP\0\0",
                                               31));
    EXPECT_TRUE(companion.fileInitialName.isEmpty());
    EXPECT_EQ(companion.lastTitle, QByteArray("\x83v\x83\x89\x83O\x83"
                                              "C\x83\x93\x82\xcc\x91I\x91\xf0"));
    // Here the company list is cleared before the file is checked, so a rejected choice leaves it
    // empty. The drawing hook works the other way round and asks first.
    EXPECT_EQ(companion.calls, (QStringList{"Vo3FileDlg", "clearCompanyList", "VO4_GetPlgInfo"}));
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text,
              QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
    EXPECT_EQ(prompter.prompts[0].caption, QStringLiteral("プラグインロードエラー"));
    EXPECT_EQ(prompter.prompts[0].icon, PromptIcon::Critical);
    // The chosen path replaces the setting only once the plug-in is accepted, so the former one is
    // still there.
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), QStringLiteral("/前/a.4SP"));
    EXPECT_EQ(targets.lines, QStringList{"前の一覧"});
}

TEST_F(PlginFixture, ChoosingAPluginMakesItThePathAndCancelChangesNothing)
{
    setup.Command1_Click(); // fileAnswer empty: cancelled
    // Cancelling ends right after the dialog: no clearing, no question to the library and no
    // message.
    EXPECT_EQ(companion.calls, QStringList{"Vo3FileDlg"});
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), QStringLiteral("/前/a.4SP"));

    companion.calls.clear();
    companion.plgInfo = info(1);
    companion.fileAnswer = "/tmp/\x90\xae\x97\x9d\x8c\x94.4SP"; // 整理券.4SP
    setup.Command1_Click();
    // The dialog's Shift_JIS bytes are decoded before they are stored, so the setting holds
    // readable text.
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), QStringLiteral("/tmp/整理券.4SP"));
    EXPECT_EQ(companion.calls.mid(0, 3),
              (QStringList{"Vo3FileDlg", "clearCompanyList", "VO4_GetPlgInfo"}));
    EXPECT_EQ(companion.calls.back(), QStringLiteral("VO4_SetCorpAddList"));
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(PlginFixture, ClearEmptiesPathListAndRemarksOnly)
{
    setup.Command11_Click();
    EXPECT_EQ(options.text(Opt::SeiriPlgPath), QString());
    EXPECT_TRUE(targets.lines.isEmpty());
    EXPECT_TRUE(targets.commentCleared);
    // The preview keeps its size although there is no plug-in any more, and the company list is
    // not cleared either.
    EXPECT_EQ(targets.size, QSize(220, 93));
    EXPECT_FALSE(companion.calls.contains(QStringLiteral("clearCompanyList")));
}

TEST_F(PlginFixture, PickedFixedDateIsWrittenYearFirstWithSlashes)
{
    const QString today = options.text(Opt::SeiriFixedDate);
    setup.Command7_Click(); // cancelled
    EXPECT_EQ(options.text(Opt::SeiriFixedDate), today);

    // The fake dialog leaves this packed date behind as its result; while it was unset, the call
    // above counted as cancelled.
    companion.dlg111Leaves = companion::packSystemTime(QDate(2025, 3, 7));
    setup.Command7_Click();
    EXPECT_EQ(options.text(Opt::SeiriFixedDate), QStringLiteral("2025/03/07"));
    // Month and day are padded to two digits but the year is not: 2025, 3, 7 gives 2025/03/07,
    // while year 987 stays three digits long.
    EXPECT_EQ(fixedDateText(companion::packSystemTime(QDate(987, 11, 23))),
              QStringLiteral("987/11/23"));
}

// A panel whose right edge reaches or passes the screen's keeps that edge; otherwise the left edge
// stays. From 927 + 353 = 1280, opening to 600 gives left 680; from 1000 + 353 = 1353 it gives
// 753. The outer width is 600 open and 359 closed, and the border comes off for the client: 600 -
// 6 = 594, 359 - 6 = 353.
TEST(PreviewPanelWidth, OuterWidthsAndTheEdgeThatStays)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case
    {
        const char* name;
        bool open;
        QRect frame;
        int border;
        previewpane::Placement expected;
    } cases[] = {
        {"opens_leftwards_from_the_corner", true, QRect(927, 851, 353, 173), 0, {680, 600}},
        {"closes_back_to_the_corner", false, QRect(680, 851, 600, 173), 0, {921, 359}},
        {"opens_rightwards_elsewhere", true, QRect(100, 100, 353, 173), 0, {100, 600}},
        {"a_framed_panel_keeps_its_outer_width", true, QRect(100, 100, 359, 199), 6, {100, 594}},
        {"closes_framed_to_the_client_width_of_the_start",
         false,
         QRect(100, 100, 600, 199),
         6,
         {100, 353}},
        {"past_the_edge_keeps_its_right_edge", true, QRect(1000, 0, 353, 173), 0, {753, 600}},
    };
    for (const Case& c : cases) {
        const previewpane::Placement p =
            previewpane::placementFor(c.open, c.frame, c.border, screen);
        EXPECT_EQ(p.frameLeft, c.expected.frameLeft) << c.name;
        EXPECT_EQ(p.clientWidth, c.expected.clientWidth) << c.name;
    }
}

} // namespace

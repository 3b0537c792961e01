// The settings file through the real Application offscreen: the first start
// and its first save, a file that changes every field loading into the windows
// and saving back to the same bytes, the load's silent and reported failures,
// and saves that fail without losing the previous file.
#include "shell/Application.h"

#include "settings/Transfers.h"
#include "views/Form1.h"
#include "views/frmCtl.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "KillOnSyscall.h"
#include "RecordingAudioBackend.h"
#include "RecordingPrompter.h"
#include "SettingsLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kReadError =
    QStringLiteral("エラー Code:62\r\n内容:ファイルにこれ以上データがありません。"
                   "\r\nモジュール:mdlIniIo.LoadIni()");
const QString kInvalidProperty = QStringLiteral(
    "エラー Code:380\r\n内容:プロパティの値が不正です。\r\nモジュール:mdlIniIo.LoadIni()");

// The program with its doubles; the shutdown's end is counted, not done.
struct Program
{
    // The exit callback captures this, so a Program must stay at the address it was built at.
    // started() therefore hands it out by unique_ptr.
    explicit Program(const QString& settings)
        : app({clock,
               prompter,
               companion,
               audio,
               [this] {
                   ++exits;
                   if (onExit)
                       onExit();
               },
               {},
               settings})
    {
    }

    // The operation panel's close, answered Yes.
    void shutdown() { app.ctl().close(); }

    Q_Degit* cell(int k) { return app.form1().Degit(k); }

    FakeClock clock;
    RecordingPrompter prompter;
    FakeCompanion companion;
    RecordingAudioBackend audio;
    int exits = 0;
    // Empty unless a test sets it. It runs inside the shutdown, after exits has been raised, which
    // lets a child process judge the result and leave from there.
    std::function<void()> onExit;
    // Declared last because members are built in order: the doubles and the exit counter exist
    // before the application that refers to them, and they outlive it on destruction.
    Application app;
};

// A file that cannot be opened and an empty one both give an empty array; tests that care about
// existence look at entries() as well.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so loops can put one file after another at the same path without old bytes
// remaining behind a shorter one.
bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Lowest byte first: 1500 is 0x5DC and gives DC 05 00 00. The cast to unsigned makes the shift
// well defined for negative values, so -15 gives F1 FF FF FF.
QByteArray le32(int32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return b;
}

// Where start-up puts the operation panel's client area: its outer edges on
// the screen's bottom-right corner (the offscreen platform gives windows a
// frame). Positions are stored as the client area's.
QPoint ctlCorner()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A probe with a fixed client size of 353 by 173 measures the frame. It has to be shown first,
    // as the frame's size is not known before the window exists on the platform.
    QWidget probe;
    probe.setFixedSize(353, 173);
    probe.show();
    const QRect outer = probe.frameGeometry();
    const QPoint clientInFrame = probe.geometry().topLeft() - outer.topLeft();
    // QRect::right() is the last pixel inside, hence the + 1. With a screen 800 wide and a frame
    // of 2 on each side, the outer width is 357 and the client area starts at 800 - 357 + 2 = 445.
    return QPoint(screen.right() + 1 - outer.width(), screen.bottom() + 1 - outer.height()) +
           clientInFrame;
}

// What the windows hold after a start without a file, the model defaults applied.
SettingsRecords firstStartRecords()
{
    // Only fields that differ from a default SettingsRecords are set; the rest, such as the paths
    // and sound files, keep the defaults. Two kinds of flag occur: ticks hold 1 or 0, while
    // choices that exclude each other, such as PanelMode0 and PanelMode1, hold -1 for the chosen
    // one and 0 for the other.
    SettingsRecords r;
    OptionInfo& o = r.optionInfo;
    o.SeiriAutoDisp = 1;
    o.SeiriNumColor0 = 0xFFFFFF;
    o.SeiriNumColor1 = 0xC0FFC0;
    o.SeiriNumColor2 = 0x80C0FF;
    o.PanelMode0 = -1;
    o.PanelBuiltIn0 = -1;
    o.PanelBuiltIn1 = -1;
    o.PanelBuiltIn2 = -1;
    o.DegitBackColor = 0x808080;
    o.DegitBaseColor = 0x969696;
    o.DegitLitColor = 0x72D2F8;
    o.ChimeiBackColor = 0x808080;
    o.ChimeiForeColor = 0x00FFFF;
    o.ChimeiFontMode = -1;
    o.StepSoundAlways = -1;
    o.StepSoundAsync = -1;
    o.TapeSoundAlways = -1;
    o.TapeSoundSync = -1;
    o.SeiriDateAtPrint = -1;
    o.SeiriFixedDate = QStringLiteral("2026/12/20"); // the fake clock's today
    // Window positions are stored at 15 units to the pixel, so a client area at x = 445 is written
    // as 6675. The second value is the scroll speed, which starts at 1 and not 0.
    r.ctrlDataInfo = {0, 1, 0, 0, 0, ctlCorner().x() * 15, ctlCorner().y() * 15};
    return r;
}

// Every field away from its first-start value, each one a value the windows accept.
SettingsRecords everyFieldChanged()
{
    SettingsRecords r;
    OptionInfo& o = r.optionInfo;
    o.FareDataDir = QStringLiteral("C:\\運賃データ");
    o.TapeDataDir = QStringLiteral("/home/bus/放送");
    o.SeiriAutoDisp = 0;
    o.SeiriNumColor0 = 0x0000FF;
    o.SeiriNumColor1 = 0x00FF00;
    o.SeiriNumColor2 = 0xFF0000;
    // 11 is the last list position the window takes; the rejection test below uses 12 as the first
    // one refused.
    o.SeiriNumStyle = 11;
    o.SeiriZeroPad = 1;
    // The choices move in groups: where one member of a group goes from -1 to 0, another goes from
    // 0 to -1, so that each group still has one chosen member.
    o.PanelMode0 = 0;
    o.PanelMode1 = -1;
    o.PanelBuiltIn0 = 0;
    o.PanelUser0 = -1;
    o.PanelBuiltIn1 = 0;
    o.PanelUser1 = -1;
    o.PanelBuiltIn2 = 0;
    o.PanelUser2 = -1;
    o.PanelPath0 = QStringLiteral("off.bmp");
    o.PanelPath1 = QStringLiteral("on1.gif");
    o.PanelPath2 = QStringLiteral("on2.jpg");
    o.DegitBackColor = 0x102030;
    o.DegitBaseColor = 0x405060;
    o.DegitLitColor = 0x7080F0;
    o.InfoStopOn = 1;
    o.InfoStopCell = 23;
    o.InfoStopFromZero = 1;
    o.InfoSeiriOn = 1;
    o.InfoSeiriCell = 5;
    o.InfoRouteOn = 1;
    o.InfoRouteCell = 6;
    o.InfoColumnOn = 1;
    o.InfoColumn = 149;
    o.InfoColumnCell = 7;
    o.ChimeiBackColor = 0x010101;
    o.ChimeiForeColor = 0x0A0B0C;
    o.ChimeiFontMode = 4;
    o.ChimeiFontBold = 1;
    o.SoundFile0 = QStringLiteral("s0.wav");
    o.SoundFile1 = QStringLiteral("s1.wav");
    o.StepSoundAlways = 0;
    o.StepSoundByColumn = -1;
    o.StepSoundSync = -1;
    o.StepSoundAsync = 0;
    o.SoundFile7 = QStringLiteral("s7.mp3");
    o.StepSoundColumn = 149;
    o.SoundFile8 = QStringLiteral("s8.mid");
    o.SoundFile9 = QStringLiteral("s9.wav");
    o.SoundFile10 = QStringLiteral("s10.wav");
    o.TapeSoundAlways = 0;
    o.TapeSoundByFlag = -1;
    o.TapeSoundSync = 0;
    o.TapeSoundAsync = -1;
    o.SoundFile3 = QStringLiteral("s3.wav");
    o.SoundFile4 = QStringLiteral("s4.wav");
    o.SoundFile5 = QStringLiteral("s5.wav");
    o.SoundFile6 = QStringLiteral("s6.wav");
    o.UseSeiriPrev = 1;
    o.SeiriPlgPath = QStringLiteral("ticket.4SP");
    o.SeiriDateAtPrint = 0;
    o.SeiriDateAtRouteSet = 0;
    o.SeiriDateFixed = -1;
    o.SeiriFixedDate = QStringLiteral("2001/02/03");
    // 2000 is the top of the speed slider's range, as 2001 is refused in the rejection test. The
    // last two values put the client area at pixel (100, 200).
    r.ctrlDataInfo = {1, 2000, 3000, 1, 1, 100 * 15, 200 * 15};
    r.formInfo = {30 * 15, 40 * 15};
    // Each entry gets its own value, 0x00010007, then 0x00020007 and so on, so entries that are
    // swapped or shifted by one show up in the comparison.
    for (size_t i = 0; i < r.CustomColors.size(); ++i)
        r.CustomColors[i] = 0x00010000u * static_cast<uint32_t>(i + 1) + 7u;
    // Per cell, within what a four-digit cell keeps.
    for (size_t i = 0; i < r.degitInfo.size(); ++i) {
        // Cells count from 1 and the array from 0. Cell 7 gets {3, 1, 2} and cell 24 gets {0, 2,
        // 4}; even cell 20, where both k % 4 and k % 5 are 0, gets {0, 1, 0}, so no cell is left
        // with three zeros.
        const auto k = static_cast<int16_t>(i + 1);
        r.degitInfo[i] = {static_cast<int16_t>(k % 4), static_cast<int16_t>((k / 4) % 4),
                          static_cast<int16_t>(k % 5)};
    }
    return r;
}

std::unique_ptr<Program> started(const QString& settings)
{
    auto p = std::make_unique<Program>(settings);
    p->app.start();
    return p;
}

// Everything in folder, sorted and joined by "|".
std::string entriesOf(const QString& folder)
{
    // Hidden and system entries are listed too, so a temporary file left behind by a save shows up
    // whatever its name.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names.join(u'|').toStdString();
}

class SettingsIniTest : public ::testing::Test
{
protected:
    std::unique_ptr<Program> start(const QString& settings) { return started(settings); }
    std::unique_ptr<Program> start() { return started(path); }
    std::string entries() const { return entriesOf(dir.path()); }

    // The state the records describe, read back from the windows.
    static void expectHolds(Program& p, const SettingsRecords& r)
    {
        EXPECT_EQ(describeOptions(GetOptionInfo(p.app.options())), describeOptions(r.optionInfo));
        EXPECT_EQ(GetCtrlDataInfo(p.app.ctrlState()), r.ctrlDataInfo);
        EXPECT_EQ(GetFormInfo(p.app.form1State()), r.formInfo);
        // The custom colours are compared in the application's records, unlike the other groups,
        // which are read back from the window states and the cells.
        EXPECT_EQ(p.app.records().CustomColors, r.CustomColors);
        for (int k = 1; k <= 24; ++k) {
            const DegitInfo& d = r.degitInfo[static_cast<size_t>(k - 1)];
            EXPECT_EQ(p.cell(k)->Shift(), d.Shift) << "cell " << k;
            EXPECT_EQ(p.cell(k)->ZeroMode(), d.ZeroMode) << "cell " << k;
            EXPECT_EQ(p.cell(k)->FillZero(), d.FillZero) << "cell " << k;
        }
    }

    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it. Each test gets a new folder, and the file
    // does not exist until the test or a shutdown writes it.
    const QString path = dir.filePath(QStringLiteral("Vanta_000.in4"));
};

TEST_F(SettingsIniTest, FirstStartCreatesNothingAndTheFirstShutdownWritesTheFirstStartValues)
{
    auto p = start();
    EXPECT_TRUE(p->prompter.prompts.empty());
    EXPECT_EQ(entries(), "");
    expectHolds(*p, firstStartRecords());

    p->shutdown();
    EXPECT_EQ(p->exits, 1);
    EXPECT_EQ(p->prompter.prompts.size(), 1u) << "only the exit question";
    const QByteArray written = contents(path);
    // A text is stored as a 16-bit length and its bytes, so an empty one still takes two. The only
    // text filled at first start is the ten-character date, which gives the + 10. The check is
    // fatal because the offsets below depend on this size.
    ASSERT_EQ(written.size(), 382 + 10);
    EXPECT_EQ(written, layoutOf(firstStartRecords()));
    // Everything after the date has a fixed size, so offsets are counted back from the end: the
    // date with its length takes 12 bytes, from 256 to 244, the control data follows, and Form1's
    // position starts at 222. The last 146 bytes are the cell count and 24 cells of three 16-bit
    // values, 2 + 24 * 6. These checks pin raw bytes without relying on layoutOf().
    const qsizetype end = written.size();
    EXPECT_EQ(written.mid(84, 2), QByteArray::fromHex("ffff")) << "ChimeiFontMode -1";
    EXPECT_EQ(written.mid(end - 256, 12), QByteArray::fromHex("0a00") + "2026/12/20");
    EXPECT_EQ(written.mid(end - 244 + 14, 8),
              le32(ctlCorner().x() * 15) + le32(ctlCorner().y() * 15));
    EXPECT_EQ(written.mid(end - 222, 8), QByteArray(8, '\0')) << "Form1 at the top-left corner";
    EXPECT_EQ(written.mid(end - 146, 2), QByteArray::fromHex("1800")) << "DegitCount 24";
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(SettingsIniTest, AFileWithEveryFieldChangedLoadsIntoTheWindowsAndSavesBackItsBytes)
{
    const SettingsRecords changed = everyFieldChanged();
    const QByteArray file = layoutOf(changed);
    ASSERT_TRUE(put(path, file));

    auto p = start();
    EXPECT_TRUE(p->prompter.prompts.empty()) << p->prompter.texts().join(u'|').toStdString();
    expectHolds(*p, changed);

    // What the restore reached beyond the records: the windows themselves.
    Form1& form1 = p->app.form1();
    // The stored 30 * 15 and 40 * 15 come back as pixels 30 and 40, divided by the same 15 that
    // the save multiplies by.
    EXPECT_EQ(form1.geometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(p->app.ctl().geometry().topLeft(), QPoint(100, 200));
    ChimeiCtl_B* strip = form1.ChimeiCtl();
    EXPECT_EQ(strip->Speed(), 2000) << "the speed slider's change handling ran";
    EXPECT_EQ(strip->ScrollStartWait(), 3000);
    EXPECT_EQ(strip->BackColor(), 0x010101u);
    EXPECT_EQ(strip->ForeColor(), 0x0A0B0Cu);
    EXPECT_EQ(strip->FontMode(), 4) << "SetProp ran";
    EXPECT_TRUE(strip->FontBold());
    EXPECT_TRUE(p->app.ctl().findChild<QCheckBox*>(QStringLiteral("Check2"))->isChecked());
    for (int k : {1, 12, 24}) {
        EXPECT_FALSE(form1.lblSeiriNum(k)->isVisibleTo(&form1)) << k;
        EXPECT_EQ(p->cell(k)->BackColor(), 0x102030u) << k;
        EXPECT_EQ(p->cell(k)->BaseForeColor(), 0x405060u) << k;
        EXPECT_EQ(p->cell(k)->DegitForeColor(), 0x7080F0u) << k;
    }
    for (int i : {0, 1})
        EXPECT_EQ(form1.TimeDegit(i)->BackColor(), 0x102030u) << i;

    // Nothing was changed since the load, so a save that rounds, reorders or drops any field gives
    // different bytes.
    p->shutdown();
    EXPECT_EQ(p->prompter.prompts.size(), 1u);
    EXPECT_EQ(contents(path), file);
}

TEST_F(SettingsIniTest, AStoredLabelColourIsTheColourTheLabelsAreDrawnIn)
{
    SettingsRecords r = firstStartRecords();
    // The low byte of a stored colour is red, so 0x0000FF must be drawn as QColor(255, 0, 0). If
    // the bytes were taken the other way round, the label would be blue.
    r.optionInfo.SeiriNumColor0 = 0x0000FF;
    ASSERT_TRUE(put(path, layoutOf(r)));
    auto p = start();
    const QImage drawn = p->app.form1().lblSeiriNum(1)->grab().toImage();
    // Counts pure red pixels only. Smoothed glyph edges are blends and do not count, so the test
    // asks for more than a handful and not for an exact number.
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            red += drawn.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 5);
}

TEST_F(SettingsIniTest, AStoredCellCountOtherThan24ChangesNothing)
{
    const SettingsRecords changed = everyFieldChanged();
    // The 7 goes into the count field only. All 24 cells must still be restored, and the next save
    // writes 24 again.
    ASSERT_TRUE(put(path, layoutOf(changed, 7)));
    auto p = start();
    EXPECT_TRUE(p->prompter.prompts.empty());
    expectHolds(*p, changed);
    p->shutdown();
    EXPECT_EQ(contents(path), layoutOf(changed, 24));
}

TEST_F(SettingsIniTest, TextsOutsideTheCodePageComeBackWithQuestionMarks)
{
    auto first = start();
    first->app.options().setText(Opt::FareDataDir, QStringLiteral("C:\\한글"));
    first->app.options().setText(Opt::TapeDataDir, QStringLiteral("C:\\fare"));
    first->shutdown();
    // Each Hangul character becomes one question mark, so the first text is 5 bytes long and the
    // length must say 5. With the second text of 7 bytes that makes 2 + 5 + 2 + 7 = 16. The second
    // text is there to show that what follows a replaced text is still read from the right place.
    EXPECT_EQ(contents(path).left(16),
              QByteArray::fromHex("0500") + "C:\\??" + QByteArray::fromHex("0700") + "C:\\fare");

    auto second = start();
    EXPECT_EQ(second->app.options().text(Opt::FareDataDir), QStringLiteral("C:\\??"));
    EXPECT_EQ(second->app.options().text(Opt::TapeDataDir), QStringLiteral("C:\\fare"));
}

TEST_F(SettingsIniTest, AMissingFileOrARefusedNameIsSilentAndCreatesNothing)
{
    // The second name has over 300 characters, beyond the 255 bytes that common file systems
    // allow, so opening it fails for another reason than a missing file. Both must start like a
    // first start, without a prompt.
    const QString names[] = {path, dir.filePath(QString(300, u'n') + QStringLiteral(".in4"))};
    for (const QString& name : names) {
        SCOPED_TRACE(name.size());
        auto p = start(name);
        EXPECT_TRUE(p->prompter.prompts.empty());
        expectHolds(*p, firstStartRecords());
        EXPECT_EQ(entries(), "");
    }
}

// The two cases together fix the order of a restore: cells and strip, options, the operation
// panel's move, its sliders, then Form1's position and SetProp. A refused value ends it at that
// step; what was set before stays and what comes after keeps its first-start value. Moving a step
// changes what a user is left with after a refused value, and these checks with it.
TEST_F(SettingsIniTest, AValueAWindowRejectsStopsTheLoadAtItsStep)
{
    const SettingsRecords first = firstStartRecords();
    const struct
    {
        const char* name;
        std::function<void(SettingsRecords&)> spoil;
        std::function<void(Program&)> check;
    } cases[] = {
        {"a list position beyond its list",
         [](SettingsRecords& r) { r.optionInfo.SeiriNumStyle = 12; },
         [&](Program& p) {
             const OptionModel& o = p.app.options();
             EXPECT_EQ(o.text(Opt::FareDataDir), QStringLiteral("C:\\運賃データ"));
             EXPECT_EQ(o.colour(Opt::SeiriNumColor2), 0xFF0000u) << "restored before it";
             EXPECT_EQ(o.listPos(Opt::SeiriNumStyle), 0);
             // The file holds 1 here. It stays 0 because this tick is restored after the refused
             // list position.
             EXPECT_EQ(o.tick(Opt::SeiriZeroPad), 0) << "restored after it";
             EXPECT_EQ(o.listPos(Opt::ChimeiFontMode), -1);
             EXPECT_EQ(GetCtrlDataInfo(p.app.ctrlState()), first.ctrlDataInfo);
         }},
        {"a slider value outside its range",
         [](SettingsRecords& r) { r.ctrlDataInfo.ScrollSpeed = 2001; },
         [&](Program& p) {
             EXPECT_EQ(describeOptions(GetOptionInfo(p.app.options())),
                       describeOptions(everyFieldChanged().optionInfo));
             const CtrlDataInfo ctl = GetCtrlDataInfo(p.app.ctrlState());
             EXPECT_EQ(ctl.WinLeft, 100 * 15) << "the move comes before the sliders";
             // 2001 is one above the range, so the slider keeps its first-start 1. The wait of
             // 3000 in the same file is not reached either.
             EXPECT_EQ(ctl.ScrollSpeed, 1);
             EXPECT_EQ(ctl.ScrollWait, 0);
             EXPECT_EQ(ctl.NightFare, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that one case's bad value does not carry over into the
        // next.
        SettingsRecords spoilt = everyFieldChanged();
        c.spoil(spoilt);
        ASSERT_TRUE(put(path, layoutOf(spoilt)));
        auto p = start();
        ASSERT_EQ(p->prompter.prompts.size(), 1u);
        EXPECT_EQ(p->prompter.prompts[0].text, kInvalidProperty);
        EXPECT_EQ(p->prompter.prompts[0].buttons, PromptButtons::Ok);
        EXPECT_EQ(p->prompter.prompts[0].caption, appTitle());
        // The cells and the strip were done before the options.
        EXPECT_EQ(p->cell(3)->Shift(), 3);
        EXPECT_EQ(p->cell(3)->BackColor(), 0x102030u);
        EXPECT_EQ(p->app.form1().ChimeiCtl()->ForeColor(), 0x0A0B0Cu);
        c.check(*p);
        // Neither the main window's position nor SetProp followed.
        EXPECT_EQ(GetFormInfo(p->app.form1State()), first.formInfo);
        // The file holds 4. In the slider case the option model has already taken it, yet the
        // strip still shows -1, because only SetProp passes it on.
        EXPECT_EQ(p->app.form1().ChimeiCtl()->FontMode(), -1);
    }
}

TEST_F(SettingsIniTest, AFileCutShortShowsTheReadErrorAndChangesNothing)
{
    const QByteArray whole = layoutOf(everyFieldChanged());
    const qsizetype end = whole.size();
    // The cuts fall at different kinds of place: an empty file, half of the first length, inside
    // the first text, among the options, just before the control data, between the two bytes of
    // the cell count, and one byte short of the end.
    for (qsizetype length : {qsizetype{0}, qsizetype{1}, qsizetype{9}, qsizetype{200}, end - 244,
                             end - 145, end - 1}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(put(path, whole.left(length)));
        auto p = start();
        EXPECT_EQ(p->prompter.texts(), QStringList{kReadError});
        // Even with a single byte missing no window has changed, so the whole file must be read
        // before the first value is applied. This differs from a refused value, which leaves the
        // earlier steps in force.
        expectHolds(*p, firstStartRecords());
        EXPECT_EQ(p->app.form1().ChimeiCtl()->ForeColor(), 0x00FFFFu);
        EXPECT_EQ(p->cell(1)->BackColor(), 0x808080u);
        EXPECT_EQ(contents(path), whole.left(length));
    }
}

TEST_F(SettingsIniTest, ASaveIntoAFolderPathThatIsAFileShowsTheSaveMessageAndEnds)
{
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("plain")), "x"));
    // "plain" is a file, so the system reports that a part of the path is not a folder. That gives
    // code 76 already on loading, where a merely missing file stays silent.
    auto p = start(dir.filePath(QStringLiteral("plain/Vanta_000.in4")));
    // Reading already meets the missing path, which is not a missing file.
    EXPECT_EQ(
        p->prompter.texts(),
        QStringList{QStringLiteral(
            "エラー Code:76\r\n内容:パスが見つかりません。\r\nモジュール:mdlIniIo.LoadIni()")});
    p->shutdown();
    // The three prompts are the load error, the exit question and the save error, in that order;
    // the check is fatal because index 2 is read next.
    ASSERT_EQ(p->prompter.prompts.size(), 3u);
    const Prompt& shown = p->prompter.prompts[2];
    // The save message ends after the description, without the module line that the load messages
    // carry.
    EXPECT_EQ(shown.text, QStringLiteral("エラー Code:76\r\n内容:パスが見つかりません。"));
    EXPECT_EQ(shown.caption, appTitle());
    EXPECT_EQ(shown.buttons, PromptButtons::Ok);
    EXPECT_EQ(shown.icon, PromptIcon::None);
    // The failed save is reported but does not hold up the shutdown.
    EXPECT_EQ(p->exits, 1);
    EXPECT_EQ(entries(), "plain");
}

// Saves in a child process that hits a size limit or is killed keep the file
// the run started from. The child is a fresh run of the test binary (forking
// this one would copy Qt's painting thread pool without its threads); it
// finds the folder through the environment and repeats the set-up there.
class FailedSaveTest : public ::testing::Test
{
protected:
    static constexpr const char* kFolderVariable = "VANTA_FAILED_SAVE_TEST_FOLDER";

    void SetUp() override
    {
        // In this style the child runs the test again from the start, SetUp() included, until it
        // reaches the EXPECT_EXIT statement.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Set only in the child, which inherits it from the parent. Without it the child would
        // work in a temporary folder of its own, and the parent's checks afterwards would look at
        // a folder no save had touched.
        if (const char* inherited = std::getenv(kFolderVariable)) {
            folder = QString::fromLocal8Bit(inherited);
        } else {
            ASSERT_TRUE(dir.isValid());
            folder = dir.path();
            ::setenv(kFolderVariable, QFile::encodeName(folder).constData(), 1);
        }
        path = folder + QStringLiteral("/Vanta_000.in4");
        // The child writes the same bytes here once more before its own save, so the parent can
        // compare with previous whichever of the two wrote last.
        ASSERT_TRUE(put(path, previous));
        p = started(path);
        ASSERT_TRUE(p->prompter.prompts.empty());
        // Makes the next save differ from the file on disk. Otherwise a save that went through
        // would look the same as one that kept the previous file.
        p->app.options().setText(Opt::FareDataDir, QStringLiteral("/elsewhere"));
    }
    // The folder goes away with dir, so a variable left set would send the next test into a folder
    // that no longer exists.
    void TearDown() override { ::unsetenv(kFolderVariable); }

    std::string entries() const { return entriesOf(folder); }

    QTemporaryDir dir;
    QString folder;
    QString path;
    const QByteArray previous = layoutOf(everyFieldChanged());
    std::unique_ptr<Program> p;
};

TEST_F(FailedSaveTest, ASizeLimitShowsTheSaveMessageAndKeepsThePreviousFile)
{
    const auto saveUnderLimit = [this] {
        // The limit is below the 382 bytes that the layout takes even without texts, so the write
        // must fail. It is set here and not in SetUp(), where put() still has to write the whole
        // previous file.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal ends the process. Ignored, it lets the write return an error,
        // which the program can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The prompts live in the child's memory and the parent sees only the exit code, so the
        // texts are checked here. Two are expected: the exit question and the save error.
        p->onExit = [this] {
            const QStringList texts = p->prompter.texts();
            std::fprintf(stderr, "%s\n", texts.join(u'|').toUtf8().constData());
            _exit(texts.size() == 2 &&
                          texts[1] ==
                              QStringLiteral(
                                  "エラー Code:61\r\n内容:ディスクの空き容量が不足しています。")
                      ? 0
                      : 1);
        };
        p->shutdown();
        _exit(2); // the shutdown did not end
    };
    EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents(path), previous);
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(FailedSaveTest, KilledBetweenWriteAndRenameLeavesThePreviousFileAndNothingElse)
{
    const auto saveKilled = [this] {
        // Exit code 3 marks a kill that could not be set up, and 0 below a save that finished
        // without being killed. Neither is SIGSYS, so both fail the test.
        if (!killAtFlush())
            _exit(3);
        p->shutdown();
        _exit(0);
    };
    EXPECT_EXIT(saveKilled(), ::testing::KilledBySignal(SIGSYS), "");
    EXPECT_EQ(contents(path), previous);
    // At this point a killed save has left no second name in the folder, unlike one killed at the
    // rename.
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(FailedSaveTest, KilledAtTheRenameLeavesThePreviousFileAndTheNextSaveTidiesUp)
{
    const auto saveKilled = [this] {
        if (!killAtRename())
            _exit(3);
        p->shutdown();
        _exit(0);
    };
    EXPECT_EXIT(saveKilled(), ::testing::KilledBySignal(SIGSYS), "");
    // The folder's entries are not compared yet, since a temporary file may remain until the next
    // save.
    EXPECT_EQ(contents(path), previous);

    // This is the parent's own program, started before the child and not killed. Its shutdown is
    // the next save into the same folder, and must write the changed path and leave a single file.
    p->shutdown();
    EXPECT_EQ(p->prompter.prompts.size(), 1u);
    SettingsRecords saved = everyFieldChanged();
    saved.optionInfo.FareDataDir = QStringLiteral("/elsewhere");
    EXPECT_EQ(contents(path), layoutOf(saved));
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

} // namespace

// The real Application offscreen, driven by object name: what each option
// reaches after OK, the operation panel's state through the transfers, the
// per-cell settings, the route path from the keypad to the cells, display
// clear and the shutdown question.
#include "shell/Application.h"

#include "core/Colour.h"
#include "fare/RouteOperation.h"
#include "panel/TicketPreviewPane.h"
#include "settings/Transfers.h"
#include "sound/mdlQ_Tape.h"
#include "text/Sjis.h"
#include "views/Form1.h"
#include "views/frmCtl.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "FareFixture.h"
#include "PictureFiles.h"
#include "RecordingAudioBackend.h"
#include "RecordingPrompter.h"
#include "RecordingSpeechEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the real windows on fakes for the clock, prompts, companion, audio and speech. Tests reach
// the widgets by object name, act on them as a user would, and read the result from the widgets or
// from what the fakes recorded. Tests that write route files put them in a temporary folder, which
// the constructor makes the fare folder after start().
class WiringTest : public ::testing::Test
{
protected:
    WiringTest()
    {
        app.start();
        app.options().setText(Opt::FareDataDir, dir.path());
    }

    // Finds a control by type and object name. A wrong name or type records a failure but still
    // returns null, so a test that goes on to use the pointer may need an ASSERT of its own.
    template <typename T = QWidget> T* in(QWidget& window, const QString& name) const
    {
        // The options dialog makes its controls when first shown.
        if (auto* dialog = qobject_cast<::frmOption*>(&window))
            dialog->ensureControls();
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The operation panel paints, captions and all, once the display has painted.
    static bool waitForPanelPaint(Application& a)
    {
        // Runs the event loop until the panel accepts updates, and returns false if that has not
        // happened after two seconds. Until then the panel holds its captions back.
        return QTest::qWaitFor([&a] { return a.ctl().updatesEnabled(); }, 2000);
    }
    // Cells and labels are numbered from 1 to 24 on the display. There is also a label 0, which
    // stays hidden and outside the colour changes.
    Q_Degit* cell(int k) { return in<Q_Degit>(app.form1(), QStringLiteral("Degit_%1").arg(k)); }
    QLabel* label(int k)
    {
        return in<QLabel>(app.form1(), QStringLiteral("lblSeiriNum_%1").arg(k));
    }
    ChimeiCtl_B* strip() { return in<ChimeiCtl_B>(app.form1(), QStringLiteral("ChimeiCtl")); }
    QPushButton* button(const QString& name) { return in<QPushButton>(app.ctl(), name); }
    // This reads the palette, not the screen. A colour that is set but never drawn is caught by
    // paintedIn, which counts pixels.
    QColor labelColour(int k) { return label(k)->palette().color(QPalette::WindowText); }
    // Pixels of label k's area on the painted panel that are exactly colour.
    int paintedIn(int k, const QColor& colour)
    {
        // Grabs the label's rectangle from the window, not the label alone, so the count covers
        // what the window really shows there. Antialiased edge pixels differ from the exact colour
        // and do not count.
        const QImage shot = app.form1().grab(label(k)->geometry()).toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == colour;
        return n;
    }
    template <typename T = QWidget> T* option(const QString& name)
    {
        return in<T>(app.frmOption(), name);
    }

    // The options dialog's OK, as the user presses it.
    void pressOk() { in<QPushButton>(app.frmOption(), QStringLiteral("Command4"))->click(); }

    // 系統, the route digits, 区間, the section digits, リセット on the keypad.
    void keyRoute(const QString& route, const QString& section)
    {
        // Buttons 0 to 9 are the digits, 10 opens the route number and 11 the section. The route
        // comes as text because leading zeros are pressed too: 00120 means five digit clicks.
        button(QStringLiteral("CommandButton1_10"))->click();
        for (QChar d : route)
            button(QStringLiteral("CommandButton1_%1").arg(d.digitValue()))->click();
        button(QStringLiteral("CommandButton1_11"))->click();
        for (QChar d : section)
            button(QStringLiteral("CommandButton1_%1").arg(d.digitValue()))->click();
        button(QStringLiteral("Command1_1"))->click();
    }

    QTemporaryDir dir;
    // The fakes stand before app because it is built on them, and members are destroyed in reverse
    // order, so they also outlive it.
    FakeClock clock;
    RecordingPrompter prompter;
    FakeCompanion companion;
    RecordingAudioBackend audio;
    int exits = 0;
    RecordingSpeechEngine* speech = nullptr; // owned by the tape
    Application app{{clock, prompter, companion, audio, [this] { ++exits; },
                     [this]() -> std::unique_ptr<SpeechEngine> {
                         auto engine = std::make_unique<RecordingSpeechEngine>();
                         // The test keeps a plain pointer to look at what was spoken. It is valid
                         // only as long as the tape holds the engine, which is released when the
                         // program is closed with Yes.
                         speech = engine.get();
                         return engine;
                     }}};
};

TEST_F(WiringTest, FirstStartShowsTheModelDefaults)
{
    // The display must already follow the model defaults although nobody has opened the dialog or
    // pressed its OK.
    for (int k = 1; k <= 24; ++k) {
        EXPECT_TRUE(label(k)->isVisibleTo(&app.form1())) << k;
        EXPECT_EQ(label(k)->palette().color(QPalette::WindowText), QColor(Qt::white)) << k;
        EXPECT_EQ(cell(k)->BackColor(), 0x808080u) << k;
    }
    EXPECT_FALSE(label(0)->isVisibleTo(&app.form1()));
    EXPECT_EQ(label(1)->text(), QStringLiteral("１"));
    EXPECT_EQ(label(24)->text(), QStringLiteral("２４"));
    EXPECT_EQ(label(0)->text(), QStringLiteral("１"));
    EXPECT_EQ(app.form1().picture(), app.form1().imgRes(0));
    EXPECT_GT(paintedIn(1, Qt::white), 0) << "the white reaches the screen";
    EXPECT_EQ(strip()->ForeColor(), 0x00FFFFu);
    EXPECT_EQ(strip()->FontMode(), -1);
    EXPECT_TRUE(app.form1().windowTitle().startsWith(QStringLiteral("ミルテ - 型番:")));

    // The model defaults went through the dialog: its tick and frame follow.
    EXPECT_TRUE(option<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    EXPECT_TRUE(option(QStringLiteral("Frame3"))->isEnabled());
    // White, pale green and pale orange for OFF, ON1 and ON2. With blue in the high byte, 0x80C0FF
    // is red FF, green C0, blue 80.
    const uint32_t colours[] = {0xFFFFFF, 0xC0FFC0, 0x80C0FF};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(option(QStringLiteral("Command5_%1").arg(i))->property("BackColor"),
                  QVariant(colours[i]))
            << i;
}

TEST_F(WiringTest, DialogEditsReachTheDisplaysAtOk)
{
    struct Case
    {
        const char* name;
        std::function<void()> edit; // on the dialog's controls, as a user
        std::function<bool()> shown;
    };
    // The cases run one after another on the same application, and earlier edits stay in force.
    // Each therefore touches a setting that no other case here uses.
    const Case cases[] = {
        {"bold through Check4", [&] { option<QCheckBox>(QStringLiteral("Check4"))->click(); },
         [&] { return strip()->FontBold(); }},
        {"font mode through Combo3",
         [&] { option<QComboBox>(QStringLiteral("Combo3"))->setCurrentIndex(4); },
         [&] { return strip()->FontMode() == 4; }},
        {"dot colour through Command9_1",
         [&] {
             // The answer has to be in place before the click, because the button asks the
             // companion for a colour while it is being clicked.
             companion.colourAnswer = 0x00FF00;
             option<QPushButton>(QStringLiteral("Command9_1"))->click();
         },
         [&] { return strip()->ForeColor() == 0x00FF00u; }},
        {"digit background through Command8_0",
         [&] {
             companion.colourAnswer = 0x203040;
             option<QPushButton>(QStringLiteral("Command8_0"))->click();
         },
         [&] { return cell(12)->BackColor() == 0x203040u; }},
        {"labels hidden through Check1",
         [&] { option<QCheckBox>(QStringLiteral("Check1"))->click(); },
         [&] { return !label(7)->isVisibleTo(&app.form1()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        // Checking before OK does two jobs: the edit must not leak to the display early, and the
        // setting must not have had the wanted value from the start.
        EXPECT_FALSE(c.shown()) << "reached the display before OK";
        pressOk();
        EXPECT_TRUE(c.shown());
    }
}

TEST_F(WiringTest, RestoringOptionsMovesTheDialogAndItsPreviewCell)
{
    // Starts from the current record so that the restore changes just these three fields.
    OptionInfo stored = GetOptionInfo(app.options());
    stored.SeiriAutoDisp = 0;
    stored.DegitBackColor = 0x000011;
    stored.DegitLitColor = 0x0000FF;
    SetOptionInfo(app.options(), stored, app.optionHooks());

    // No OK is pressed in this test: the restore and its hooks alone must bring the frame, the
    // preview cell and the colour button in line with the options.
    EXPECT_FALSE(option(QStringLiteral("Frame3"))->isEnabled());
    EXPECT_EQ(app.frmOption().Q_Degit1()->BackColor(), 0x000011u);
    EXPECT_EQ(app.frmOption().Q_Degit1()->DegitForeColor(), 0x0000FFu);
    EXPECT_EQ(option(QStringLiteral("Command8_2"))->property("BackColor"), QVariant(0x0000FFu));
}

TEST_F(WiringTest, RestoredPanelPictureTakesEffectForTheSelectedBacklight)
{
    const QString small = dir.filePath(QStringLiteral("off.gif"));
    ASSERT_TRUE(picturefiles::writeFile(
        small, picturefiles::gif(100, 100, {Qt::black, Qt::yellow}, [](int, int) { return 1; })));
    // PanelMode1 switches away from the standard pictures, PanelUser0 picks the user's own picture
    // for OFF, and PanelPath0 names it. The backlight is at OFF after the start, so this is the
    // picture in use.
    OptionInfo stored = GetOptionInfo(app.options());
    stored.PanelMode0 = 0;
    stored.PanelMode1 = -1;
    stored.PanelBuiltIn0 = 0;
    stored.PanelUser0 = -1;
    stored.PanelPath0 = small;
    SetOptionInfo(app.options(), stored, app.optionHooks());
    EXPECT_EQ(app.form1().picture().size(), QSize(100, 100)) << "OFF's own picture, at once";
    // A picture that could not be loaded would have raised a prompt.
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(WiringTest, OkPushesEachDisplayOptionToItsWidget)
{
    struct Case
    {
        const char* name;
        std::function<void(OptionModel&)> change;
        std::function<void()> check;
    };
    const auto colourOf = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    // Looks for one pixel of exactly this colour in the rendered widget, so a palette change that
    // is never painted does not pass.
    const auto paints = [](QWidget* w, const QColor& c) {
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    // The order of the cases matters, since their changes add up. The ON1 case expects the red set
    // by the OFF case before it, and the checks on digit and strip colours expect values set one
    // case earlier.
    const Case cases[] = {
        {"auto display off hides labels 1..24",
         [](OptionModel& o) { o.setTick(Opt::SeiriAutoDisp, 0); },
         [&] {
             for (int k = 1; k <= 24; ++k)
                 EXPECT_FALSE(label(k)->isVisibleTo(&app.form1())) << k;
         }},
        {"auto display on shows them", [](OptionModel& o) { o.setTick(Opt::SeiriAutoDisp, 1); },
         [&] {
             for (int k = 1; k <= 24; ++k)
                 EXPECT_TRUE(label(k)->isVisibleTo(&app.form1())) << k;
             EXPECT_FALSE(label(0)->isVisibleTo(&app.form1()));
         }},
        {"OFF label colour", [](OptionModel& o) { o.setColour(Opt::SeiriNumColor0, 0x0000FF); },
         [&] {
             // Labels 1 and 24 stand for the range: a loop that ends one too early or starts one
             // too late misses one of them.
             for (int k : {1, 24}) {
                 EXPECT_EQ(colourOf(label(k)), QColor(255, 0, 0)) << k;
                 EXPECT_TRUE(paints(label(k), QColor(255, 0, 0))) << k; // not only the palette
             }
         }},
        {"ON1 label colour is not used while OFF is selected",
         [](OptionModel& o) { o.setColour(Opt::SeiriNumColor1, 0x00FF00); },
         [&] { EXPECT_EQ(colourOf(label(1)), QColor(255, 0, 0)); }},
        {"ticket-number style", [](OptionModel& o) { o.setListPos(Opt::SeiriNumStyle, 3); },
         [&] {
             // Style 3 changes label 1 alone, to other text at height 20. Its neighbours keep
             // their numbers, and the hidden label 0 keeps its own text.
             EXPECT_EQ(label(1)->text(), QStringLiteral("な し"));
             EXPECT_EQ(label(1)->y(), 20);
             EXPECT_EQ(label(2)->text(), QStringLiteral("２"));
             EXPECT_EQ(label(24)->text(), QStringLiteral("２４"));
             EXPECT_EQ(label(0)->text(), QStringLiteral("１"));
         }},
        {"zero padding", [](OptionModel& o) { o.setTick(Opt::SeiriZeroPad, 1); },
         [&] {
             // Padding fills up to two digits, so 2 gains a zero and 10 stays as it is.
             EXPECT_EQ(label(2)->text(), QStringLiteral("０２"));
             EXPECT_EQ(label(10)->text(), QStringLiteral("１０"));
         }},
        {"digit background", [](OptionModel& o) { o.setColour(Opt::DegitBackColor, 0x010203); },
         [&] {
             for (int k : {1, 13, 24})
                 EXPECT_EQ(cell(k)->BackColor(), 0x010203u) << k;
             // The two clock cells share the digit colours with the 24 fare cells.
             for (const char* c : {"TimeDegit_0", "TimeDegit_1"})
                 EXPECT_EQ(in<Q_Degit>(app.form1(), QLatin1String(c))->BackColor(), 0x010203u);
             // Read from the cell's own drawing surface: 0x010203 is blue 01, green 02, red 03,
             // hence QColor(3, 2, 1).
             EXPECT_EQ(cell(1)->surface().pixelColor(0, 0), QColor(3, 2, 1));
         }},
        {"unlit segments", [](OptionModel& o) { o.setColour(Opt::DegitBaseColor, 0x040506); },
         [&] {
             EXPECT_EQ(cell(5)->BaseForeColor(), 0x040506u);
             EXPECT_EQ(in<Q_Degit>(app.form1(), QStringLiteral("TimeDegit_1"))->BaseForeColor(),
                       0x040506u);
             // Setting one of the cell's colours must leave the others alone; this one dates from
             // the case before.
             EXPECT_EQ(cell(5)->BackColor(), 0x010203u);
         }},
        {"lit segments", [](OptionModel& o) { o.setColour(Opt::DegitLitColor, 0x070809); },
         [&] {
             EXPECT_EQ(cell(9)->DegitForeColor(), 0x070809u);
             EXPECT_EQ(cell(9)->BaseForeColor(), 0x040506u);
         }},
        {"strip background", [](OptionModel& o) { o.setColour(Opt::ChimeiBackColor, 0x102030); },
         [&] {
             EXPECT_EQ(strip()->BackColor(), 0x102030u);
             EXPECT_EQ(strip()->ForeColor(), 0x00FFFFu);
         }},
        {"strip dots", [](OptionModel& o) { o.setColour(Opt::ChimeiForeColor, 0x405060); },
         [&] {
             EXPECT_EQ(strip()->ForeColor(), 0x405060u);
             EXPECT_EQ(strip()->BackColor(), 0x102030u);
         }},
        {"font mode", [](OptionModel& o) { o.setListPos(Opt::ChimeiFontMode, 3); },
         [&] { EXPECT_EQ(strip()->FontMode(), 3); }},
        {"bold", [](OptionModel& o) { o.setTick(Opt::ChimeiFontBold, 1); },
         [&] { EXPECT_TRUE(strip()->FontBold()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change goes straight into the model, past the dialog's controls, and OK then has to
        // carry it to the widgets.
        c.change(app.options());
        pressOk();
        c.check();
    }
}

TEST_F(WiringTest, BacklightButtonsColourLabelsOneToTwentyFourAndOkKeepsTheSelectedState)
{
    // Label 0 takes no part in the backlight colours, so its first colour is kept and compared
    // after each step.
    const QColor spare = labelColour(0);
    const QColor white(255, 255, 255), paleGreen(0xC0, 0xFF, 0xC0), paleOrange(0xFF, 0xC0, 0x80);
    QWidget* frame = in<QWidget>(app.ctl(), QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(231, 4, 113, 48));

    struct Step
    {
        const char* name;
        std::function<void()> act;
        QColor expected;
    };
    // The steps build on each other: OK is pressed while ON1 is selected and must not fall back to
    // the OFF colour, and the new ON2 colour is set while ON2 is in use. The last step shows that
    // OFF still has its own white.
    const Step steps[] = {
        {"ON1", [&] { button(QStringLiteral("Option4_1"))->click(); }, paleGreen},
        {"OK keeps ON1's colour", [&] { pressOk(); }, paleGreen},
        {"ON2", [&] { button(QStringLiteral("Option4_2"))->click(); }, paleOrange},
        {"a new ON2 colour at OK",
         [&] {
             app.options().setColour(Opt::SeiriNumColor2, 0x0000FF);
             pressOk();
         },
         QColor(255, 0, 0)},
        {"OFF", [&] { button(QStringLiteral("Option4_0"))->click(); }, white},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        for (int k = 1; k <= 24; ++k)
            EXPECT_EQ(labelColour(k), s.expected) << k;
        // One label is enough to show that the colour is painted and not just stored in the
        // palette.
        EXPECT_GT(paintedIn(7, s.expected), 0);
        EXPECT_EQ(labelColour(0), spare);
    }
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(WiringTest, UserPictureOfAStateShowsOnThePanelAndAFailureKeepsIt)
{
    const QColor grey(128, 128, 128), yellow(255, 255, 0);
    const QString small = dir.filePath(QStringLiteral("on2.gif"));
    ASSERT_TRUE(picturefiles::writeFile(
        small, picturefiles::gif(100, 100, {Qt::black, yellow}, [](int, int) { return 1; })));
    // A file with a picture's extension but plain text inside, used further down to make the
    // loading fail.
    const QString text = dir.filePath(QStringLiteral("on2.bmp"));
    ASSERT_TRUE(picturefiles::writeFile(text, "no picture"));
    app.options().setChoice(Opt::PanelMode1, -1);
    app.options().setChoice(Opt::PanelUser2, -1);
    app.options().setText(Opt::PanelPath2, small);
    pressOk(); // OFF is selected: its built-in picture
    EXPECT_EQ(app.form1().picture(), app.form1().imgRes(0));

    button(QStringLiteral("Option4_2"))->click();
    // Drawn from the top-left corner at its own size; grey around it.
    EXPECT_EQ(app.form1().picture().size(), QSize(100, 100));
    // The picture covers x and y from 0 to 99, so (99, 5) is its last yellow column and (100, 5)
    // the first grey one. A stretched or centred picture would fail here.
    const QImage shot = app.form1().grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), yellow);
    EXPECT_EQ(shot.pixelColor(99, 5), yellow);
    EXPECT_EQ(shot.pixelColor(100, 5), grey);
    EXPECT_EQ(shot.pixelColor(10, 120), grey);
    EXPECT_TRUE(prompter.prompts.empty());

    app.options().setText(Opt::PanelPath2, text);
    // Changed together with the bad path to show that the failed picture does not keep the rest of
    // the options from being applied.
    app.options().setColour(Opt::SeiriNumColor2, 0x00FF00);
    pressOk();
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(prompter.prompts[0].text,
              QStringLiteral("エラーです。\n\nエラーコード：481"
                             "　指定した画像の内容が不正です。この部分では扱えません。"));
    // After the error the 100 by 100 picture loaded earlier stays on the panel, while the label
    // already has its new green.
    EXPECT_EQ(app.form1().picture().size(), QSize(100, 100));
    EXPECT_EQ(labelColour(1), QColor(0, 255, 0));

    // OFF has its own setting, so its built-in picture comes back in spite of the failure for ON2.
    button(QStringLiteral("Option4_0"))->click();
    EXPECT_EQ(app.form1().picture(), app.form1().imgRes(0));
}

TEST_F(WiringTest, PanelStateRoundTripsThroughTheRealControls)
{
    CtrlDataInfo stored;
    stored.EntryMode = 1;
    stored.ScrollSpeed = 7;
    stored.ScrollWait = 900;
    stored.NightFare = 1;
    // Window positions are stored in twips, 15 to the pixel.
    stored.WinLeft = 300 * 15;
    stored.WinTop = 200 * 15;
    SetCtrlDataInfo(app.ctrlState(), stored);

    // One restored number has to arrive in two places: the caption beside the slider and the
    // running strip.
    EXPECT_EQ(in<QLabel>(app.ctl(), QStringLiteral("Label1_0"))->text(), QStringLiteral("7"));
    EXPECT_EQ(in<QLabel>(app.ctl(), QStringLiteral("Label1_1"))->text(), QStringLiteral("900"));
    EXPECT_EQ(strip()->Speed(), 7);
    EXPECT_EQ(strip()->ScrollStartWait(), 900);
    EXPECT_TRUE(in<QCheckBox>(app.ctl(), QStringLiteral("Check2"))->isChecked());
    EXPECT_EQ(app.route().EntryMode(), 1);
    // EntryMode 1 sent the keypad behind: the digit lists are in view.
    QWidget* atEntry = app.ctl().childAt(60, 70);
    ASSERT_NE(atEntry, nullptr);
    EXPECT_TRUE(in<QWidget>(app.ctl(), QStringLiteral("Frame1_0"))->isAncestorOf(atEntry))
        << atEntry->objectName().toStdString();

    const CtrlDataInfo back = GetCtrlDataInfo(app.ctrlState());
    EXPECT_EQ(back.EntryMode, 1);
    EXPECT_EQ(back.ScrollSpeed, 7);
    EXPECT_EQ(back.ScrollWait, 900);
    EXPECT_EQ(back.NightFare, 1);

    // The way back matters as well: a restore has to clear a tick that is set, not just set one.
    stored.NightFare = 0;
    SetCtrlDataInfo(app.ctrlState(), stored);
    EXPECT_FALSE(in<QCheckBox>(app.ctl(), QStringLiteral("Check2"))->isChecked());
    EXPECT_EQ(GetCtrlDataInfo(app.ctrlState()).NightFare, 0);
}

TEST_F(WiringTest, KeyedRouteReachesTheCellsWithTheRouteNumberAsKeyed)
{
    // In the numbered route a fare is ten times the stop plus the cell: 11 in cell 1 at the first
    // stop, 21 at the second.
    auto records = numberedRoute(4);
    ASSERT_TRUE(writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(records)));
    app.options().setTick(Opt::InfoRouteOn, 1);
    // List positions count from 0 and cells from 1, so 23 stands for cell 24.
    app.options().setListPos(Opt::InfoRouteCell, 23); // cell 24

    // The file is called 120.hy3 while five digits are keyed: leading zeros are dropped for the
    // file name but kept for the cell.
    keyRoute(QStringLiteral("00120"), QStringLiteral("1"));

    ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
    // The fake clock records the requested wait and does not sit it out; exactly one of 3000 is
    // expected.
    EXPECT_EQ(clock.sleeps, std::vector<int>{3000});
    for (int k = 1; k <= 23; ++k)
        EXPECT_EQ(cell(k)->Value(), QVariant(10 + k)) << k;
    // QVariant would call 120 and "00120" equal: compare type and text.
    EXPECT_EQ(cell(24)->Value().typeId(), QMetaType::QString);
    EXPECT_EQ(cell(24)->Value().toString(), QStringLiteral("00120"));
    EXPECT_TRUE(button(QStringLiteral("Command2_1"))->isEnabled());

    // Night fare doubles at the next display.
    in<QCheckBox>(app.ctl(), QStringLiteral("Check2"))->setChecked(true);
    // The tick alone is not checked against the cells; the click that moves to the second stop
    // brings the doubled fares, 42 in cell 1.
    button(QStringLiteral("Command2_1"))->click();
    for (int k = 1; k <= 23; ++k)
        EXPECT_EQ(cell(k)->Value(), QVariant(2 * (20 + k))) << k;
    EXPECT_EQ(cell(24)->Value().toString(), QStringLiteral("00120")) << "the route is not a fare";

    // Display clear blanks and locks; switching it off shows the stop again and
    // leaves the clock stopped, since the clock cells are hidden.
    QPushButton* clear = button(QStringLiteral("Check1"));
    clear->click();
    // Stepping is locked while the display is blank, and the frame with the sliders and the
    // night-fare tick goes with it.
    EXPECT_FALSE(button(QStringLiteral("Command2_1"))->isEnabled());
    EXPECT_FALSE(in<QWidget>(app.ctl(), QStringLiteral("Frame6"))->isEnabled());
    clear->click();
    EXPECT_TRUE(button(QStringLiteral("Command2_1"))->isEnabled());
    EXPECT_TRUE(in<QWidget>(app.ctl(), QStringLiteral("Frame6"))->isEnabled());
    EXPECT_FALSE(app.form1().Timer1()->isActive());
    // Still the second stop with night fare, 2 * 21 = 42: clearing and restoring the display does
    // not move the route.
    EXPECT_EQ(cell(1)->Value(), QVariant(2 * (20 + 1)));

    button(QStringLiteral("Command2_0"))->click();
    EXPECT_EQ(cell(1)->Value(), QVariant(2 * (10 + 1))) << "データ戻し goes back one stop";
}

TEST_F(WiringTest, TicketPreviewOpensOnThePanelAndTheRestoredPluginFillsIt)
{
    // Reads the present state first, so the restore changes nothing but the preview.
    CtrlDataInfo stored = GetCtrlDataInfo(app.ctrlState());
    stored.PreviewOpen = 1;
    SetCtrlDataInfo(app.ctrlState(), stored);
    EXPECT_TRUE(button(QStringLiteral("Check4"))->isChecked());
    EXPECT_EQ(app.ctl().frameGeometry().width(), 600);
    EXPECT_EQ(GetCtrlDataInfo(app.ctrlState()).PreviewOpen, 1);

    // The restored plug-in is described onto the panel's preview and company list.
    companion.plgInfo = PlgInfoRecord{0, 200, 80, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    OptionInfo info = GetOptionInfo(app.options());
    info.UseSeiriPrev = 1;
    info.SeiriPlgPath = QStringLiteral("/plg/x.4SP");
    SetOptionInfo(app.options(), info, app.optionHooks());
    auto* picture = in<TicketPicture>(app.ctl(), QStringLiteral("picSeirikenPrev"));
    EXPECT_EQ(picture->size(), QSize(200, 80));
    EXPECT_EQ(companion.lastPath, QByteArray("/plg/x.4SP"));
    // The company list box is handed to the companion as the owner.
    EXPECT_EQ(companion.lastOwner, in<QComboBox>(app.ctl(), QStringLiteral("Combo1")));

    ASSERT_TRUE(
        writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(numberedRoute(3))));
    keyRoute(QStringLiteral("120"), QStringLiteral("2"));
    // Setting the route draws one ticket. It goes straight into the preview's image, the row is
    // the keyed section 2, and with no company picked by the test the index is -1.
    ASSERT_EQ(companion.drawCalls.size(), 1u);
    EXPECT_EQ(companion.drawCalls[0].dc, &picture->image());
    EXPECT_EQ(companion.drawCalls[0].row, 2);
    EXPECT_EQ(companion.drawCalls[0].corpIndex, -1);

    stored.PreviewOpen = 0;
    SetCtrlDataInfo(app.ctrlState(), stored);
    // Closing the preview gives the panel its narrow width back, from 600 to 359 with the window
    // frame.
    EXPECT_EQ(app.ctl().frameGeometry().width(), 359);
}

TEST_F(WiringTest, FrameCaptionsAreLaidOutWhenTheOperationPanelMayPaint)
{
    // No events have run since the fixture's start: the display has not painted.
    auto* backlight = in<QGroupBox>(app.ctl(), QStringLiteral("Frame2"));
    auto* tape = in<QGroupBox>(app.ctl(), QStringLiteral("grpQ_Tape"));
    // While updates are off the titles stay empty, but the accessible names are there at once, so
    // a screen reader does not have to wait for the first paint.
    EXPECT_FALSE(app.ctl().updatesEnabled());
    EXPECT_TRUE(backlight->title().isEmpty());
    EXPECT_TRUE(tape->title().isEmpty());
    EXPECT_EQ(backlight->accessibleName(), QStringLiteral("バックライト")) << "named at once";
    EXPECT_EQ(tape->accessibleName(), QStringLiteral("音合使用可")) << "the load's caption";

    // This runs the event loop for the first time in the test. Everything above had to be checked
    // before it.
    ASSERT_TRUE(waitForPanelPaint(app));
    EXPECT_EQ(backlight->title(), QStringLiteral("バックライト"));
    EXPECT_EQ(tape->title(), QStringLiteral("音合使用可")) << "the latest caption while held";
}

TEST_F(WiringTest, WorkAfterTheFirstFrameRunsOnceOutsideItsPaint)
{
    int runs = 0;
    // Starts at -1 so that a 0 afterwards proves two things: the signal came, and the work had not
    // yet run at that moment.
    int runsAtTheFrame = -1;
    app.afterFirstFrame([&] { ++runs; });
    QObject::connect(&app.form1(), &Form1::firstFramePainted, &app.form1(),
                     [&] { runsAtTheFrame = runs; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_EQ(runsAtTheFrame, 0) << "run inside the paint, it would hold the frame back";
    // The half-second fallback must not run the work a second time once the frame has triggered
    // it.
    QTest::qWait(600); // past the half-second fallback
    EXPECT_EQ(runs, 1);

    // Asked for when no frame is to come, it runs half a second later.
    int late = 0;
    app.afterFirstFrame([&] { ++late; });
    // 200 is well inside the half second, so the work may not have run yet; the longer wait below
    // then lets it happen.
    QTest::qWait(200);
    EXPECT_EQ(late, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return late > 0; }, 2000));
    EXPECT_EQ(runs, 1);
}

TEST_F(WiringTest, TapeSpeaksItsEntriesAndStepsTheFareDisplay)
{
    QGroupBox* group = in<QGroupBox>(app.ctl(), QStringLiteral("grpQ_Tape"));
    // Checked with ASSERT because the pointer is used below.
    ASSERT_NE(speech, nullptr) << "the engine is made at the operation panel's load";
    // The title asserted below stays empty until the panel may paint.
    ASSERT_TRUE(waitForPanelPaint(app));
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(group->title(), QStringLiteral("音合使用可"));
    EXPECT_FALSE(button(QStringLiteral("cmdTapeNext"))->isEnabled());

    ASSERT_TRUE(
        writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(numberedRoute(4))));
    // The file is read as Shift-JIS, so the text is converted before it is written. The second
    // column links an entry to the display: 0 speaks only, 1 also steps the fares.
    ASSERT_TRUE(writeBytes(dir.path() + QStringLiteral("/120TP.csv"),
                           sjis::fromUnicode(QStringLiteral("ご乗車ありがとうございます。,0,1\r\n"
                                                            "次は、停留所2です。,1,2\r\n"
                                                            "次は、停留所3です。,1,0\r\n"))));
    const QString chime = dir.path() + QStringLiteral("/chime.wav");
    // The content need not be playable, because the backend records the commands it gets and plays
    // nothing.
    ASSERT_TRUE(writeBytes(chime, QByteArray("RIFF")));
    app.options().setText(Opt::TapeDataDir, dir.path());
    app.options().setText(Opt::SoundFile3, chime);
    keyRoute(QStringLiteral("00120"), QStringLiteral("1"));
    ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
    for (const char* name : {"cmdTapeBack", "cmdTapeNext", "cmdTapeStop", "cmdTapeSet"})
        EXPECT_TRUE(button(QLatin1String(name))->isEnabled()) << name;

    // Drops what was recorded while the route was set, so that the chime found below belongs to
    // the announcement.
    audio.calls.clear();
    button(QStringLiteral("cmdTapeNext"))->click();
    EXPECT_EQ(speech->spoken, QStringList{QStringLiteral("ご乗車ありがとうございます。")});
    EXPECT_TRUE(audio.calls.contains(QStringLiteral("open 2 %1 wave").arg(chime))) << "on S3";
    // With fares of ten times the stop plus the cell, cell 1 tells the stop: 11, 21 and 31 for
    // stops one to three.
    EXPECT_EQ(cell(1)->Value(), QVariant(11)) << "an unlinked entry leaves the display";
    button(QStringLiteral("cmdTapeNext"))->click();
    EXPECT_EQ(speech->spoken.last(), QStringLiteral("次は、停留所2です。"));
    EXPECT_EQ(cell(1)->Value(), QVariant(21)) << "a linked entry steps the display";
    button(QStringLiteral("cmdTapeNext"))->click();
    EXPECT_EQ(cell(1)->Value(), QVariant(31));
    button(QStringLiteral("cmdTapeBack"))->click();
    EXPECT_EQ(cell(1)->Value(), QVariant(21)) << "back to a linked entry steps the display back";

    QPushButton* clear = button(QStringLiteral("Check1"));
    clear->click();
    EXPECT_FALSE(group->isEnabled());
    clear->click();
    EXPECT_TRUE(group->isEnabled());

    // The answer must be ready before close(), which asks whether to end the program.
    prompter.answers = {PromptAnswer::Yes};
    app.ctl().close();
    EXPECT_EQ(app.tape().engine(), nullptr) << "released at shutdown";
}

TEST_F(WiringTest, WithoutAnEngineTheTapeStaysOffAndTheRouteStillLoads)
{
    FakeCompanion os;
    RecordingAudioBackend sound;
    // A second application beside the fixture's own, with an empty engine factory. It shares the
    // clock and the prompter, so prompts from either one end up in the same list.
    Application bare{{clock, prompter, os, sound, [] {}, {}}};
    bare.start();
    QGroupBox* group = in<QGroupBox>(bare.ctl(), QStringLiteral("grpQ_Tape"));
    ASSERT_TRUE(waitForPanelPaint(bare));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(group->title(), QStringLiteral("音合使用不可"));

    ASSERT_TRUE(writeBytes(dir.path() + QStringLiteral("/7.hy3"), writeFareFile(numberedRoute(3))));
    ASSERT_TRUE(writeBytes(dir.path() + QStringLiteral("/7tp.csv"), QByteArray("a,1,0\r\n")));
    bare.options().setText(Opt::FareDataDir, dir.path());
    bare.options().setText(Opt::TapeDataDir, dir.path());
    // The same sequence as keyRoute, but called on the route object, since the fixture's button
    // helper would find the other application's panel.
    bare.route().CommandButton1_Click(10);
    bare.route().CommandButton1_Click(7);
    bare.route().CommandButton1_Click(11);
    bare.route().CommandButton1_Click(1);
    bare.route().SetRoute(1);
    ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();
    // The missing engine must not stop the route from loading, even with a tape file beside it.
    EXPECT_EQ(bare.data().StopCount(), 3);
    EXPECT_FALSE(group->isEnabled());
    QPushButton* clear = in<QPushButton>(bare.ctl(), QStringLiteral("Check1"));
    // Clears the display and shows it again. The second click frees the locked controls and could
    // enable the tape group by mistake.
    clear->click();
    clear->click();
    EXPECT_FALSE(group->isEnabled()) << "display clear enables it only when the tape is available";
}

TEST_F(WiringTest, DoubleClickOpensThatCellsSettingsAndAppliesThemToAll)
{
    // Three different values, so that a mix-up of ZeroMode, Shift and FillZero would show.
    companion.dlg100Leaves = FakeCompanion::DlgChoice{1, 2, 3};
    QTest::mouseDClick(cell(7), Qt::LeftButton);
    ASSERT_EQ(companion.dlg100Calls.size(), 1u);
    // The dialog belongs to the cell that was clicked, although its result goes to the whole
    // display.
    EXPECT_EQ(companion.dlg100Calls[0].owner, cell(7));
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(cell(k)->ZeroMode(), 1) << k;
        EXPECT_EQ(cell(k)->Shift(), 2) << k;
        EXPECT_EQ(cell(k)->FillZero(), 3) << k;
    }
}

TEST_F(WiringTest, SettingsButtonShowsTheDialogModallyWithBothWindowsDisabled)
{
    bool sawDisabled = false;
    // Has to be queued before the click: the button does not return until the dialog is closed, so
    // the look at the windows and the OK must come from inside the dialog's own event loop.
    QTimer::singleShot(0, &app.frmOption(), [&] {
        sawDisabled =
            !app.form1().isEnabled() && !app.ctl().isEnabled() && app.frmOption().isVisible();
        pressOk();
    });
    button(QStringLiteral("Command4"))->click();
    // Also proves that the timer ran while the dialog was open, as the flag starts false.
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(app.form1().isEnabled());
    EXPECT_TRUE(app.ctl().isEnabled());
    EXPECT_FALSE(app.frmOption().isVisible());
}

TEST_F(WiringTest, ClosingAsksAndEndsOnlyOnYes)
{
    // With No the program goes on: the exit function is not called, and no audio channel is
    // closed.
    prompter.answers = {PromptAnswer::No};
    app.ctl().close();
    EXPECT_EQ(exits, 0);
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].text, QStringLiteral("ミルテを終了しますか？"));
    EXPECT_EQ(prompter.prompts[0].caption, QStringLiteral("ミルテの終了確認"));
    EXPECT_FALSE(audio.calls.contains(QStringLiteral("close 3")));

    prompter.answers = {PromptAnswer::Yes};
    app.ctl().close();
    EXPECT_EQ(exits, 1);
    // Shutdown closes the channels 0 to 3, whether or not they played anything in this test.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_TRUE(audio.calls.contains(QStringLiteral("close %1").arg(ch))) << ch;
}

} // namespace

namespace {

TEST_F(WiringTest, PreviewPageButtonsChooseClearAndDateThePlugin)
{
    const QString plugin =
        QStringLiteral(VANTA_SAMPLE_SOURCE_DIR) + QStringLiteral("/ticket-barcode.4SP");
    companion.fileAnswer = plugin.toLocal8Bit(); // ASCII path: the same in Shift-JIS
    companion.plgInfo = PlgInfoRecord{};         // the companion takes it as a plug-in
    app.options().setTick(Opt::UseSeiriPrev, 1); // the page's frames are usable then
    in<QPushButton>(app.frmOption(), QStringLiteral("Command1"))->click();
    // The chosen file is accepted without a message and reaches both the options and the companion
    // under the same path.
    EXPECT_TRUE(prompter.prompts.empty());
    EXPECT_EQ(app.options().text(Opt::SeiriPlgPath), plugin);
    EXPECT_EQ(companion.lastPath, plugin.toLocal8Bit());
    // Six property lines for a plug-in without a barcode, on the dialog's list.
    auto* list = in<QListWidget>(app.frmOption(), QStringLiteral("List1"));
    EXPECT_EQ(list->count(), 6);

    in<QPushButton>(app.frmOption(), QStringLiteral("Command11"))->click();
    // Clearing empties the stored path and the property list together, so the dialog does not go
    // on describing a plug-in that is no longer set.
    EXPECT_EQ(app.options().text(Opt::SeiriPlgPath), QString());
    EXPECT_EQ(list->count(), 0);

    SystemTimeRecord date{};
    // The record holds 16-bit numbers, low byte first: 2027 is 0x07EB, stored as EB and 07. Month
    // and day fit in their low bytes at 2 and 6; the weekday between them stays 0.
    date[0] = 2027 & 0xFF, date[1] = 2027 >> 8; // year
    date[2] = 3;                                // month
    date[6] = 9;                                // day
    companion.dlg111Leaves = date;
    in<QPushButton>(app.frmOption(), QStringLiteral("Command7"))->click();
    // Month and day are padded to two digits, so 3 and 9 become 03 and 09.
    EXPECT_EQ(app.options().text(Opt::SeiriFixedDate), QStringLiteral("2027/03/09"));
}

} // namespace

namespace {

// A screen reader, and a test, can follow the program without its pixels.
TEST_F(WiringTest, ControlsAndCellsNameWhatTheyShow)
{
    // The names on the right are the captions a user sees beside the controls. A control without a
    // link to its caption would report an empty name.
    struct Case
    {
        const char* control;
        const char* name;
    } cases[] = {
        {"Text2_0", "運賃データ(*.hy3)のあるフォルダー："},
        {"Command5_0", "OFF："},
        {"Command8_2", "発光時の文字色："},
        {"txtSelectPanel_0", "バックライトOFF時の画像："},
        {"txtSelectSound_1", "リセット時のサウンド："},
        {"Combo3", "フォントオプション："},
        {"Command11", "クリア"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(option(QLatin1String(c.control))->accessibleName(), QString::fromUtf8(c.name))
            << c.control;

    ASSERT_TRUE(
        writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(numberedRoute(3))));
    keyRoute(QStringLiteral("120"), QStringLiteral("1"));
    EXPECT_EQ(cell(1)->accessibleName(), QStringLiteral("11"));
    // Cell 24 carries a fare here, 10 + 24 = 34, because the route number display is not switched
    // on in this test.
    EXPECT_EQ(cell(24)->accessibleName(), QStringLiteral("34"));
    EXPECT_EQ(strip()->accessibleName(), QStringLiteral("停留所1"));
    QPushButton* clear = button(QStringLiteral("Check1"));
    clear->click();
    EXPECT_EQ(cell(1)->accessibleName(), QString()) << "a blank cell names nothing";
}

} // namespace

namespace {

// Every subsystem's controls on the one operation panel: each at its place,
// none over another (the two entry frames share theirs on purpose).
TEST_F(WiringTest, OperationPanelControlsStandAtTheirPlacesWithoutOverlapping)
{
    QWidget& ctl = app.ctl();
    // The client area with the preview closed. The preview picture at x = 361 therefore lies
    // outside it until the panel is widened.
    EXPECT_EQ(ctl.size(), QSize(353, 173));
    struct Place
    {
        const char* name;
        QRect rect; // in the panel's client area
    };
    // Controls inside Frame6 are written as the frame's corner plus their own offset: Check2 is at
    // (7, 75) in the frame and at (237, 127) in the panel.
    const Place places[] = {
        {"Check1", {142, 5, 85, 25}},
        {"Command2_0", {138, 33, 43, 50}},
        {"Command2_1", {182, 33, 46, 50}},
        {"grpQ_Tape", {139, 84, 86, 85}},
        {"Frame2", {231, 4, 113, 48}},
        {"Frame6", {230, 52, 115, 94}},
        {"Check2", {230 + 7, 52 + 75, 101, 18}},
        {"Label3_0", {230 + 4, 52 + 10, 65, 14}},
        {"Label1_1", {230 + 70, 52 + 41, 38, 16}},
        {"HScroll1_1", {230 + 9, 52 + 60, 94, 12}},
        {"picSeirikenPrev", {361, 26, 220, 93}},
    };
    for (const Place& p : places) {
        QWidget* w = in(ctl, QLatin1String(p.name));
        ASSERT_NE(w, nullptr);
        // mapTo converts from the control's own coordinates to the panel's, which makes nested and
        // direct children comparable.
        EXPECT_EQ(QRect(w->mapTo(&ctl, QPoint(0, 0)), w->size()), p.rect) << p.name;
    }
    QWidget* combo = in(ctl, QStringLiteral("Combo1"));
    EXPECT_EQ(combo->pos(), QPoint(362, 144));
    EXPECT_EQ(combo->width(), 200);

    // Only direct children are compared, since a control inside a frame naturally lies over that
    // frame. isHidden asks whether a control was hidden itself, so the state of the window does
    // not matter.
    std::vector<QWidget*> shown;
    for (QWidget* w : ctl.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !w->isHidden())
            shown.push_back(w);
    const auto isEntryFrame = [](const QWidget* w) {
        return w->objectName().startsWith(QStringLiteral("Frame1_"));
    };
    // Hidden: the entry frame behind, and the closed preview's caption, picture and list.
    EXPECT_GE(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i) {
        const QRect a = shown[i]->geometry();
        // Out of view only what the preview widens the panel over.
        if (a.left() < ctl.width()) {
            // QRect::right() is the last column inside the rectangle, left + width - 1, so less
            // than the panel's width means that the control fits. The entry frames may reach below
            // the lower edge.
            EXPECT_TRUE(a.right() < ctl.width() &&
                        (a.bottom() < ctl.height() || isEntryFrame(shown[i])))
                << shown[i]->objectName().toStdString() << " leaves the panel";
        }
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (isEntryFrame(shown[i]) && isEntryFrame(shown[j]))
                continue;
            EXPECT_FALSE(a.intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " overlaps "
                << shown[j]->objectName().toStdString();
        }
    }
}

} // namespace

namespace {

TEST_F(WiringTest, VersionButtonShowsTheTextOverThePanelWithOnlyTheDisplayDisabled)
{
    clock.date = QDate(2031, 5, 6);
    // Both start with the opposite of what is expected, so the test fails if the callback is never
    // run.
    bool displayEnabled = true, panelEnabled = false;
    // Called by the fake while the text would be on screen, the one moment at which the display is
    // disabled.
    companion.onDlg110 = [&] {
        displayEnabled = app.form1().isEnabled();
        panelEnabled = app.ctl().isEnabled();
    };
    button(QStringLiteral("Command8"))->click();
    ASSERT_TRUE(companion.calls.contains(QStringLiteral("Call_dlg110")));
    EXPECT_FALSE(displayEnabled);
    EXPECT_TRUE(panelEnabled);
    // The display must be usable again once the text has been closed.
    EXPECT_TRUE(app.form1().isEnabled());
    EXPECT_EQ(companion.lastOwner, &app.ctl());
    EXPECT_EQ(companion.dlg110Mode, 1);
    const QStringList lines = sjis::toUnicode(companion.dlg110Text).split(QStringLiteral("\r\n"));
    // Splitting five terminated lines leaves an empty sixth piece after the last line end.
    ASSERT_EQ(lines.size(), 6) << "five lines, each ending with CR LF";
    EXPECT_EQ(lines[0], QStringLiteral("型番：") + QCoreApplication::applicationName());
    EXPECT_EQ(lines[1], QStringLiteral("バージョン：4.0.0"));
    // The year at the end of the fifth line comes from the clock set above, not from the real
    // date.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2031")));
}

TEST_F(WiringTest, ClosingTheOptionsDialogBringsTheStopNameBackEvenOverAClearedDisplay)
{
    const auto settingsAndOk = [&] {
        // The click on the settings button blocks until the dialog closes, so OK is queued first
        // and runs from within the dialog.
        QTimer::singleShot(0, &app.frmOption(), [&] { pressOk(); });
        button(QStringLiteral("Command4"))->click();
    };
    settingsAndOk();
    EXPECT_EQ(strip()->accessibleName(), QString()) << "no route: the strip stays empty";

    ASSERT_TRUE(
        writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(numberedRoute(3))));
    keyRoute(QStringLiteral("120"), QStringLiteral("1"));
    button(QStringLiteral("Command2_1"))->click();
    button(QStringLiteral("Check1"))->click();
    // Makes sure that the clear really blanked the strip; otherwise the name found below could
    // simply have stayed.
    ASSERT_EQ(strip()->accessibleName(), QString());
    settingsAndOk();
    // The second stop, reached by the step above. The strip gets its text back while the display
    // clear still holds, but the cells must not follow.
    EXPECT_EQ(strip()->accessibleName(), QStringLiteral("停留所2"));
    for (int k : {1, 24})
        EXPECT_EQ(cell(k)->accessibleName(), QString()) << "cell " << k << " stays blank";
}

} // namespace

namespace {

// Display clear locks the entry frames, stepping, the tape group and the slider
// frame, and nothing else of the panel; switching it off frees exactly those.
TEST_F(WiringTest, DisplayClearLocksExactlyItsControlsOfTheWholePanel)
{
    ASSERT_TRUE(
        writeBytes(dir.path() + QStringLiteral("/120.hy3"), writeFareFile(numberedRoute(3))));
    ASSERT_TRUE(writeBytes(dir.path() + QStringLiteral("/120tp.csv"), QByteArray("a,0,0\r\n")));
    app.options().setText(Opt::TapeDataDir, dir.path());
    // The stepping buttons and the tape need data to be usable. Without a route the check that
    // each control is enabled beforehand would fail.
    keyRoute(QStringLiteral("120"), QStringLiteral("1"));
    ASSERT_TRUE(prompter.prompts.empty()) << prompter.texts().join(u'|').toStdString();

    // The frames are locked as a whole, and the controls inside follow their parent, so listing
    // the direct children is enough.
    const QStringList locked = {"Frame1_0",   "Frame1_1",  "Command2_0",
                                "Command2_1", "grpQ_Tape", "Frame6"};
    std::vector<QWidget*> controls;
    for (QWidget* w : app.ctl().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !w->objectName().isEmpty())
            controls.push_back(w);
    // Keeps the loops below from passing on an empty or much shortened list.
    ASSERT_GE(controls.size(), 14u);
    for (QWidget* w : controls)
        ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " before";

    QPushButton* clear = button(QStringLiteral("Check1"));
    clear->click();
    // Comparing for equality checks both directions: a listed control must be locked, and an
    // unlisted one must stay usable.
    for (QWidget* w : controls)
        EXPECT_EQ(w->isEnabled(), !locked.contains(w->objectName()))
            << w->objectName().toStdString() << " while cleared";
    clear->click();
    for (QWidget* w : controls)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " after";
}

} // namespace

namespace {

// The Tab chain of the operation panel as a user walks it: controls in view
// that take focus by Tab, from the first after the window itself.
QStringList tabWalk(QWidget& window)
{
    QStringList names;
    QWidget* w = &window;
    // The focus chain is a ring that leads back to the window. The limit ends the walk even if it
    // never gets there.
    for (int guard = 0; guard < 200; ++guard) {
        w = w->nextInFocusChain();
        if (w == &window)
            break;
        // Tests the Tab bit, so policies that combine Tab with clicking count as well. A control
        // that hands its focus to another is left out.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && !w->focusProxy())
            names << w->objectName();
    }
    return names;
}

// Tab follows the panel's columns and passes the entry frame behind by; after
// a switch of the entry mode it walks the other frame's controls.
TEST_F(WiringTest, TabFollowsThePanelsColumnsAndSkipsTheHiddenFrame)
{
    // The application starts in keypad mode, so the walk begins with the keypad frame's button and
    // then goes down the columns from left to right.
    const QStringList keypadMode = tabWalk(app.ctl());
    EXPECT_EQ(keypadMode.mid(0, 5),
              (QStringList{"Command1_1", "Check1", "Command2_0", "Command2_1", "cmdTapeBack"}))
        << keypadMode.join(u' ').toStdString();
    for (const QString& name : keypadMode)
        EXPECT_FALSE(name.startsWith(QStringLiteral("List"))) << "a wheel of the hidden frame";
    EXPECT_EQ(keypadMode.mid(5),
              (QStringList{"cmdTapeNext", "cmdTapeStop", "cmdTapeSet", "Option4_0", "Option4_1",
                           "Option4_2", "HScroll1_0", "HScroll1_1", "Check2", "Command4",
                           "Command8", "Check4"}))
        << keypadMode.join(u' ').toStdString();
    // The preview's company list beyond the closed panel's edge only once it is open.
    app.ctrlState().setPreviewOpen(1);
    // Compares just what follows the former chain: opening the preview must add the company list
    // at the end.
    EXPECT_EQ(tabWalk(app.ctl()).mid(keypadMode.size()), QStringList{"Combo1"});
    app.ctrlState().setPreviewOpen(0);

    // Goes through the panel state as a double click on the entry frame would, which brings the
    // digit lists to the front.
    app.ctrlState().entryFrameDoubleClick(1); // list mode
    const QStringList listMode = tabWalk(app.ctl());
    EXPECT_EQ(listMode.mid(0, 9),
              (QStringList{"List2_0", "List2_1", "List2_2", "List2_3", "List2_4", "List3_0",
                           "List3_1", "List3_2", "Command1_0"}))
        << listMode.join(u' ').toStdString();
    // The keypad frame is now the one behind, so its button must have left the chain.
    EXPECT_FALSE(listMode.contains(QStringLiteral("Command1_1")));
}

} // namespace

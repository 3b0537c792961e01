// The tape group on an operation-panel stand-in, bound to the real tape rules
// with a recording engine, and the voice dialog it opens.
#include "sound/TapeGroup.h"

#include "settings/OptionModel.h"
#include "sound/VoiceDialog.h"
#include "sound/mdlQ_Tape.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "RecordingSoundPort.h"
#include "RecordingSpeechEngine.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Notes the index of each press and steps nothing, so a test can compare the presses in order: 1
// comes from cmdTapeNext, 0 from cmdTapeBack.
class NoStepping final : public TapeStepping
{
public:
    void Command2_Click(int index) override { presses.push_back(index); }
    std::vector<int> presses;
};

// Joins a real TapeGroup to a real mdlQ_Tape, so a click travels from the button through the
// tape's rules to the recording doubles.
class TapeGroupTest : public ::testing::Test
{
protected:
    // The body runs once all members are built, so the tape exists when the group is bound to it.
    // InitTape() is left to each test, which lets the first one see the group as it stands before
    // that.
    TapeGroupTest()
    {
        panel.setFixedSize(353, 173);
        group.bind(tape);
        panel.show();
    }
    // Uses EXPECT because an ASSERT cannot return from a function with a result. A button that is
    // not found is reported here and comes back as null.
    QPushButton* button(const char* name) const
    {
        auto* b = panel.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Entry "a" is linked and "b" is not, so a test can tell which of the two a step came from.
    // Call InitTape() first if the buttons are to be enabled.
    void loadTape()
    {
        QFile f(dir.filePath(QStringLiteral("7tp.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a,1,0\r\nb,0,0\r\n");
        // Flushes the lines to disk before the tape reads the file.
        f.close();
        tape.LoadTapeData(dir.path() + u'/', QStringLiteral("7"));
    }

    QTemporaryDir dir;
    QWidget panel;
    // A child of panel that is also a member: declared after panel, it is destroyed first and
    // leaves its parent, so panel does not try to delete it.
    TapeGroup group{&panel};
    FakeClock clock;
    OptionModel options{clock};
    RecordingSoundPort sound;
    FakeCompanion companion;
    NoStepping stepping;
    // Null until InitTape() calls the factory below. The tape owns the engine; this is only a view
    // of it.
    RecordingSpeechEngine* engine = nullptr;
    // Declared last because it is built from the members above and must be gone before them.
    mdlQ_Tape tape{{options, sound, companion, group, stepping},
                   [this]() -> std::unique_ptr<SpeechEngine> {
                       auto e = std::make_unique<RecordingSpeechEngine>();
                       // Taken before the return hands the ownership over.
                       engine = e.get();
                       return e;
                   },
                   QString()};
};

TEST_F(TapeGroupTest, StandsAtItsPlaceDisabledAndCaptioned)
{
    EXPECT_EQ(group.objectName(), QStringLiteral("grpQ_Tape"));
    EXPECT_EQ(group.geometry(), QRect(139, 84, 86, 85));
    EXPECT_FALSE(group.isEnabled());
    EXPECT_EQ(group.title(), QStringLiteral("音合使用不可"));
    EXPECT_EQ(group.accessibleName(), QStringLiteral("音合使用不可"));
    EXPECT_EQ(group.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(group.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::yellow))
        << "the reason stays readable";

    const struct
    {
        const char* name;
        const char* caption;
        bool green;
        const char* spoken; // what a screen reader says
    } buttons[] = {
        {"cmdTapeBack", "戻し", true, "戻し"},
        {"cmdTapeNext", "送り", true, "送り"},
        {"cmdTapeStop", "■", false, "放送停止"},
        {"cmdTapeSet", "調整", false, "調整"},
    };
    // The area of the buttons checked so far. Each button is compared with it before being added,
    // which covers each pair once.
    QRegion taken;
    for (const auto& b : buttons) {
        QPushButton* w = button(b.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &group) << b.name;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(b.spoken)) << b.name;
        EXPECT_FALSE(w->isEnabled()) << b.name;
        EXPECT_TRUE(group.rect().contains(w->geometry())) << b.name;
        EXPECT_FALSE(taken.intersects(w->geometry())) << b.name << " overlaps another button";
        taken += w->geometry();
        if (b.green) {
            EXPECT_EQ(w->palette().color(QPalette::Button), QColor(Qt::green)) << b.name;
        }
    }

    // The caption is painted in (smoothed) yellow on grey while disabled.
    const QImage shot = group.grab().toImage();
    // Counts pixels near yellow in the top 16 rows. The thresholds allow for smoothed edges: pure
    // yellow (255, 255, 0) counts, the grey background (128, 128, 128) does not.
    int yellow = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 20);
}

TEST(TapeGroupCaption, AHeldCaptionIsNamedAtOnceAndLaidOutAtRelease)
{
    QWidget panel;
    // True holds the visible title back until releaseCaption(). The accessible name does not wait.
    TapeGroup group(&panel, true);
    group.setGroupCaption(QStringLiteral("音合使用可"));
    EXPECT_TRUE(group.title().isEmpty());
    EXPECT_EQ(group.accessibleName(), QStringLiteral("音合使用可"));
    group.releaseCaption();
    EXPECT_EQ(group.title(), QStringLiteral("音合使用可")) << "the latest one";
    group.setGroupCaption(QStringLiteral("音合使用不可"));
    EXPECT_EQ(group.title(), QStringLiteral("音合使用不可")) << "at once after release";
}

TEST_F(TapeGroupTest, ButtonsReachTheTape)
{
    tape.InitTape();
    EXPECT_TRUE(group.isEnabled());
    EXPECT_EQ(group.title(), QStringLiteral("音合使用可"));
    EXPECT_FALSE(button("cmdTapeNext")->isEnabled()) << "no tape yet";
    loadTape();
    for (const char* name : {"cmdTapeBack", "cmdTapeNext", "cmdTapeStop", "cmdTapeSet"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;

    // Drops whatever InitTape() and the load asked of the engine, so the list below comes from the
    // presses alone.
    engine->log.clear();
    QTest::mouseClick(button("cmdTapeNext"), Qt::LeftButton);
    QTest::mouseClick(button("cmdTapeNext"), Qt::LeftButton);
    QTest::mouseClick(button("cmdTapeStop"), Qt::LeftButton);
    QTest::mouseClick(button("cmdTapeBack"), Qt::LeftButton);
    // Each spoken entry is preceded by a "stop". The fifth item, a "stop" followed by another, is
    // the press of cmdTapeStop; the last pair is Back returning to "a".
    EXPECT_EQ(engine->log,
              (QStringList{"stop", "speak a", "stop", "speak b", "stop", "stop", "speak a"}));
    // Next onto the linked "a" gives 1, Next onto the unlinked "b" gives nothing, and Back onto
    // "a" gives 0.
    EXPECT_EQ(stepping.presses, (std::vector<int>{1, 0}));

    // The tape stands at 1 after the Back press, so a press that got through would move it to 2.
    tape.setTapeGroupEnabled(false);
    QTest::mouseClick(button("cmdTapeNext"), Qt::LeftButton);
    EXPECT_EQ(tape.TapePos(), 1) << "a disabled group takes no press";
}

TEST_F(TapeGroupTest, VoiceDialogOverThePanel)
{
    tape.InitTape();
    loadTape();
    // Four different values, in the order rate, pitch, volume, range, so a row of the dialog that
    // starts from another row's setting is noticed.
    engine->current = {200, 40, 150, 30};
    engine->log.clear();

    // An ASSERT inside the lambda leaves only the lambda. This flag tells the test that the dialog
    // was found.
    bool checked = false;
    // The dialog is modal, so the click on cmdTapeSet returns only when it closes. The timer is
    // therefore set before the click and fires inside the dialog's own event loop.
    QTimer::singleShot(0, &panel, [&] {
        auto* dialog = qobject_cast<VoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("音声の調節"));
        EXPECT_EQ(dialog->parentWidget(), &panel);
        const struct
        {
            VoiceDialog::Value v;
            int minimum, maximum, start;
        } rows[] = {
            {VoiceDialog::Rate, 80, 450, 200},
            {VoiceDialog::Pitch, 0, 100, 40},
            {VoiceDialog::Volume, 0, 200, 150},
            {VoiceDialog::Range, 0, 100, 30},
        };
        for (const auto& r : rows) {
            EXPECT_EQ(dialog->slider(r.v)->minimum(), r.minimum) << r.v;
            EXPECT_EQ(dialog->slider(r.v)->maximum(), r.maximum) << r.v;
            EXPECT_EQ(dialog->slider(r.v)->value(), r.start) << r.v;
            EXPECT_EQ(dialog->spinBox(r.v)->value(), r.start) << r.v;
        }
        // Rate is changed through its slider and pitch through its box, so both ways of entering a
        // value reach the engine.
        dialog->slider(VoiceDialog::Rate)->setValue(300);
        dialog->spinBox(VoiceDialog::Pitch)->setValue(70);
        EXPECT_EQ(dialog->slider(VoiceDialog::Pitch)->value(), 70) << "slider follows the box";
        QTest::mouseClick(dialog->cmdTest(), Qt::LeftButton);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    QTest::mouseClick(button("cmdTapeSet"), Qt::LeftButton);
    ASSERT_TRUE(checked);
    // The test button gives the first three items: the values shown, then a stop and the sample
    // text. OK sets the same voice once more.
    EXPECT_EQ(engine->log,
              (QStringList{"voice 300 70 150 30", "stop", "speak " + mdlQ_Tape::voiceTestText(),
                           "voice 300 70 150 30"}));

    QTimer::singleShot(0, &panel, [] {
        auto* dialog = qobject_cast<VoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Moves the volume and then cancels: the engine must still have 150, not 0.
        dialog->slider(VoiceDialog::Volume)->setValue(0);
        QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    });
    QTest::mouseClick(button("cmdTapeSet"), Qt::LeftButton);
    EXPECT_EQ(engine->voice(), (VoiceSettings{300, 70, 150, 30}));
}

} // namespace

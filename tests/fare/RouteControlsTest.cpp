// The entry frames and stepping controls on an operation-panel stand-in,
// driven by mouse and keyboard and bound to the real route rules.
#include "fare/RouteControls.h"
#include "fare/DataIo.h"
#include "fare/DigitWheel.h"
#include "fare/RouteOperation.h"
#include "settings/OptionModel.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"
#include "RecordingRouteDisplay.h"
#include "RecordingSoundPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class RouteControlsTest : public ::testing::Test
{
protected:
    RouteControlsTest()
    {
        panel.setFixedSize(353, 173);
        options.setText(Opt::SoundFile0, QStringLiteral("route.wav"));
        options.setText(Opt::SoundFile1, QStringLiteral("key.wav"));
        controls.bind(op);
        panel.show();
    }

    template <typename T> T* find(const char* name) const
    {
        T* w = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    QStringList soundPaths() const
    {
        QStringList out;
        for (const auto& p : sound.plays)
            out << p.path;
        return out;
    }
    void wheel(QWidget* w, int deltaY)
    {
        const QPointF at(5, 5);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    QWidget panel;
    QFrame sliderFrame{&panel}; // Frame6, which lends the night-fare box its place
    RouteControls controls{&panel, &sliderFrame};
    FakeClock clock;
    OptionModel options{clock};
    DataIo data;
    RecordingSoundPort sound;
    RecordingPrompter prompter;
    RecordingRouteDisplay display;
    RouteOperation op{
        {data, options, sound, clock, prompter, display, controls, display, display, display}};
};

TEST_F(RouteControlsTest, ControlsStandAtTheirPlacesInTheirStartState)
{
    EXPECT_EQ(find<QFrame>("Frame1_0")->geometry(), QRect(0, 0, 133, 175));
    EXPECT_EQ(find<QFrame>("Frame1_1")->geometry(), QRect(0, 0, 133, 175));
    EXPECT_EQ(find<QWidget>("List2_4")->geometry(), QRect(58, 61, 31, 21));
    EXPECT_EQ(find<QWidget>("List3_2")->geometry(), QRect(114, 61, 15, 21));
    EXPECT_EQ(find<QWidget>("CommandButton1_7")->geometry(), QRect(22, 38, 30, 26));
    EXPECT_EQ(find<QWidget>("CommandButton1_3")->geometry(), QRect(86, 93, 30, 26));
    EXPECT_EQ(find<QWidget>("CommandButton1_0")->geometry(), QRect(22, 121, 30, 27));
    EXPECT_EQ(find<QPushButton>("CommandButton1_10")->text(), QStringLiteral("系統"));
    EXPECT_EQ(find<QWidget>("CommandButton1_11")->geometry(), QRect(86, 121, 30, 26));
    EXPECT_EQ(find<QPushButton>("Command1_1")->accessibleName(), QStringLiteral("リセット"));

    for (const char* name : {"Command2_0", "Command2_1", "Check1"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(find<QPushButton>("Command2_0")->text(), QStringLiteral("データ戻し"));
    EXPECT_EQ(find<QWidget>("Command2_1")->geometry(), QRect(182, 33, 46, 50));
    EXPECT_TRUE(find<QPushButton>("Check1")->isCheckable());

    const QRegion mask = find<QWidget>("CommandButton1_5")->mask();
    EXPECT_EQ(mask, RouteControls::keyRegion());
    EXPECT_TRUE(mask.contains(QPoint(3, 2)));
    EXPECT_TRUE(mask.contains(QPoint(27, 23)));
    for (const QPoint& out : {QPoint(2, 2), QPoint(1, 10), QPoint(28, 10), QPoint(10, 25)})
        EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y();

    // Each route list lies in front of the one to its left; the separator over List2(4).
    QWidget* lists = find<QWidget>("Frame1_0");
    EXPECT_EQ(lists->childAt(10, 70)->objectName(), QStringLiteral("List2_0"));
    EXPECT_EQ(lists->childAt(20, 70)->objectName(), QStringLiteral("List2_1"));
    EXPECT_EQ(lists->childAt(60, 70)->objectName(), QStringLiteral("List2_4"));
    EXPECT_EQ(lists->childAt(75, 70)->objectName(), QStringLiteral("Picture1"));
    EXPECT_EQ(lists->childAt(85, 70)->objectName(), QStringLiteral("List3_0"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(controls.routeListDigit(i), -1);

    QCheckBox* night = controls.Check2();
    EXPECT_EQ(night->parentWidget(), &sliderFrame);
    EXPECT_EQ(night->objectName(), QStringLiteral("Check2"));
    EXPECT_EQ(night->text(), QStringLiteral("深夜料金"));
    EXPECT_EQ(night->geometry(), QRect(7, 75, 101, 18));
    EXPECT_FALSE(controls.nightFare());
    night->setChecked(true);
    EXPECT_TRUE(controls.nightFare());
    // Read at the next stop shown: switching it redraws nothing.
    EXPECT_TRUE(display.log.isEmpty()) << display.log.join(u' ').toStdString();
}

// Pixels of w's face, inside its border, that are near black: its caption.
int darkCaptionPixels(QWidget* w)
{
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() < 0x50 && c.green() < 0x50 && c.blue() < 0x50)
                ++n;
        }
    return n;
}

TEST_F(RouteControlsTest, DisabledControlsGreyTheirCaptionsWhateverTheirColour)
{
    // The yellow and grey faces and the digit lists set their own text colour;
    // disabled, it must still turn grey like the caption of a plain button.
    for (const char* name : {"Command2_0", "Command2_1", "CommandButton1_5", "CommandButton1_10",
                             "Command1_1", "List2_0", "List3_1"}) {
        QWidget* b = find<QWidget>(name);
        controls.setSteppingEnabled(true);
        controls.setEntryFramesEnabled(true);
        EXPECT_GT(darkCaptionPixels(b), 0) << name;
        controls.setSteppingEnabled(false);
        controls.setEntryFramesEnabled(false);
        EXPECT_EQ(darkCaptionPixels(b), 0) << name;
    }
}

TEST_F(RouteControlsTest, KeypadClicksFillTheReadout)
{
    for (const char* key : {"CommandButton1_4", "CommandButton1_2", "CommandButton1_10",
                            "CommandButton1_0", "CommandButton1_1", "CommandButton1_2"})
        click(key);
    EXPECT_EQ(find<QLabel>("Label2_0")->text(), QStringLiteral("012"));
    EXPECT_EQ(find<QLabel>("Label2_2")->text(), QStringLiteral("42"));
    click("CommandButton1_11");
    click("CommandButton1_7");
    EXPECT_EQ(find<QLabel>("Label2_2")->text(), QStringLiteral("7"));
    EXPECT_EQ(soundPaths(), QStringList(8, QStringLiteral("key.wav")));

    click("Command1_1");
    EXPECT_EQ(data.RouteNo(), QStringLiteral("012"));
    EXPECT_EQ(data.SectionNo(), 7);
}

TEST_F(RouteControlsTest, DigitListsSelectByClickWheelAndKeysAndFeedTheRoute)
{
    DigitWheel* route3 = find<DigitWheel>("List2_3");
    wheel(route3, -120); // towards the user: one up
    EXPECT_EQ(route3->selectedDigit(), 1);
    wheel(route3, 120);
    wheel(route3, 120);
    EXPECT_EQ(route3->selectedDigit(), 9); // turns round like a wheel
    wheel(route3, -60);                    // half a notch turns nothing
    EXPECT_EQ(route3->selectedDigit(), 9);

    DigitWheel* route4 = find<DigitWheel>("List2_4");
    route4->setFocus();
    QTest::keyClick(route4, Qt::Key_Down);
    QTest::keyClick(route4, Qt::Key_Down);
    EXPECT_EQ(route4->selectedDigit(), 2);
    EXPECT_EQ(controls.routeListDigit(4), 2);

    QTest::mouseClick(find<QWidget>("List3_1"), Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_EQ(controls.sectionListDigit(1), 0);
    EXPECT_EQ(soundPaths(),
              (QStringList{"key.wav", "key.wav", "key.wav", "key.wav", "key.wav", "route.wav"}));

    // The frame is behind the keypad; its reset button reads the lists.
    op.Frame1_DblClick(1);
    click("Command1_0");
    EXPECT_EQ(data.RouteNo(), QStringLiteral("92"));
    EXPECT_EQ(data.SectionNo(), 1); // "0"
}

TEST_F(RouteControlsTest, DoubleClickOnTheVisibleFramesSurfaceSwitchesTheEntryMode)
{
    QFrame* lists = find<QFrame>("Frame1_0");
    QFrame* keypad = find<QFrame>("Frame1_1");
    EXPECT_EQ(panel.childAt(3, 3), keypad);

    // A double click on a label of the frame is not on the frame's surface.
    QTest::mouseDClick(keypad, Qt::LeftButton, {}, QPoint(80, 15));
    EXPECT_EQ(panel.childAt(3, 3), keypad);

    QTest::mouseDClick(keypad, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(op.EntryMode(), 1);
    EXPECT_EQ(panel.childAt(3, 3), lists);

    QTest::mouseDClick(lists, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(op.EntryMode(), 0);
    EXPECT_EQ(panel.childAt(3, 3), keypad);
    EXPECT_TRUE(sound.plays.empty());
}

TEST_F(RouteControlsTest, DisplayClearToggleLocksTheFramesAndSteppingButtons)
{
    controls.setSteppingEnabled(true);
    controls.setDisplayClearEnabled(true);
    click("Check1");
    EXPECT_TRUE(find<QPushButton>("Check1")->isChecked());
    for (const char* name : {"Frame1_0", "Frame1_1", "Command2_0", "Command2_1"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QWidget>("Check1")->isEnabled());
    click("Check1");
    for (const char* name : {"Frame1_0", "Frame1_1", "Command2_0", "Command2_1"})
        EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(display.logOf("stopName"), QStringList{"stopName "} << "stopName ");
}

} // namespace

namespace {

void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(to, k, modifiers);
}

// The panel's keys press the buttons through their click: the same handler,
// and nothing where the button is disabled or out of view.
TEST_F(RouteControlsTest, KeysPressTheButtonsOfTheFrameInView)
{
    key(&panel, Qt::Key_Slash, Qt::KeypadModifier); // 系統
    key(&panel, Qt::Key_1, Qt::KeypadModifier);
    key(&panel, Qt::Key_2);
    key(&panel, Qt::Key_Asterisk, Qt::KeypadModifier); // 区間
    key(&panel, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(find<QLabel>("Label2_0")->text(), QStringLiteral("12"));
    EXPECT_EQ(find<QLabel>("Label2_2")->text(), QStringLiteral("3"));
    EXPECT_EQ(sound.plays.size(), 5u) << "each key plays the key sound as a click does";

    // Stepping and display clear are disabled until a route is set: their keys do nothing.
    key(&panel, Qt::Key_Plus);
    key(&panel, Qt::Key_Minus);
    key(&panel, Qt::Key_Delete);
    EXPECT_FALSE(find<QPushButton>("Check1")->isChecked());
    EXPECT_TRUE(display.log.isEmpty());

    // Night fare has no rule of its own: N ticks it.
    key(&panel, Qt::Key_N);
    EXPECT_TRUE(controls.nightFare());

    // A held key presses once.
    QTest::keyPress(&panel, Qt::Key_4, Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"), true);
    QApplication::sendEvent(&panel, &repeat);
    QTest::keyRelease(&panel, Qt::Key_4, Qt::NoModifier);
    EXPECT_EQ(find<QLabel>("Label2_2")->text(), QStringLiteral("34"));

    // In list mode the keypad is out of view: its digits do nothing, and
    // Enter presses the list frame's リセット, which reads the lists.
    op.Frame1_DblClick(1);
    EXPECT_FALSE(find<QWidget>("Frame1_1")->isVisible()) << "the keypad frame still shows";
    EXPECT_TRUE(find<QWidget>("Frame1_0")->isVisible());
    key(&panel, Qt::Key_5);
    EXPECT_EQ(find<QLabel>("Label2_2")->text(), QStringLiteral("34"));
    data.setRouteNo(QStringLiteral("unchanged"));
    key(&panel, Qt::Key_Enter, Qt::KeypadModifier);
    // No list touched: no route digits.
    EXPECT_TRUE(data.RouteNo().isEmpty()) << "the list frame's リセット did not run";
}

TEST_F(RouteControlsTest, EveryButtonNamesItsKeyAndTheWheelsSayWhichDigitTheyHold)
{
    EXPECT_EQ(find<QWidget>("CommandButton1_7")->toolTip(), QStringLiteral("キー: 7"));
    EXPECT_EQ(find<QWidget>("CommandButton1_10")->toolTip(), QStringLiteral("キー: /"));
    EXPECT_EQ(find<QWidget>("Command2_1")->toolTip(), QStringLiteral("キー: +"));
    for (const char* name : {"CommandButton1_11", "Command1_0", "Command1_1", "Command2_0",
                             "Check1", "Check2"})
        EXPECT_TRUE(find<QWidget>(name)->toolTip().startsWith(QStringLiteral("キー: "))) << name;
    EXPECT_EQ(find<QWidget>("List2_0")->accessibleName(), QStringLiteral("系統 1 桁目"));
    EXPECT_EQ(find<QWidget>("List3_2")->accessibleName(), QStringLiteral("区間 3 桁目"));
}

} // namespace

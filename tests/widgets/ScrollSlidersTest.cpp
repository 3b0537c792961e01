// Frame6: the scroll sliders, their labels and what they write into the strip.
#include "widgets/ScrollSliders.h"
#include "ManualScrollTime.h"
#include "widgets/ChimeiCtl_B.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The clock, the strip control and the frame are declared in this order because each is built on
// the one before it and they are destroyed in reverse. The helpers find the child widgets by
// object name, so the tests read and click the real labels and bars.
class ScrollSlidersTest : public ::testing::Test
{
protected:
    QLabel* label(int i) { return frame.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i)); }
    QScrollBar* bar(int i)
    {
        return frame.findChild<QScrollBar*>(QStringLiteral("HScroll1_%1").arg(i));
    }
    // Gives the centre of one part of a scroll bar in the bar's own coordinates, as the style lays
    // it out for the bar's present state. The thumb and the troughs move with the value, so ask
    // again after each change.
    QPoint subControl(QScrollBar* b, QStyle::SubControl sc)
    {
        QStyleOptionSlider opt;
        opt.initFrom(b);
        opt.orientation = b->orientation();
        opt.minimum = b->minimum();
        opt.maximum = b->maximum();
        // The thumb's place follows sliderPosition, which can differ from the value while the
        // thumb is held down.
        opt.sliderPosition = b->sliderPosition();
        opt.sliderValue = b->value();
        opt.singleStep = b->singleStep();
        opt.pageStep = b->pageStep();
        opt.subControls = QStyle::SC_All;
        return b->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, b).center();
    }

    ManualScrollTime time;
    ChimeiCtl_B stopNameCtl{time};
    ScrollSliders frame{stopNameCtl};
};

TEST_F(ScrollSlidersTest, StartsAtOneAndZeroWithoutTouchingTheStrip)
{
    EXPECT_EQ(frame.objectName(), QStringLiteral("Frame6"));
    EXPECT_EQ(frame.size(), QSize(115, 94));
    EXPECT_EQ(frame.value(0), 1);
    EXPECT_EQ(frame.value(1), 0);
    EXPECT_EQ(label(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(label(1)->text(), QStringLiteral("0"));
    EXPECT_EQ(bar(0)->geometry(), QRect(8, 27, 96, 12));
    EXPECT_EQ(bar(1)->geometry(), QRect(9, 60, 94, 12));
    // The check box stands on the frame's dark blue, right of its caption too.
    const QImage shown = frame.grab().toImage();
    EXPECT_EQ(shown.pixelColor(104, 84), QColor(0, 0, 128));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(0, 0, 128));
    // Restoring the values the sliders already hold changes nothing.
    frame.setValue(0, 1);
    frame.setValue(1, 0);
    // The strip still has its own 5 and 1500, not the sliders' 1 and 0, so neither building the
    // frame nor setting an unchanged value has written to it.
    EXPECT_EQ(stopNameCtl.Speed(), 5);
    EXPECT_EQ(stopNameCtl.ScrollStartWait(), 1500);
}

// Both values go to the strip on a change of either slider: moving the wait to 750 also turns the
// strip's speed from 5 to the speed slider's 1.
TEST_F(ScrollSlidersTest, AChangeWritesItsLabelAndBothValuesToTheStrip)
{
    frame.setValue(1, 750);
    EXPECT_EQ(label(1)->text(), QStringLiteral("750"));
    EXPECT_EQ(stopNameCtl.ScrollStartWait(), 750);
    EXPECT_EQ(stopNameCtl.Speed(), 1) << "the speed slider's value goes with it";
    // Values out of range are clamped rather than refused: 5000 becomes 2000 here, and -3 becomes
    // 0 for the wait below.
    frame.setValue(0, 5000);
    EXPECT_EQ(frame.value(0), 2000);
    EXPECT_EQ(label(0)->text(), QStringLiteral("2000"));
    EXPECT_EQ(stopNameCtl.Speed(), 2000);
    frame.setValue(1, -3);
    EXPECT_EQ(stopNameCtl.ScrollStartWait(), 0);
}

TEST_F(ScrollSlidersTest, HighestValuesAtTheLeftAndStepsOfOne)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (int i : {0, 1}) {
        QScrollBar* b = bar(i);
        // The starting values, 1 and 0, lie at the low end of the sliders, so going back to them
        // from 1000 must move the thumb to a larger x.
        const int rightEnd = frame.value(i);
        frame.setValue(i, 1000);
        const int thumbAt1000 = subControl(b, QStyle::SC_ScrollBarSlider).x();
        frame.setValue(i, rightEnd);
        EXPECT_GT(subControl(b, QStyle::SC_ScrollBarSlider).x(), thumbAt1000) << i;

        frame.setValue(i, 1000);
        QTest::mouseClick(b, Qt::LeftButton, {}, subControl(b, QStyle::SC_ScrollBarSubLine));
        EXPECT_EQ(frame.value(i), 1001) << "left arrow, slider " << i;
        QTest::mouseClick(b, Qt::LeftButton, {}, subControl(b, QStyle::SC_ScrollBarAddLine));
        QTest::mouseClick(b, Qt::LeftButton, {}, subControl(b, QStyle::SC_ScrollBarAddLine));
        EXPECT_EQ(frame.value(i), 999) << "right arrow, slider " << i;
        // A click in the trough moves by one as well: the two right-arrow clicks led from 1001 to
        // 999, and this one leads back to 1000.
        QTest::mouseClick(b, Qt::LeftButton, {}, subControl(b, QStyle::SC_ScrollBarSubPage));
        EXPECT_EQ(frame.value(i), 1000) << "trough left of the thumb, slider " << i;
        EXPECT_EQ(label(i)->text(), QStringLiteral("1000"));
    }
    EXPECT_EQ(stopNameCtl.Speed(), 1000);
    EXPECT_EQ(stopNameCtl.ScrollStartWait(), 1000);
}

TEST_F(ScrollSlidersTest, ADragActsOnReleaseAndAStepAtOnce)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (int i : {0, 1}) {
        QScrollBar* b = bar(i);
        frame.setValue(i, 1000);
        ASSERT_EQ(label(i)->text(), QStringLiteral("1000")) << "a value set from code acts";
        // Both strip values are kept, since a change of either slider would write both.
        const int speed = stopNameCtl.Speed();
        const int wait = stopNameCtl.ScrollStartWait();

        // Drag the thumb towards the right end: nothing acts on the way.
        const QPoint thumb = subControl(b, QStyle::SC_ScrollBarSlider);
        const int pressedAt = b->sliderPosition();
        QTest::mousePress(b, Qt::LeftButton, {}, thumb);
        // Five moves of 4 pixels end 20 pixels right of the press. The slider being down shows
        // that the press caught the thumb and not the trough.
        for (int dx = 4; dx <= 20; dx += 4) {
            QTest::mouseMove(b, thumb + QPoint(dx, 0));
            ASSERT_TRUE(b->isSliderDown());
        }
        // Without this check the three below would also pass for a thumb that never moved.
        ASSERT_NE(b->sliderPosition(), pressedAt) << "the thumb moved, slider " << i;
        EXPECT_EQ(label(i)->text(), QStringLiteral("1000")) << "during the drag, slider " << i;
        EXPECT_EQ(stopNameCtl.Speed(), speed) << "during the drag, slider " << i;
        EXPECT_EQ(stopNameCtl.ScrollStartWait(), wait) << "during the drag, slider " << i;

        // The release sets the value where the thumb stands, and that acts.
        QTest::mouseRelease(b, Qt::LeftButton, {}, thumb + QPoint(20, 0));
        // Where the thumb lands depends on the style's geometry, so the value is read back and
        // only its direction is fixed.
        const int dropped = frame.value(i);
        EXPECT_LT(dropped, 1000) << "the right end holds the lower values, slider " << i;
        EXPECT_EQ(label(i)->text(), QString::number(dropped)) << "after the release, slider " << i;
        EXPECT_EQ(i == 0 ? stopNameCtl.Speed() : stopNameCtl.ScrollStartWait(), dropped) << i;

        // Arrow and key steps act at once.
        QTest::mouseClick(b, Qt::LeftButton, {}, subControl(b, QStyle::SC_ScrollBarSubLine));
        EXPECT_EQ(label(i)->text(), QString::number(dropped + 1)) << "left arrow, slider " << i;
        QTest::keyClick(b, Qt::Key_Right);
        const int keyed = frame.value(i);
        // The key must move the value by one step from dropped + 1, in either direction.
        EXPECT_EQ(std::abs(keyed - (dropped + 1)), 1) << "right key, slider " << i;
        EXPECT_EQ(label(i)->text(), QString::number(keyed)) << "right key, slider " << i;
        EXPECT_EQ(i == 0 ? stopNameCtl.Speed() : stopNameCtl.ScrollStartWait(), keyed) << i;
    }
}

} // namespace

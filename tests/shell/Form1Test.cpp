// The main panel's children at their places, its region, and the clock tick.
#include "shell/Form1.h"
#include "shell/PanelPicture.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include "FakeClock.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

// The numbers pin one grid: six cells to a row, 82 pixels apart, so cell 6 starts at 124 + 5 * 82
// = 534 and cell 7 is back at 124 one row down. A label is 22 pixels narrower than its cell and
// starts 11 further right, 124 + 11 = 135.
TEST(Form1, ChildrenStandAtTheirPlaces)
{
    FakeClock clock;
    Form1 form(clock);
    EXPECT_EQ(form.size(), QSize(630, 240));
    EXPECT_EQ(form.ChimeiCtl()->geometry(), QRect(34, 23, 35, 192));
    EXPECT_EQ(form.ChimeiCtl()->ForeColor(), 8438015u);
    // Row by row from the top left.
    EXPECT_EQ(form.Degit(1)->geometry(), QRect(124, 40, 76, 29));
    EXPECT_EQ(form.Degit(6)->geometry(), QRect(534, 40, 76, 29));
    EXPECT_EQ(form.Degit(7)->geometry(), QRect(124, 91, 76, 29));
    EXPECT_EQ(form.Degit(24)->geometry(), QRect(534, 194, 76, 29));
    EXPECT_EQ(form.lblSeiriNum(1)->geometry(), QRect(135, 18, 54, 21));
    EXPECT_EQ(form.lblSeiriNum(24)->geometry(), QRect(545, 172, 54, 21));
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(form.Degit(k)->DegitSize(), 2);
        EXPECT_EQ(form.Degit(k)->DegitStyle(), 1);
        const QRect label = form.lblSeiriNum(k)->geometry();
        const QRect cell = form.Degit(k)->geometry();
        EXPECT_EQ(label.center().x(), cell.center().x()) << "label " << k << " is not centred";
    }
    EXPECT_EQ(form.Degit(0)->geometry().topLeft(), QPoint(140, 2));
    // The form is not shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the child would appear once the form does.
    EXPECT_FALSE(form.Degit(0)->isVisibleTo(&form));
    EXPECT_EQ(form.TimeDegit(0)->geometry(), QRect(363, 2, 26, 20));
    EXPECT_EQ(form.TimeDegit(1)->geometry(), QRect(390, 2, 26, 20));
    EXPECT_FALSE(form.TimeDegit(0)->isVisibleTo(&form));
    EXPECT_FALSE(form.lblSeiriNum(0)->isVisibleTo(&form));
    EXPECT_EQ(form.Timer1()->interval(), 1000);
    // A new form has the interval set but the timer stopped, so the tick test below calls
    // Timer1_Timer() itself.
    EXPECT_FALSE(form.Timer1()->isActive());
    EXPECT_EQ(form.imgRes(0).size(), QSize(630, 240));
}

TEST(Form1, RegionCutsOnlyTheFourCornerPixels)
{
    const QRegion r = panelRegion(630, 240);
    for (QPoint corner : {QPoint(0, 0), QPoint(629, 0), QPoint(0, 239), QPoint(629, 239)})
        EXPECT_FALSE(r.contains(corner));
    // (1, 0) and (0, 1) touch the top-left corner pixel, so a cut wider than one pixel there
    // fails.
    for (QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(628, 239), QPoint(315, 120)})
        EXPECT_TRUE(r.contains(inside));
}

TEST(Form1, InitDegitStyleBlanksTheFareCells)
{
    FakeClock clock;
    Form1 form(clock);
    // Cell 3 is filled first, so the loop proves that a value is removed and not just absent.
    form.Degit(3)->setValue(120);
    form.InitDegitStyle();
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(form.Degit(k)->Value().toString(), QString()) << "cell " << k;
}

TEST(Form1, ClockTickWritesHourAndMinuteAsNumbers)
{
    FakeClock clock;
    // 07:05:09 must give 7 and 5; the seconds reach neither cell.
    clock.time = QTime(7, 5, 9);
    Form1 form(clock);
    form.Timer1_Timer();
    EXPECT_EQ(form.TimeDegit(0)->Value(), QVariant(7));
    EXPECT_EQ(form.TimeDegit(1)->Value(), QVariant(5));
}

// The main panel's children at their places, its region, and the clock tick.
#include "fare/FareDisplay.h"
#include "views/Form1.h"
#include "views/PanelPicture.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/Q_Degit.h"

#include "FakeClock.h"
#include "RecordingPrompter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

TEST(Form1, ChildrenStandAtTheirPlaces)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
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
    EXPECT_EQ(form.Degit(0)->geometry(), QRect(140, 2, 52, 20));
    EXPECT_EQ(form.lblSeiriNum(0)->geometry(), QRect(79, 3, 52, 16));
    EXPECT_FALSE(form.Degit(0)->isVisibleTo(&form));
    EXPECT_EQ(form.TimeDegit(0)->geometry(), QRect(363, 2, 26, 20));
    EXPECT_EQ(form.TimeDegit(1)->geometry(), QRect(390, 2, 26, 20));
    EXPECT_FALSE(form.TimeDegit(0)->isVisibleTo(&form));
    EXPECT_FALSE(form.lblSeiriNum(0)->isVisibleTo(&form));
    EXPECT_EQ(form.Timer1()->interval(), 1000);
    EXPECT_FALSE(form.Timer1()->isActive());
    EXPECT_EQ(form.imgRes(0).size(), QSize(630, 240));
}

// Drawn on its own thread while the panel is built: the same pixels as on this one.
TEST(Form1, BuiltInPictureIsTheOneDrawnOnTheWindowsThread)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    const QImage here = panelpicture::builtIn(form.devicePixelRatioF());
    EXPECT_EQ(form.imgRes(0), here);
    form.useBuiltInPictures();
    EXPECT_EQ(form.picture(), here);
    EXPECT_EQ(form.imgRes(2), here);
}

TEST(Form1, WindowIconDrawnOnThePicturesThreadIsSetWhenShown)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    form.show();
    const QImage shown = form.windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), panelpicture::windowIcon());
    form.hide();
    form.show(); // taken once, kept
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST(Form1, RegionCutsOnlyTheFourCornerPixels)
{
    const QRegion r = panelRegion(630, 240);
    for (QPoint corner : {QPoint(0, 0), QPoint(629, 0), QPoint(0, 239), QPoint(629, 239)})
        EXPECT_FALSE(r.contains(corner));
    for (QPoint inside : {QPoint(1, 0), QPoint(0, 1), QPoint(628, 239), QPoint(315, 120)})
        EXPECT_TRUE(r.contains(inside));
}

TEST(Form1, InitDegitStyleBlanksTheFareCells)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    form.Degit(3)->setValue(120);
    form.InitDegitStyle();
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(form.Degit(k)->Value().toString(), QString()) << "cell " << k;
}

// A ticket number is centred across its label and hangs from the label's top,
// whatever the font's line is higher or lower than the label.
TEST(Form1, TicketNumbersAreCentredAcrossAndHangFromTheTop)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    QLabel* label = form.lblSeiriNum(8);
    for (qreal points : {17.25, 13.0}) {
        SCOPED_TRACE(points);
        QFont f = label->font();
        f.setPointSizeF(points);
        label->setFont(f);
        label->setText(QStringLiteral("２４"));
        const QImage shot = form.grab().toImage();
        const QRect area = label->geometry();
        int firstRow = -1, left = area.right(), right = area.left();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixelColor(x, y).lightness() > 200) {
                    if (firstRow < 0)
                        firstRow = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(firstRow, 0) << "nothing drawn";
        const QFontMetrics fm(label->font());
        const int inkTop = fm.ascent() + fm.tightBoundingRect(label->text()).top();
        EXPECT_NEAR(firstRow - area.top(), inkTop, 1);
        EXPECT_NEAR(left - area.left(), area.right() - right, 2);
    }
}

TEST(Form1, ClockTickWritesHourAndMinuteAsNumbers)
{
    FakeClock clock;
    RecordingPrompter prompter;
    clock.time = QTime(7, 5, 9);
    Form1 form(clock, prompter);
    form.Timer1_Timer();
    EXPECT_EQ(form.TimeDegit(0)->Value(), QVariant(7));
    EXPECT_EQ(form.TimeDegit(1)->Value(), QVariant(5));
}

namespace {

struct DragCase
{
    const char* name;
    QPoint press; // in Form1's coordinates
    Qt::MouseButton button;
    bool drags;
};

class Form1Drag : public ::testing::TestWithParam<DragCase>
{
};

// A press is delivered to the widget under it and passed up while ignored, as
// QApplication does; then the pointer moves by (50, 35) with the button held.
TEST_P(Form1Drag, OnlyTheLeftButtonOnTheBackgroundDrags)
{
    const DragCase& c = GetParam();
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    form.move(0, 0);
    QWidget* target = form.childAt(c.press) ? form.childAt(c.press) : &form;
    const QPointF global = form.mapToGlobal(QPointF(c.press));
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, c.button,
                      c.button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // A press the panel takes starts the window manager's move, which the
    // offscreen platform cannot show: only a drag may take it.
    if (target == &form) {
        EXPECT_EQ(press.isAccepted(), c.drags) << "press taken";
    }
    const QPointF moved = global + QPointF(50, 35);
    QMouseEvent move(QEvent::MouseMove, form.mapFromGlobal(moved), moved, Qt::NoButton, c.button,
                     Qt::NoModifier);
    QApplication::sendEvent(&form, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, form.mapFromGlobal(moved), moved, c.button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &release);

    EXPECT_EQ(form.pos(), c.drags ? QPoint(50, 35) : QPoint(0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Form1Drag,
    ::testing::Values(DragCase{"CaptionColumn", {100, 225}, Qt::LeftButton, true},
                      DragCase{"BezelCorner", {3, 3}, Qt::LeftButton, true},
                      DragCase{"RightButtonDoesNothing", {100, 225}, Qt::RightButton, false},
                      DragCase{"FareCellIsItsOwn", {124 + 82 + 10, 91 + 10}, Qt::LeftButton, false},
                      DragCase{"TicketLabelIsItsOwn", {217 + 27, 69 + 10}, Qt::LeftButton, false},
                      DragCase{"HiddenSpareCellIsBackground", {150, 10}, Qt::LeftButton, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include <QAccessible>

// A screen reader hears each fare cell with the ticket number shown above it,
// as it is at the moment of asking.
TEST(Form1, FareCellsAreReadWithTheirTicketNumbers)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    form.show();
    const auto nameOf = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
    };
    form.lblSeiriNum(3)->setText(QStringLiteral("3"));
    form.Degit(3)->setValue(170);
    EXPECT_EQ(nameOf(form.Degit(3)), QStringLiteral("整理券 3 番 170 円"));
    form.lblSeiriNum(3)->setText(QStringLiteral("なし"));
    EXPECT_EQ(nameOf(form.Degit(3)), QStringLiteral("整理券 なし 170 円"));
    form.Degit(3)->ResetDegit(false);
    EXPECT_EQ(nameOf(form.Degit(3)), QStringLiteral("整理券 なし 表示なし"));
    // With the labels hidden (a panel picture with its own numbers) the cell's number stands.
    form.lblSeiriNum(5)->hide();
    form.Degit(5)->setValue(230);
    EXPECT_EQ(nameOf(form.Degit(5)), QStringLiteral("整理券 5 番 230 円"));
}

namespace {

// Repaint rounds of a window (one flush each) and what each painted.
struct PaintRounds : QObject
{
    int round = 0;
    std::vector<std::pair<int, QObject*>> paints; // round, widget
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType())
            ++round;
        if (e->type() == QEvent::Paint)
            paints.emplace_back(round, o);
        return false;
    }
};

} // namespace

// A stop step writes the cells, handles pending messages once and then sets
// the name: nothing paints in between, and the cells, one changed by a
// click handled meanwhile, and the strip all reach the screen in one round.
TEST(Form1, AStopStepPaintsItsCellsAndStripInOneRound)
{
    FakeClock clock;
    RecordingPrompter prompter;
    Form1 form(clock, prompter);
    FareDisplay& display = form;
    form.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    PaintRounds rounds;
    qApp->installEventFilter(&rounds);

    for (int cell = 1; cell <= 24; ++cell)
        display.setCellValue(cell, 100 + cell);
    QTimer::singleShot(0, &form, [&] { display.setCellValue(1, 999); }); // a queued handler
    display.processPendingInput();
    EXPECT_TRUE(rounds.paints.empty()) << "painted while the messages were handled";
    EXPECT_EQ(form.Degit(1)->Value(), QVariant(999)) << "the queued handler ran";
    display.SetChimei(QStringLiteral("市役所前"));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&rounds);

    ASSERT_FALSE(rounds.paints.empty());
    const int first = rounds.paints.front().first;
    std::set<QObject*> painted;
    for (const auto& [round, widget] : rounds.paints) {
        EXPECT_EQ(round, first) << "a second repaint round";
        painted.insert(widget);
    }
    for (int cell = 1; cell <= 24; ++cell)
        EXPECT_TRUE(painted.count(form.Degit(cell))) << "cell " << cell;
    EXPECT_TRUE(painted.count(form.ChimeiCtl()->findChild<QWidget*>(QStringLiteral("Picture2"))));
}

#include "widgets/PaintOnce.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window of two children that log their paints and the window's update
// requests (each request is one repaint round, ending in one flush).
struct Window : QWidget
{
    struct Child : QWidget
    {
        Child(Window* w, int x) : QWidget(w), window(w) { setGeometry(x, 0, 20, 20); }
        void paintEvent(QPaintEvent*) override { window->log.push_back(window->rounds); }
        Window* window;
    };
    Window() : a(this, 0), b(this, 30)
    {
        resize(60, 20);
        show();
        settle();
        log.clear();
    }
    bool event(QEvent* e) override
    {
        rounds += e->type() == QEvent::UpdateRequest;
        return QWidget::event(e);
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    Child a, b;
    int rounds = 0;
    std::vector<int> log; // the round each paint happened in
};

TEST(PaintOnce, HeldRepaintsComeInOneRoundWithWhatFollows)
{
    Window w;
    w.a.update();
    // A queued handler marks more while the events are handled.
    QTimer::singleShot(0, &w, [&] { w.b.update(); });
    paintonce::processEventsPaintingLater();
    EXPECT_TRUE(w.log.empty()) << "nothing paints while the events are handled";
    w.b.update(); // the caller's last change, after the handling
    const int roundsBefore = w.rounds;
    Window::settle();
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], w.log[1]) << "both children in one round";
    EXPECT_EQ(w.rounds, roundsBefore + 1);

    // Nothing is lost: later changes paint as usual.
    w.a.update();
    Window::settle();
    EXPECT_EQ(w.log.size(), 3u);
}

TEST(PaintOnce, PaintingInsideAHoldPaintsWhatIsHeldAndThenHoldsAgain)
{
    Window w;
    w.a.update();
    // A nested handler that must show its state before blocking (the lamp test).
    QTimer::singleShot(0, &w, [&] {
        paintonce::processEventsAndPaint();
        EXPECT_EQ(w.log.size(), 1u) << "the held repaint is done at once";
        w.b.update();
    });
    paintonce::processEventsPaintingLater();
    EXPECT_EQ(w.log.size(), 1u) << "the later change waits again";
    Window::settle();
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(PaintOnce, ImmediateRepaintsStillPaint)
{
    Window w;
    QTimer::singleShot(0, &w, [&] { w.a.repaint(); });
    paintonce::processEventsPaintingLater();
    EXPECT_EQ(w.log.size(), 1u);
}

} // namespace

TEST(PaintOnce, AHandlerThatFailsLeavesNothingHeld)
{
    Window w;
    w.a.update();
    // A handler's failure passing out of the handling (tests' doubles do this).
    struct Failure
    {
    };
    QTimer::singleShot(0, &w, [] { throw Failure{}; });
    EXPECT_THROW(paintonce::processEventsPaintingLater(), Failure);
    Window::settle();
    EXPECT_EQ(w.log.size(), 1u) << "the held repaint is done";
    w.b.update();
    Window::settle();
    EXPECT_EQ(w.log.size(), 2u) << "and later ones are not held";
}

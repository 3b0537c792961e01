// The stop-name strip on a real X server, where the frames of a rising name
// are copies the server makes rather than repaints: at every instant the
// screen shows exactly the window the scroll's stepping rule gives for that
// instant, with the sunken edge or without, after a restart, a change of
// speed, a new name, a new background colour and another window over it.
// Run also at QT_SCALE_FACTOR=2, where each pixel of the strip is a 2 x 2
// square (the sunken look repaints there, and is left to the repaint path's
// own tests).
#include "X11Harness.h"
#include "core/Colour.h"
#include "widgets/ChimeiCtl_B.h"
#include "widgets/ScrollState.h"

#include "ManualScrollTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

// Xlib's own header defines macros that clash with the test framework's names.
extern "C" int XSync(Display*, int);

namespace {

QString g_display;
const QPoint kAt(34, 23); // where the main panel puts the strip

// What the window must show with the strip's top at top, drawn here from the
// strip's pixels: background, the strip, and the sunken edge.
QImage expectedWindow(const StopNameStrip& strip, uint32_t back, int top, bool sunken)
{
    QImage img(35, 192, QImage::Format_RGB32);
    img.fill(argbFromColorref(back));
    for (int y = 0; y < 192; ++y) {
        const int row = y - top;
        if (row >= 0 && row < strip.height())
            for (int x = 0; x < 35; ++x)
                img.setPixel(x, y, strip.pixel(x, row));
    }
    if (sunken) {
        for (int x = 0; x < 35; ++x)
            img.setPixel(x, 0, qRgb(128, 128, 128));
        for (int y = 0; y < 192; ++y)
            img.setPixel(0, y, qRgb(128, 128, 128));
        for (int x = 0; x < 35; ++x)
            img.setPixel(x, 191, qRgb(255, 255, 255));
        for (int y = 0; y < 192; ++y)
            img.setPixel(34, y, qRgb(255, 255, 255));
    }
    return img;
}

struct PaintCount : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// Everything this process sent has been carried out by the server.
void syncWithServer()
{
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    XSync(x11->display(), 0);
}

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents();
    syncWithServer();
}

} // namespace

TEST(StopNameOnX11, EveryFrameIsTheWindowTheRuleGivesForItsInstant)
{
    struct Case
    {
        const char* name;
        int16_t appearance;
        uint32_t back;
        int16_t speed;
        int32_t wait;
    };
    const Case cases[] = {
        {"flat, the main panel's look, speed 5", 0, 0x00808080, 5, 1500},
        {"sunken, odd speed, no pause", 1, 0x00203040, 37, 0},
    };
    const int scale = qRound(qApp->devicePixelRatio());
    for (const Case& c : cases) {
        if (c.appearance == 1 && scale != 1)
            continue;
        ManualScrollTime time;
        QWidget panel(nullptr, Qt::FramelessWindowHint);
        panel.setGeometry(0, 0, 120, 230);
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, QColor(200, 0, 0)); // shows any stray column
        panel.setPalette(pal);
        ChimeiCtl_B strip(time, &panel);
        strip.move(kAt);
        strip.setAppearance(c.appearance);
        strip.setBackColor(c.back);
        strip.setForeColor(8438015);
        strip.setSpeed(c.speed);
        strip.setScrollStartWait(c.wait);
        PaintCount painted;
        strip.findChild<QWidget*>(QStringLiteral("Picture2"))->installEventFilter(&painted);
        int framesShown = 0;
        QObject::connect(&strip, &ChimeiCtl_B::frameShown, [&] { ++framesShown; });
        panel.show();
        settle();
        X11Client x(g_display);
        ASSERT_TRUE(x.ok());

        // The stepping rule of the scroll, run beside the control as the oracle.
        ScrollState rule;
        uint32_t back = c.back;
        const auto setName = [&](const QString& name) {
            strip.SetChimei(name);
            rule.start(time.nowNs(), 192, strip.strip().height(), c.wait);
        };
        setName(QStringLiteral(u"市立総合病院前・中央バスターミナル"));
        int compared = 0, mismatches = 0;
        const auto check = [&](const char* when) {
            syncWithServer();
            const int top = static_cast<int>(std::floor(rule.top()));
            ASSERT_EQ(static_cast<int>(std::floor(strip.stripTop())), top) << c.name << when;
            const QImage screen = x.grab(QRect(kAt * scale, QSize(35, 192) * scale))
                                      .convertToFormat(QImage::Format_RGB32);
            const QImage want =
                expectedWindow(strip.strip(), back, rule.running() ? top : 0, c.appearance == 1)
                    .scaled(QSize(35, 192) * scale);
            ++compared;
            if (screen != want && ++mismatches <= 3)
                ADD_FAILURE() << c.name << ", " << when << ": screen differs at top " << top;
            // Nothing beyond the control: the panel's colour right of it.
            EXPECT_EQ(x.grab(QRect((kAt + QPoint(35, 96)) * scale, QSize(1, 1))).pixel(0, 0),
                      qRgb(200, 0, 0))
                << c.name << when;
        };
        check(" before the rise");
        // Frames at display rate and irregular ones, through the pause, a
        // whole rise and its restart.
        const double steps[] = {1500, 1, 16, 16, 16, 7, 3, 16, 40, 16, 16, 33};
        for (int round = 0; round < 300; ++round) {
            const double ms = steps[round % std::size(steps)];
            time.advanceMs(ms);
            strip.advanceScroll();
            rule.advance(time.nowNs(), c.speed, c.wait);
            check(" while rising");
            if (round == 100) {
                // Another window over the strip and gone again: the expose
                // shows this frame, not the last one the panel painted.
                QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
                cover.setGeometry(QRect(kAt, QSize(35, 192)));
                cover.show();
                settle();
                cover.hide();
                settle();
                check(" after being covered");
            }
            if (round == 150) {
                // A new long name: a strip of another height on the server.
                setName(QStringLiteral(u"県庁前・合同庁舎北口・市民会館"));
                check(" after a new name");
            }
        }
        // A new background lays the strip plain: it rises on, blank.
        back = 0x00101010;
        strip.setBackColor(back);
        for (int round = 0; round < 20; ++round) {
            time.advanceMs(16);
            strip.advanceScroll();
            rule.advance(time.nowNs(), c.speed, c.wait);
            check(" after a new background");
        }
        EXPECT_EQ(mismatches, 0) << c.name << ": " << mismatches << " of " << compared;
        // The frames came from the server's copy, not from repaints.
        EXPECT_GT(framesShown - painted.paints, 100) << c.name;
    }
}

int main(int argc, char** argv)
{
    XvfbServer xvfb(QSize(640, 520));
    if (!xvfb.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    g_display = xvfb.display();
    qputenv("DISPLAY", g_display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Remote requests on the real program's windows (offscreen, with doubles for
// the machine): every button remote control presses is found, a request runs
// through the button's own handler, and what the board shows is what the
// cells and the strip show.
#include "remote/WidgetBoard.h"
#include "fare/DataIo.h"
#include "fare/RouteOperation.h"
#include "remote/BoardControl.h"
#include "remote/NoticingPrompter.h"
#include "shell/Application.h"
#include "views/Form1.h"
#include "views/frmCtl.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "FareFixture.h"
#include "RecordingAudioBackend.h"
#include "RecordingPrompter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using remote::Outcome;
using remote::Request;
using Kind = remote::Request::Kind;

// Runs the event loop until the outcome has come, for at most 5 s.
void awaitOutcome(const std::optional<Outcome>& got)
{
    // The limit ends the wait when no reply comes, and the caller then finds the optional still
    // empty. Each pass spends at most about 10 ms on events before the clock is looked at again.
    QElapsedTimer t;
    t.start();
    while (!got && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The members are built in the order they are declared, and each is handed objects above it: the
// application takes the doubles, the board takes the application's windows, and the control takes
// the board. Reordering them would pass on objects that do not exist yet.
class WidgetBoardTest : public ::testing::Test
{
protected:
    WidgetBoardTest()
    {
        // The board and the control already exist here, since a constructor's body runs after its
        // members are built; they are therefore attached to the windows before the program starts.
        app.start();
        app.options().setText(Opt::FareDataDir, dir.path());
        // The only fare file in the folder, with three stops. Keying route 012 in section 1 finds
        // it; a route such as 99 has no data.
        writeBytes(dir.filePath(QStringLiteral("12.hy3")), writeFareFile(numberedRoute(3)));
    }

    Outcome request(const Request& r)
    {
        // The callback fills this from inside the event loop. After a timeout the caller gets an
        // outcome with the error "no reply" instead of a read from an empty optional.
        std::optional<Outcome> got;
        control.submit(r, [&](const Outcome& o) { got = o; });
        awaitOutcome(got);
        return got.value_or(Outcome{QStringLiteral("no reply"), {}});
    }

    QTemporaryDir dir;
    FakeClock clock;
    RecordingPrompter shown;
    // Messages pass through this to the recording double, so a test can compare a request's reply
    // with the message that was shown.
    NoticingPrompter prompter{shown};
    FakeCompanion companion;
    RecordingAudioBackend audio;
    Application app{{clock, prompter, companion, audio, [] {}, {}}};
    WidgetBoard board{app.form1(), app.ctl(),
                      [this] {
                          return RouteFacts{app.data().RouteNo(), app.data().SectionNo(),
                                            app.data().StopIndex(), app.data().StopCount(),
                                            app.route().routeSettingRunning()};
                      },
                      prompter};
    remote::BoardControl control{board};
    QStringList published;
};

TEST_F(WidgetBoardTest, FindsEveryButtonAndShowsTheBoardAtStart)
{
    EXPECT_TRUE(board.complete());
    const BoardState s = board.state();
    EXPECT_EQ(s.row, 0);
    EXPECT_EQ(s.fares, QStringList(24, QString()));
    EXPECT_EQ(s.backlight, QStringLiteral("OFF"));
    EXPECT_FALSE(s.tapeAvailable);
    EXPECT_FALSE(board.enabled(BoardButton::Forward));
    EXPECT_TRUE(board.enabled(BoardButton::Reset));
}

TEST_F(WidgetBoardTest, ARouteKeyedRemotelyIsTheRouteKeyedOnThePanel)
{
    // During the lamp test's wait: what the board shows, and a step that arrives then.
    BoardState lamp;
    bool busy = false;
    std::optional<Outcome> early;
    // The hook runs inside the route request, at the point where the real program would be
    // waiting. Handling events here gives the Forward step every chance to run too early.
    clock.onSleep = [&](int) {
        lamp = board.state();
        busy = board.busy();
        control.submit({Kind::Forward}, [&](const Outcome& o) { early = o; });
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(request({Kind::SetRoute, QStringLiteral("012"), QStringLiteral("1")}).ok());
    // The hook refers to locals of this test and would submit another Forward at each later sleep,
    // so it is taken off once the route is set.
    clock.onSleep = nullptr;
    EXPECT_EQ(clock.sleeps, std::vector<int>{3000}) << "the lamp test ran";
    EXPECT_TRUE(busy);
    EXPECT_EQ(lamp.fares, QStringList(24, QStringLiteral("8888")));
    EXPECT_EQ(lamp.stopName, QStringLiteral("系統選別中"));
    BoardState s = board.state();
    EXPECT_EQ(s.route, QStringLiteral("012"));
    EXPECT_EQ(app.data().RouteNo(), QStringLiteral("012"));
    EXPECT_EQ(s.stopCount, 3);
    // The step waited for the route setting, then ran: not refused, not lost.
    awaitOutcome(early);
    ASSERT_TRUE(early && early->ok());
    s = board.state();
    // The row counts from one while StopIndex counts from zero: row 2 here goes with the StopIndex
    // of 1 checked below.
    EXPECT_EQ(s.row, 2);
    EXPECT_EQ(s.stopName, QStringLiteral("停留所2"));
    // In this data the second stop's 24 cells count on from 21, so the last holds 21 + 23 = 44.
    EXPECT_EQ(s.fares.first(), QStringLiteral("21"));
    EXPECT_EQ(s.fares.last(), QStringLiteral("44"));

    // The empty braces stand for the route and section texts, so that the flag lands in the fourth
    // place.
    ASSERT_TRUE(request({Kind::DisplayClear, {}, {}, true}).ok());
    s = board.state();
    EXPECT_TRUE(s.displayCleared);
    EXPECT_EQ(s.stopName, QString());
    const Outcome refused = request({Kind::Forward});
    EXPECT_EQ(refused.error, QString::fromLatin1(remote::kErrorDisplayCleared));
    // The refused step must not have moved the stop either, or the display would come back on the
    // wrong one.
    EXPECT_EQ(app.data().StopIndex(), 1);
    ASSERT_TRUE(request({Kind::DisplayClear, {}, {}, false}).ok());
    EXPECT_EQ(board.state().stopName, QStringLiteral("停留所2"));

    ASSERT_TRUE(request({Kind::Backlight, {}, {}, false, QStringLiteral("ON2")}).ok());
    EXPECT_EQ(board.state().backlight, QStringLiteral("ON2"));
}

TEST_F(WidgetBoardTest, ARouteWithoutDataFailsWithTheMessageTheProgramShows)
{
    const Outcome o = request({Kind::SetRoute, QStringLiteral("99"), QString()});
    EXPECT_EQ(o.error, QString::fromLatin1(remote::kErrorFailed));
    ASSERT_EQ(shown.prompts.size(), 1u);
    EXPECT_EQ(o.text, shown.prompts[0].text);
    EXPECT_FALSE(board.enabled(BoardButton::Forward));
}

TEST_F(WidgetBoardTest, APressOnThePanelItselfIsPublishedToo)
{
    QObject::connect(&control, &remote::BoardControl::changed, &control,
                     [this](const QStringList& names, const BoardState&) { published << names; });
    // As a click or a key would press it, without remote control.
    app.ctl().findChild<QAbstractButton*>(QStringLiteral("Option4_1"))->click();
    // Lets a notice that waits in the event loop arrive before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(published, QStringList{QStringLiteral("Backlight")});
}

} // namespace

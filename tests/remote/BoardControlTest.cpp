// Remote requests against a board double: what each presses, what is refused
// by which name without a press, the order and the waiting of requests, and
// failures reported by the handler's message.
#include "remote/BoardControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using remote::BoardControl;
using remote::Outcome;
using remote::Request;
using Kind = remote::Request::Kind;

// Submits requests to a BoardControl and checks the buttons pressed on this in-memory board and
// the outcomes passed to each request's callback. The control reads the board's state, enabled
// buttons and busy and modal flags, and the board reports back through the two handlers that the
// control installs. Accepted requests are carried out from the event loop, so tests spin it until
// the expected number of outcomes has arrived, while refusals made at once can be checked straight
// after submit.
class FakeBoard final : public RemoteBoard
{
public:
    BoardState state() const override { return shown; }
    bool enabled(BoardButton b) const override { return !disabled.count(b); }
    // A button that is not in toggles counts as unchecked; the count test keeps at from throwing
    // for it.
    bool checked(BoardButton b) const override { return toggles.count(b) && toggles.at(b); }
    void press(BoardButton b) override
    {
        // The press is recorded and its effects applied before onPress runs, so a test's hook sees
        // the board as it is after the press.
        presses.push_back(b);
        if (toggles.count(b))
            toggles[b] = !toggles[b];
        // Gives Forward a visible effect on the state, which the test of published changes relies
        // on.
        if (b == BoardButton::Forward)
            ++shown.row;
        if (onPress)
            onPress(b);
    }
    bool busy() const override { return isBusy; }
    bool modalOpen() const override { return modal; }
    void setMessageHandler(std::function<void(const QString&)> h) override
    {
        message = std::move(h);
    }
    void setChangeHandler(std::function<void()> h) override { changed = std::move(h); }

    BoardState shown;
    std::set<BoardButton> disabled;
    // The keys also decide which buttons flip when pressed; any other button leaves this map
    // alone.
    std::map<BoardButton, bool> toggles{{BoardButton::DisplayClear, false},
                                        {BoardButton::NightFare, false}};
    std::vector<BoardButton> presses;
    std::function<void(BoardButton)> onPress;
    // Set by the control. Tests call it to act as a board that shows a message while a button is
    // being handled.
    std::function<void(const QString&)> message;
    std::function<void()> changed;
    // Stands for a running route setting: requests wait while it is true. With modal set they are
    // refused instead.
    bool isBusy = false;
    bool modal = false;
};

// Runs the event loop until pred holds (at most ms milliseconds).
bool spinUntil(const std::function<bool()>& pred, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    // Each pass handles events for up to about 10 ms, so timers and queued calls can run between
    // two tests of pred.
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met by the last events still counts after the time is up.
    // With a pred that is always false, the function is a plain wait.
    return pred();
}

struct Recorder
{
    std::vector<Outcome> outcomes;
    // The callback keeps a pointer to this recorder, so the recorder must still exist when an
    // outcome arrives.
    std::function<void(const Outcome&)> done()
    {
        return [this](const Outcome& o) { outcomes.push_back(o); };
    }
};

TEST(BoardControl, SetRouteKeysTheKeypadAsTypedThenResets)
{
    FakeBoard board;
    BoardControl control(board);
    Recorder r;
    control.submit({Kind::SetRoute, QStringLiteral("0120"), QStringLiteral("12")}, r.done());
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 1; }));
    EXPECT_TRUE(r.outcomes[0].ok());
    // The route is keyed digit by digit as text, so the leading 0 of "0120" is pressed too, and
    // Reset comes last, after both numbers.
    const std::vector<BoardButton> keyed{
        BoardButton::KeyRoute,   digitKey(0), digitKey(1), digitKey(2),       digitKey(0),
        BoardButton::KeySection, digitKey(1), digitKey(2), BoardButton::Reset};
    EXPECT_EQ(board.presses, keyed);
}

TEST(BoardControl, BadArgumentsAreRefusedAtOnceAndPressNothing)
{
    FakeBoard board;
    BoardControl control(board);
    // One fault per row: an empty route, six digits, a letter, full-width digits, a section of
    // four digits, a minus sign, and a backlight name in small letters where ON1 is expected.
    const Request bad[] = {
        {Kind::SetRoute, QString(), QStringLiteral("1")},
        {Kind::SetRoute, QStringLiteral("123456"), QStringLiteral("1")},
        {Kind::SetRoute, QStringLiteral("12a"), QStringLiteral("1")},
        {Kind::SetRoute, QStringLiteral("１２"), QStringLiteral("1")}, // full-width digits
        {Kind::SetRoute, QStringLiteral("12"), QStringLiteral("1000")},
        {Kind::SetRoute, QStringLiteral("12"), QStringLiteral("-1")},
        {Kind::Backlight, {}, {}, false, QStringLiteral("on1")},
    };
    for (const Request& req : bad) {
        Recorder r;
        control.submit(req, r.done());
        // Checked without running the event loop, so the refusal must come from within submit
        // itself.
        ASSERT_EQ(r.outcomes.size(), 1u) << req.route.toStdString();
        EXPECT_EQ(r.outcomes[0].error, QString::fromLatin1(remote::kErrorInvalidArgs));
    }
    // Gives a wrongly queued request the chance to run before the presses are checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(board.presses.empty());
}

TEST(BoardControl, ADisabledButtonIsRefusedByItsReasonAndNotPressed)
{
    struct Case
    {
        Request request;
        BoardButton disabled;
        bool cleared;
        int stopCount;
        const char* error;
    };
    // The reason comes from the request and the board's state together. Forward is refused as
    // cleared with the display cleared and 3 stops, but as having no route with 0 stops.
    // Backlight, to which neither reason applies, gets the general error.
    const Case cases[] = {
        {{Kind::Forward}, BoardButton::Forward, true, 3, remote::kErrorDisplayCleared},
        {{Kind::Forward}, BoardButton::Forward, false, 0, remote::kErrorNoRoute},
        {{Kind::DisplayClear, {}, {}, true},
         BoardButton::DisplayClear,
         false,
         0,
         remote::kErrorNoRoute},
        {{Kind::TapeNext}, BoardButton::TapeNext, false, 3, remote::kErrorTapeUnavailable},
        {{Kind::NightFare, {}, {}, true},
         BoardButton::NightFare,
         true,
         3,
         remote::kErrorDisplayCleared},
        // The keypad locked by display clear: no key of the route is pressed.
        {{Kind::SetRoute, QStringLiteral("7"), QStringLiteral("1")},
         BoardButton::Reset,
         true,
         3,
         remote::kErrorDisplayCleared},
        {{Kind::Backlight, {}, {}, false, QStringLiteral("ON2")},
         BoardButton::BacklightOn2,
         false,
         3,
         remote::kErrorDisabled},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        // The board is set up before the control is created, so the control meets this state from
        // the start.
        board.disabled.insert(c.disabled);
        board.shown.displayCleared = c.cleared;
        board.shown.stopCount = c.stopCount;
        BoardControl control(board);
        Recorder r;
        control.submit(c.request, r.done());
        ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 1; }));
        EXPECT_EQ(r.outcomes[0].error, QString::fromLatin1(c.error));
        // For the route request this means that the disabled Reset is noticed before the first
        // key. Otherwise half a route would be left on the keypad.
        EXPECT_TRUE(board.presses.empty());
    }
}

TEST(BoardControl, TogglesArePressedOnlyWhenTheyAreNotAlreadyAsAsked)
{
    FakeBoard board;
    BoardControl control(board);
    Recorder r;
    control.submit({Kind::NightFare, {}, {}, false}, r.done());
    control.submit({Kind::NightFare, {}, {}, true}, r.done());
    control.submit({Kind::NightFare, {}, {}, true}, r.done());
    control.submit({Kind::DisplayClear, {}, {}, true}, r.done());
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 4; }));
    // Four requests lead to two presses: night fare is already off for the first, the second turns
    // it on, the third finds it on, and the fourth turns display clear on. A press without this
    // check would flip the toggle the wrong way.
    EXPECT_EQ(board.presses,
              (std::vector<BoardButton>{BoardButton::NightFare, BoardButton::DisplayClear}));
    EXPECT_TRUE(board.checked(BoardButton::NightFare));
}

TEST(BoardControl, RequestsWaitWhileARouteSettingRunsThenRunInOrder)
{
    FakeBoard board;
    board.isBusy = true;
    BoardControl control(board);
    Recorder r;
    control.submit({Kind::Forward}, r.done());
    control.submit({Kind::Backlight, {}, {}, false, QStringLiteral("ON1")}, r.done());
    control.submit({Kind::Back}, r.done());
    // The condition is never true, so this simply lets 200 ms of events pass while the board is
    // busy.
    spinUntil([] { return false; }, 200); // several retries
    EXPECT_TRUE(r.outcomes.empty());
    EXPECT_TRUE(board.presses.empty());
    // The board sends no notice that it is free; the control has to find out by asking again.
    board.isBusy = false;
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 3; }));
    // The waiting requests keep the order in which they were submitted.
    EXPECT_EQ(board.presses,
              (std::vector<BoardButton>{BoardButton::Forward, BoardButton::BacklightOn1,
                                        BoardButton::Back}));
}

TEST(BoardControl, ARequestArrivingInsideAHandlerRunsAfterItNotNestedInIt)
{
    FakeBoard board;
    BoardControl control(board);
    Recorder r;
    std::vector<std::string> order;
    board.onPress = [&](BoardButton b) {
        order.push_back(b == BoardButton::Forward ? "forward begins" : "back");
        if (b != BoardButton::Forward)
            return;
        // Submitted while the press of Forward is still on the call stack.
        control.submit({Kind::Back}, r.done());
        // The handler handles pending events, as DispData does.
        QCoreApplication::processEvents();
        // By now a queued call could have run inside the handler. The order checked below shows
        // that the control holds the request back until the press has returned.
        QCoreApplication::processEvents();
        order.push_back("forward ends");
    };
    control.submit({Kind::Forward}, r.done());
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"forward begins", "forward ends", "back"}));
}

TEST(BoardControl, AMessageFromTheHandlerFailsTheRequestWhileTheMessageIsOpen)
{
    FakeBoard board;
    BoardControl control(board);
    Recorder r;
    size_t repliesWhileOpen = 0;
    // Runs within the press of Reset, the last step of setting a route, so the keys before it have
    // gone through normally.
    board.onPress = [&](BoardButton b) {
        if (b != BoardButton::Reset)
            return;
        board.message(QStringLiteral("指定した系統のデータがありません..."));
        // Counted before the press returns. The caller must get its answer while the box is open,
        // since the press may not return until someone closes it.
        repliesWhileOpen = r.outcomes.size(); // the message box would be open here
    };
    control.submit({Kind::SetRoute, QStringLiteral("9"), QString()}, r.done());
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 1; }));
    EXPECT_EQ(repliesWhileOpen, 1u);
    EXPECT_EQ(r.outcomes[0].error, QString::fromLatin1(remote::kErrorFailed));
    EXPECT_EQ(r.outcomes[0].text, QStringLiteral("指定した系統のデータがありません..."));
    // The press has returned by now and could lead to a second, successful reply; the wait gives
    // such a reply time to appear.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(r.outcomes.size(), 1u); // one reply only
}

TEST(BoardControl, WhileAMessageOrDialogIsOpenRequestsAreRefused)
{
    FakeBoard board;
    board.modal = true;
    BoardControl control(board);
    Recorder r;
    control.submit({Kind::Forward}, r.done());
    // Answered inside submit, without the event loop: an open dialog refuses the request at once,
    // whereas a busy board makes it wait.
    ASSERT_EQ(r.outcomes.size(), 1u);
    EXPECT_EQ(r.outcomes[0].error, QString::fromLatin1(remote::kErrorDisabled));
    EXPECT_TRUE(board.presses.empty());
}

TEST(BoardControl, ChangesArePublishedOnceWithTheNamesThatChanged)
{
    FakeBoard board;
    BoardControl control(board);
    std::vector<QStringList> published;
    QObject::connect(
        &control, &BoardControl::changed, &control,
        [&](const QStringList& names, const BoardState&) { published.push_back(names); });
    Recorder r;
    // Changed without telling the control, so the new name has to be found by comparing states.
    board.shown.stopName = QStringLiteral("停留所1");
    control.submit({Kind::Forward}, r.done());
    ASSERT_TRUE(spinUntil([&] { return r.outcomes.size() == 1; }));
    // Two changes told by the board before the loop runs again.
    board.changed();
    // The second notice arrives before the event loop has run, so both must end in a single
    // signal.
    board.changed();
    spinUntil([] { return false; }, 100);
    ASSERT_EQ(published.size(), 1u);
    // Row comes from the press of Forward and StopName from the assignment above. Fields that kept
    // their value are not listed.
    EXPECT_EQ(published[0], (QStringList{QStringLiteral("Row"), QStringLiteral("StopName")}));
}

} // namespace

// What remote control needs of the running board: what it shows, and the
// operation panel's buttons, each pressed through its own click handling so
// that a remote press is the button's press (sounds, speech, lamp test and
// refusals included). Implemented on the real windows by WidgetBoard and by
// doubles in tests.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// What the board shows, as the remote interface publishes it.
struct BoardState
{
    QString route;     // the route number as keyed, leading zeros kept
    int section = 0;   // SectionNo after clamping; 0 before the first route setting
    int row = 0;       // the current row, StopIndex + 1; 0 while no route is loaded
    int stopCount = 0; // rows of the loaded fare table; 0 while none is
    QString stopName;  // the name the stop-name strip shows ("" when blank)
    QStringList fares; // the 24 fare cells' texts as shown, top row first ("" when blank)
    bool nightFare = false;
    bool displayCleared = false;
    bool tapeAvailable = false; // the tape's "送り" can be pressed
    QString backlight;          // "OFF", "ON1" or "ON2"

    bool operator==(const BoardState&) const = default;
};

// The buttons remote control presses. Key0..Key9 are the keypad's digits.
enum class BoardButton
{
    Key0,
    Key9 = Key0 + 9,
    KeyRoute,   // "系統"
    KeySection, // "区間"
    Reset,      // the keypad frame's "リセット"
    Back,       // "データ戻し"
    Forward,    // "データ送り"
    DisplayClear,
    NightFare,
    TapeBack,
    TapeNext,
    TapeStop,
    BacklightOff,
    BacklightOn1,
    BacklightOn2,
};

inline BoardButton digitKey(int digit)
{
    return static_cast<BoardButton>(static_cast<int>(BoardButton::Key0) + digit);
}

class RemoteBoard
{
public:
    virtual ~RemoteBoard() = default;

    virtual BoardState state() const = 0;
    // Whether a click on the button would reach its handler now.
    virtual bool enabled(BoardButton button) const = 0;
    // The state of a toggle (DisplayClear, NightFare); false for other buttons.
    virtual bool checked(BoardButton button) const = 0;
    // A click on the button, handled before this returns.
    virtual void press(BoardButton button) = 0;
    // True while a handler that processes pending events runs (route setting),
    // so that a remote press waits its turn instead of nesting inside it.
    virtual bool busy() const = 0;
    // True while a message or dialog of the program is open: the panel takes
    // no clicks then.
    virtual bool modalOpen() const = 0;
    // handler hears the text of every message the program is about to show.
    virtual void setMessageHandler(std::function<void(const QString&)> handler) = 0;
    // handler hears that something on the board may have changed, whoever changed it.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

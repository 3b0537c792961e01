// Remote requests on the board: their arguments checked at once, then run one
// at a time in the order they came, each as the presses of the buttons that do
// the same on the operation panel. A request whose button is disabled now is
// refused and changes nothing; a request that arrives while a route setting
// runs (the lamp test's freeze included) waits until it has ended. While a
// message or dialog of the program is open the panel takes no clicks, and
// requests are refused.
#pragma once

#include "remote/RemoteBoard.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

namespace remote {

// The names on the session bus, fixed for version 1 of the interface.
inline constexpr const char* kServiceName = "io.github.faredisplay.Vanta_000";
inline constexpr const char* kObjectPath = "/io/github/faredisplay/Board";
inline constexpr const char* kInterface = "io.github.faredisplay.Board1";

// Error names: the request's button is disabled because ...
inline constexpr const char* kErrorDisplayCleared =
    "io.github.faredisplay.Board1.Error.DisplayCleared";
inline constexpr const char* kErrorNoRoute = "io.github.faredisplay.Board1.Error.NoRoute";
inline constexpr const char* kErrorTapeUnavailable =
    "io.github.faredisplay.Board1.Error.TapeUnavailable";
inline constexpr const char* kErrorDisabled = "io.github.faredisplay.Board1.Error.Disabled";
// ... or its handler ran and showed a failure message (the text is the message's;
// the reply comes while the message is open).
inline constexpr const char* kErrorFailed = "io.github.faredisplay.Board1.Error.Failed";
inline constexpr const char* kErrorInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// The property names of the interface, in the order BoardState lists them.
QStringList propertyNames();
// The properties whose values differ between two states.
QStringList changedProperties(const BoardState& before, const BoardState& after);
// One property's value, for the bus (route as text, fares as a list of texts, ...).
QVariant propertyValue(const BoardState& state, const QString& name);

// Backlight states as the interface names them, and back; -1 for another text.
QString backlightName(int index);
int backlightIndex(const QString& name);

struct Request
{
    enum class Kind
    {
        SetRoute,
        Forward,
        Back,
        DisplayClear,
        NightFare,
        TapeNext,
        TapeBack,
        TapeStop,
        Backlight,
    };
    Kind kind;
    QString route = {};     // SetRoute: 1..5 digits
    QString section = {};   // SetRoute: 0..3 digits (none keys section 1, as the keypad does)
    bool on = false;        // DisplayClear, NightFare
    QString backlight = {}; // "OFF", "ON1" or "ON2"
};

struct Outcome
{
    QString error; // an error name above; empty on success
    QString text;
    bool ok() const { return error.isEmpty(); }
};

class BoardControl : public QObject
{
    Q_OBJECT
public:
    explicit BoardControl(RemoteBoard& board, QObject* parent = nullptr);
    ~BoardControl() override;

    // The InvalidArgs outcome of a request whose arguments are wrong, else nothing.
    static std::optional<Outcome> checkArguments(const Request& request);

    // Runs request in its turn; done gets the outcome (at once for bad arguments).
    void submit(const Request& request, std::function<void(const Outcome&)> done);

    // The state last published.
    const BoardState& published() const { return m_published; }
    // Compares and publishes now.
    void publish();

signals:
    // The properties that changed since the last publication, with the new state.
    void changed(const QStringList& names, const BoardState& now);

private:
    // Something on the board may have changed: compare and publish, soon.
    void noteChange();

    struct Pending
    {
        Request request;
        std::function<void(const Outcome&)> done;
    };

    void drain();
    void finish(const Outcome& outcome);
    Outcome run(const Request& request);
    Outcome pressIfEnabled(BoardButton button);
    Outcome refusal(BoardButton button) const;

    RemoteBoard& m_board;
    std::deque<Pending> m_queue;
    bool m_running = false;
    // The request running now; its done is emptied once it has been called.
    std::function<void(const Outcome&)> m_current;
    QTimer m_drainTimer;
    QTimer m_changeTimer;
    BoardState m_published;
};

} // namespace remote

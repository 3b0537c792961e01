/*
 * Turns requests into button presses through one queue and answers each result once. submit
 * refuses bad arguments and an open dialog on the spot; other requests join the back of m_queue,
 * and a zero timer starts drain, which takes them from the front, lets run press the buttons,
 * publishes the new state and calls done through finish. m_running keeps drain from nesting, and
 * m_current holds the callback still owed, which the message handler may use up before run
 * returns.
 */
#include "remote/BoardControl.h"

#include <QVariant>

namespace remote {

namespace {

// How often a request waiting for a route setting looks again.
constexpr int kBusyRetryMs = 20;

// Takes ASCII digits only, because run subtracts u'0' to find the key. With min 0 an empty text
// passes.
bool allDigits(const QString& text, qsizetype min, qsizetype max)
{
    if (text.size() < min || text.size() > max)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

Outcome modalRefusal()
{
    return {kErrorDisabled, QStringLiteral("a message or dialog of the program is open")};
}

bool isTape(BoardButton b)
{
    return b == BoardButton::TapeBack || b == BoardButton::TapeNext || b == BoardButton::TapeStop;
}

} // namespace

// Each name needs its branch in propertyValue. Without one both states give an invalid QVariant,
// these compare equal, and changedProperties misses the change.
QStringList propertyNames()
{
    return {QStringLiteral("Route"),         QStringLiteral("Section"),
            QStringLiteral("Row"),           QStringLiteral("StopCount"),
            QStringLiteral("StopName"),      QStringLiteral("Fares"),
            QStringLiteral("NightFare"),     QStringLiteral("DisplayCleared"),
            QStringLiteral("TapeAvailable"), QStringLiteral("Backlight")};
}

QVariant propertyValue(const BoardState& s, const QString& name)
{
    if (name == u"Route")
        return s.route;
    if (name == u"Section")
        return s.section;
    if (name == u"Row")
        return s.row;
    if (name == u"StopCount")
        return s.stopCount;
    if (name == u"StopName")
        return s.stopName;
    if (name == u"Fares")
        return s.fares;
    if (name == u"NightFare")
        return s.nightFare;
    if (name == u"DisplayCleared")
        return s.displayCleared;
    if (name == u"TapeAvailable")
        return s.tapeAvailable;
    if (name == u"Backlight")
        return s.backlight;
    return {};
}

QStringList changedProperties(const BoardState& before, const BoardState& after)
{
    QStringList names;
    for (const QString& name : propertyNames())
        if (propertyValue(before, name) != propertyValue(after, name))
            names << name;
    return names;
}

// The index is also the distance from BoardButton::BacklightOff, which run relies on, so the order
// here has to match the enum.
QString backlightName(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("OFF");
    case 1:
        return QStringLiteral("ON1");
    case 2:
        return QStringLiteral("ON2");
    default:
        return QString();
    }
}

int backlightIndex(const QString& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == backlightName(i))
            return i;
    return -1;
}

BoardControl::BoardControl(RemoteBoard& board, QObject* parent)
    : QObject(parent), m_board(board), m_published(board.state())
{
    m_drainTimer.setSingleShot(true);
    connect(&m_drainTimer, &QTimer::timeout, this, [this] { drain(); });
    m_changeTimer.setSingleShot(true);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] { publish(); });
    m_board.setChangeHandler([this] { noteChange(); });
    // The caller hears of a failure as the message opens, not when someone closes it.
    m_board.setMessageHandler([this](const QString& text) {
        // A message shown while no request runs, or after the running one has been answered, is
        // nobody's reply. Publishing first lets watchers see the new state before the error.
        if (m_running && m_current) {
            publish();
            finish({kErrorFailed, text});
        }
    });
}

BoardControl::~BoardControl()
{
    // Both handlers capture this, and the board is only referenced here, so they are taken back
    // before this object goes.
    m_board.setMessageHandler({});
    m_board.setChangeHandler({});
}

void BoardControl::finish(const Outcome& outcome)
{
    if (!m_current)
        return;
    // Emptied before the call, so that a finish reached from inside done finds nothing and cannot
    // answer twice. A moved-from std::function has no defined content, hence the explicit nullptr.
    const auto done = std::move(m_current);
    m_current = nullptr;
    done(outcome);
}

std::optional<Outcome> BoardControl::checkArguments(const Request& r)
{
    if (r.kind == Request::Kind::SetRoute) {
        if (!allDigits(r.route, 1, 5))
            return Outcome{
                kErrorInvalidArgs,
                QStringLiteral("the route number is 1 to 5 digits, not \"%1\"").arg(r.route)};
        if (!allDigits(r.section, 0, 3))
            return Outcome{
                kErrorInvalidArgs,
                QStringLiteral("the section number is up to 3 digits, not \"%1\"").arg(r.section)};
    }
    if (r.kind == Request::Kind::Backlight && backlightIndex(r.backlight) < 0)
        return Outcome{
            kErrorInvalidArgs,
            QStringLiteral("the backlight is OFF, ON1 or ON2, not \"%1\"").arg(r.backlight)};
    return std::nullopt;
}

void BoardControl::submit(const Request& request, std::function<void(const Outcome&)> done)
{
    if (const auto bad = checkArguments(request)) {
        done(*bad);
        return;
    }
    if (m_board.modalOpen()) {
        done(modalRefusal());
        return;
    }
    m_queue.push_back({request, std::move(done)});
    // Through the event loop: a request that arrives inside a handler's
    // processing of pending events must not run nested in it.
    if (!m_drainTimer.isActive())
        m_drainTimer.start(0);
}

void BoardControl::noteChange()
{
    if (!m_changeTimer.isActive())
        m_changeTimer.start(0);
}

void BoardControl::publish()
{
    const BoardState now = m_board.state();
    const QStringList names = changedProperties(m_published, now);
    if (names.isEmpty())
        return;
    // Stored before the signal, so that a slot calling publish again compares with the new state
    // and does not report the same change twice.
    m_published = now;
    emit changed(names, now);
}

void BoardControl::drain()
{
    // A request running further up the call chain takes the next one itself.
    if (m_running)
        return;
    m_running = true;
    while (!m_queue.empty()) {
        // Checked before the pop: the waiting request stays at the front and keeps its turn.
        if (m_board.busy()) {
            m_drainTimer.start(kBusyRetryMs);
            break;
        }
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        m_current = std::move(next.done);
        // A dialog may have opened since submit looked, so the board is asked again.
        const Outcome outcome = m_board.modalOpen() ? modalRefusal() : run(next.request);
        // Watchers learn the new state before the caller hears back.
        publish();
        // Does nothing if a failure message has already answered; the success that run returns
        // after such a press is then dropped.
        finish(outcome);
    }
    m_running = false;
}

// Called once the button is known to be disabled, to pick the reason. The order decides: TapeNext
// with the display cleared gives DisplayCleared, not TapeUnavailable.
Outcome BoardControl::refusal(BoardButton button) const
{
    const BoardState s = m_board.state();
    if (s.displayCleared && button != BoardButton::DisplayClear)
        return {kErrorDisplayCleared, QStringLiteral("display clear (表示消去) is on")};
    if (isTape(button))
        return {kErrorTapeUnavailable, QStringLiteral("no announcement tape is loaded")};
    // Relies on Back, Forward and DisplayClear being neighbours in the enum. With no stops,
    // Forward gives NoRoute while NightFare falls through to Disabled.
    if (s.stopCount == 0 && button >= BoardButton::Back && button <= BoardButton::DisplayClear)
        return {kErrorNoRoute, QStringLiteral("no route is set")};
    return {kErrorDisabled, QStringLiteral("the button is disabled now")};
}

Outcome BoardControl::pressIfEnabled(BoardButton button)
{
    if (!m_board.enabled(button))
        return refusal(button);
    m_board.press(button);
    return {};
}

Outcome BoardControl::run(const Request& r)
{
    using K = Request::Kind;
    switch (r.kind) {
    case K::SetRoute: {
        // Keyed on the keypad: "系統", the route digits, "区間", the section
        // digits, "リセット". Every key must be there before the first is pressed.
        std::vector<BoardButton> keys{BoardButton::KeyRoute};
        for (QChar c : r.route)
            keys.push_back(digitKey(c.unicode() - u'0'));
        // Route "12" and section "3" give KeyRoute, Key1, Key2, KeySection, Key3, Reset. With an
        // empty section, KeySection is followed directly by Reset.
        keys.push_back(BoardButton::KeySection);
        for (QChar c : r.section)
            keys.push_back(digitKey(c.unicode() - u'0'));
        keys.push_back(BoardButton::Reset);
        for (BoardButton key : keys)
            if (!m_board.enabled(key))
                return refusal(key);
        for (BoardButton key : keys)
            m_board.press(key);
        return {};
    }
    case K::Forward:
        return pressIfEnabled(BoardButton::Forward);
    case K::Back:
        return pressIfEnabled(BoardButton::Back);
    case K::DisplayClear:
    case K::NightFare: {
        const BoardButton toggle =
            r.kind == K::DisplayClear ? BoardButton::DisplayClear : BoardButton::NightFare;
        if (!m_board.enabled(toggle))
            return refusal(toggle);
        // A press flips the toggle, so one already in the wanted state is left alone and counts as
        // success.
        if (m_board.checked(toggle) == r.on)
            return {};
        return pressIfEnabled(toggle);
    }
    case K::TapeNext:
        return pressIfEnabled(BoardButton::TapeNext);
    case K::TapeBack:
        return pressIfEnabled(BoardButton::TapeBack);
    case K::TapeStop:
        return pressIfEnabled(BoardButton::TapeStop);
    case K::Backlight:
        // ON2 has index 2, and BacklightOff + 2 is BacklightOn2. The -1 of an unknown text would
        // land on TapeStop, but checkArguments refuses such a request before it is queued.
        return pressIfEnabled(static_cast<BoardButton>(static_cast<int>(BoardButton::BacklightOff) +
                                                       backlightIndex(r.backlight)));
    }
    return {kErrorDisabled, QStringLiteral("unknown request")};
}

} // namespace remote

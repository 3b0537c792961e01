// vanta-ctl: the command-line remote of a running Vanta_000 (see --help).
#include "tools/ctl/BoardClient.h"
#include "tools/ctl/CtlCommand.h"
#include "tools/ctl/Timetable.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A signal handler gets no context, so the pipe lives here: the handler writes end 1, the event
// loop watches end 0.
int g_interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char c = 1;
    // Nothing else is safe in a signal handler; the event loop reads the pipe.
    [[maybe_unused]] const ssize_t n = ::write(g_interruptPipe[1], &c, 1);
}

// Calls onStop from the event loop on Ctrl-C or SIGTERM.
void onInterruptDo(QObject* owner, std::function<void()> onStop)
{
    // Without a pipe no handler is installed, and the signals keep the action they had. The
    // handlers go in last, so they find the pipe already open.
    if (::pipe(g_interruptPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_interruptPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, onStop] {
        // The byte is never read, so the pipe stays readable and the notifier would fire again and
        // again if left on. onStop therefore runs once; a later Ctrl-C does nothing more.
        notifier->setEnabled(false);
        onStop();
    });
    struct sigaction sa = {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void out(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int complain(const QString& text, int status)
{
    std::fprintf(stderr, "vanta-ctl: %s\n", text.toUtf8().constData());
    return status;
}

int fail(const BoardClient::Reply& r)
{
    return complain(BoardClient::describe(r), BoardClient::exitStatus(r));
}

int runWatch(QCoreApplication& app, BoardClient& board, bool json)
{
    BoardClient::Reply error;
    const auto now = board.properties(&error);
    if (!now)
        return fail(error);
    out(ctl::watchLine(*now, json));
    // The callback for the program's end writes status by reference while exec blocks below, and
    // the value is returned afterwards. A signal only quits the loop, so stopping a watch by
    // Ctrl-C exits with kOk.
    int status = ctl::kOk;
    if (!board.watch([json](const QVariantMap& changed) { out(ctl::watchLine(changed, json)); },
                     [&] {
                         status =
                             complain(QStringLiteral("the program has ended"), ctl::kNoProgram);
                         app.quit();
                     }))
        return complain(QStringLiteral("cannot listen to the board's changes"), ctl::kNoProgram);
    onInterruptDo(&app, [&app] { app.quit(); });
    app.exec();
    return status;
}

// Plays the events against the clock, one at a time. schedule sets the timer for the event at
// m_next, next carries it out and calls schedule again, and finish ends the trip early with a
// status. It holds references, so app, board and table must outlive it.
class Trip
{
public:
    Trip(QCoreApplication& app, BoardClient& board, const timetable::Timetable& table,
         std::vector<timetable::Event> events, double speed, int start)
        : m_app(app), m_board(board), m_table(table), m_events(std::move(events)), m_speed(speed),
          m_start(start)
    {
        m_timer.setSingleShot(true);
        // Qt's default coarse timer may be off by 5 percent, 6 seconds in a wait of 2 minutes.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { next(); });
    }

    int run()
    {
        out(QStringLiteral("%1  route %2: %3 stops, %4 times as fast\n")
                .arg(timetable::formatTime(m_start), m_table.route)
                .arg(m_table.stops.size())
                .arg(m_speed));
        // Where the trip already is at the start: the board is stepped there
        // without announcements.
        while (m_next < m_events.size() && m_events[m_next].at < m_start) {
            // Only events before the start are used up here; one due exactly at the start is left
            // to the timer. Arrivals need no action, since the board is stepped by the Leave
            // events.
            const timetable::Event& e = m_events[m_next++];
            if (e.kind == timetable::Event::Kind::Leave && !stepTo(e.row, false))
                return m_status;
        }
        if (m_next > 0 && m_next < m_events.size())
            out(QStringLiteral("%1  at %2\n")
                    .arg(timetable::formatTime(m_start), where(currentRow())));
        m_clock.start();
        onInterruptDo(&m_app, [this] { interrupt(); });
        schedule();
        m_app.exec();
        return m_status;
    }

private:
    int currentRow()
    {
        const auto p = m_board.properties();
        // 0 stands for no answer. It is below the first stop's row, so stepTo treats it as not
        // there yet and where shows no name.
        return p ? p->value(QStringLiteral("Row")).toInt() : 0;
    }

    QString where(int row) const
    {
        // The row comes from the board, whose route may have more stops than the timetable, so it
        // is checked before it serves as an index.
        const QString name = row >= 1 && row <= static_cast<int>(m_table.stops.size())
                                 ? m_table.stops[static_cast<size_t>(row - 1)].name
                                 : QString();
        return QStringLiteral("%1 (%2/%3)").arg(name).arg(row).arg(m_table.stops.size());
    }

    void schedule()
    {
        if (m_next >= m_events.size()) {
            out(QStringLiteral("trip ended\n"));
            m_app.quit();
            return;
        }
        // Due times are counted from the start, not from the last event, so delays do not add up.
        // At speed 10 an event 600 s after the start is due at 60000 ms; with 59200 ms gone the
        // timer gets 800, and a late event gets 0.
        const double dueMs = (m_events[m_next].at - m_start) * 1000.0 / m_speed;
        m_timer.start(std::max<qint64>(0, static_cast<qint64>(dueMs) - m_clock.elapsed()));
    }

    void next()
    {
        const timetable::Event e = m_events[m_next++];
        const QString at = timetable::formatTime(e.at);
        if (e.kind == timetable::Event::Kind::Arrive) {
            out(QStringLiteral("%1  at %2\n").arg(at, where(e.row)));
        } else {
            out(QStringLiteral("%1  left %2, next %3\n")
                    .arg(at, m_table.stops[static_cast<size_t>(e.row - 2)].name, where(e.row)));
            if (!stepTo(e.row, true))
                return;
        }
        schedule();
    }

    // Announces the next stop on the tape where the route has one (a linked
    // entry steps the board with it), then steps the board if it has not moved.
    bool stepTo(int row, bool announce)
    {
        const auto p = m_board.properties();
        if (!p) {
            finish(complain(QStringLiteral("the program has ended"), ctl::kNoProgram));
            return false;
        }
        if (announce && p->value(QStringLiteral("TapeAvailable")).toBool())
            m_board.call(QStringLiteral("TapeNext"), {});
        // The row is read again because TapeNext may have moved the board. For a Leave onto 5 with
        // the board already on 5, a Forward here would take it to 6.
        if (currentRow() >= row)
            return true;
        const BoardClient::Reply r = m_board.call(QStringLiteral("Forward"), {});
        if (!r.ok) {
            if (BoardClient::exitStatus(r) == ctl::kNoProgram) {
                finish(fail(r));
                return false;
            }
            // The operator has the board (display clear, a dialog): the trip goes on.
            complain(
                QStringLiteral("the step onto %1 was %2").arg(row).arg(BoardClient::describe(r)),
                0);
        }
        return true;
    }

    void interrupt()
    {
        m_timer.stop();
        m_board.call(QStringLiteral("TapeStop"), {});
        out(QStringLiteral("stopped at %1\n").arg(where(currentRow())));
        finish(ctl::kInterrupted);
    }

    void finish(int status)
    {
        m_status = status;
        // With m_next at the end no event is left to schedule; quit then lets exec return, and run
        // hands back m_status.
        m_next = m_events.size();
        m_timer.stop();
        m_app.quit();
    }

    QCoreApplication& m_app;
    BoardClient& m_board;
    const timetable::Timetable& m_table;
    std::vector<timetable::Event> m_events;
    // Trip seconds per real second; must be above 0, as schedule divides by it.
    double m_speed;
    int m_start;
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_status = ctl::kOk;
};

int runFollow(QCoreApplication& app, BoardClient& board, const ctl::Follow& f)
{
    auto read = timetable::read(f.file);
    if (const auto* e = std::get_if<timetable::Error>(&read))
        return complain(e->text, ctl::kBadArguments);
    const auto& table = std::get<timetable::Timetable>(read);
    auto planned = timetable::schedule(table);
    if (const auto* e = std::get_if<timetable::Error>(&planned))
        return complain(f.file + QStringLiteral(": ") + e->text, ctl::kBadArguments);
    auto& events = std::get<std::vector<timetable::Event>>(planned);

    // The file is read and planned before the board is touched, so a bad timetable leaves the
    // route as it was.
    const BoardClient::Reply set =
        board.call(QStringLiteral("SetRoute"), {table.route, QStringLiteral("1")});
    if (!set.ok)
        return fail(set);
    if (const auto p = board.properties()) {
        const int count = p->value(QStringLiteral("StopCount")).toInt();
        if (count != static_cast<int>(table.stops.size()))
            complain(QStringLiteral("route %1 has %2 stops, its timetable %3")
                         .arg(table.route)
                         .arg(count)
                         .arg(table.stops.size()),
                     0);
    }
    // A successful schedule holds at least one event, so front exists. It is read before the
    // vector is moved into trip.
    const int start = f.start ? *f.start : events.front().at;
    Trip trip(app, board, table, std::move(events), f.speed, start);
    return trip.run();
}

int run(QCoreApplication& app)
{
    const ctl::Command command = ctl::parse(app.arguments().mid(1));
    if (const auto* u = std::get_if<ctl::Usage>(&command)) {
        complain(u->error, ctl::kBadArguments);
        std::fputs("Try vanta-ctl --help.\n", stderr);
        return ctl::kBadArguments;
    }
    if (std::holds_alternative<ctl::Help>(command)) {
        out(ctl::usageText());
        return ctl::kOk;
    }

    // Usage errors and help are settled before the bus is opened, so they work without a session.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return complain(QStringLiteral("no session bus, so no program to drive"), ctl::kNoProgram);
    BoardClient board(bus);

    if (const auto* call = std::get_if<ctl::MethodCall>(&command)) {
        const BoardClient::Reply r = board.call(call->method, call->args);
        return r.ok ? ctl::kOk : fail(r);
    }
    if (const auto* status = std::get_if<ctl::Status>(&command)) {
        BoardClient::Reply error;
        const auto p = board.properties(&error);
        if (!p)
            return fail(error);
        out(status->json ? ctl::statusJson(*p) : ctl::statusText(*p));
        return ctl::kOk;
    }
    if (const auto* watch = std::get_if<ctl::Watch>(&command))
        return runWatch(app, board, watch->json);
    // Follow is the one alternative left; a new one that is not handled above would make std::get
    // throw here.
    return runFollow(app, board, std::get<ctl::Follow>(command));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int status = run(app);
    // Done: end here. Tearing down Qt's bus thread at exit can print stray
    // warnings on standard error, which must carry only our one line.
    std::fflush(nullptr);
    // board and trip were locals of the calls under run and are gone by now. _Exit skips app's
    // destructor and need not flush stdio, hence the flush before it.
    std::_Exit(status);
}

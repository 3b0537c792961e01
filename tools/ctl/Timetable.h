// The trip's timetable NNNtt.csv that vanta-hy3 gtfs writes beside a route,
// and the moments at which vanta-ctl follow acts on the board.
//
// Format: UTF-8 (a byte-order mark is ignored), a header line
// row,stop,arrival,departure, then one line per stop in board order: the
// stop's row on the board (1, 2, ...), its name, and its arrival and
// departure as H:MM:SS (hours may pass 23), each empty where unknown.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace timetable {

struct Stop
{
    int row = 0;
    QString name;
    std::optional<int> arrival; // seconds after midnight of the service day
    std::optional<int> departure;
};

struct Timetable
{
    QString route; // the NNN of the file name, as written (leading zeros kept)
    std::vector<Stop> stops;
};

struct Error
{
    QString text; // one line, naming the line of the file where there is one
};

// Seconds of an H:MM:SS or HH:MM text; nothing when it is not one.
std::optional<int> parseTime(const QString& text);
// 25:05:00 for 90300.
QString formatTime(int seconds);

// The route number of a file named NNNtt.csv (any letter case), or nothing.
std::optional<QString> routeOfFileName(const QString& fileName);

std::variant<Timetable, Error> parse(const QByteArray& bytes, const QString& route);
// Reads and parses path; the route comes from its file name.
std::variant<Timetable, Error> read(const QString& path);

// What follow does, at a moment of the trip.
struct Event
{
    enum class Kind
    {
        Leave,  // leaves stop `row - 1`: announce and step the board onto `row`
        Arrive, // arrives at stop `row`
    };
    Kind kind;
    int row;
    int at; // seconds after midnight
};

// The trip's events in order. The board steps onto stop k + 1 as the bus
// leaves stop k (its departure, else its arrival); stops without any time get
// times spread evenly between the known ones around them. Nothing when no
// stop has a time, or when times run backwards.
std::variant<std::vector<Event>, Error> schedule(const Timetable& table);

} // namespace timetable

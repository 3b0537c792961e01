/*
 * Turns a timetable CSV into a checked list of stops, and that list into the timed events of a
 * trip. read takes the route from the file name and hands the bytes to parse, which checks the
 * header and then the stop lines; schedule works on the finished table and touches no file. The
 * first failure ends the work and comes back as an Error in the variant. parse holds a stop's row
 * equal to its place in the list plus one, and schedule leans on that when it numbers events by
 * index.
 */
#include "tools/ctl/Timetable.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace timetable {

namespace {

// Splits one CSV line; quoted fields may hold commas and doubled quotes.
std::optional<QStringList> splitLine(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
            wasQuoted = false;
        } else {
            // wasQuoted outlives the closing quote until the next comma, so "a"b is refused, and
            // so is a blank after the quote.
            if (wasQuoted)
                return std::nullopt; // text after a closing quote
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    fields << field;
    return fields;
}

Error lineError(int line, const QString& what)
{
    return {QStringLiteral("line %1: %2").arg(line).arg(what)};
}

} // namespace

std::optional<int> parseTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3}):([0-5]\\d)(?::([0-5]\\d))?$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Hours are not wrapped at 24: 25:05 gives 25 * 3600 + 5 * 60 = 90300. Three digits of hours
    // at most keep the sum far inside int.
    return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 +
           (m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QString formatTime(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> routeOfFileName(const QString& fileName)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})tt\\.csv$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

std::variant<Timetable, Error> parse(const QByteArray& bytes, const QString& route)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QString text = QString::fromUtf8(body);
    // fromUtf8 puts U+FFFD in place of bytes it cannot decode. A file that holds that character
    // itself, as EF BF BD, is let through.
    if (text.contains(QChar::ReplacementCharacter) && !body.contains("\xEF\xBF\xBD"))
        return Error{QStringLiteral("the file is not UTF-8 text")};
    QStringList lines = text.split(u'\n');
    // The last line's break leaves an empty piece behind it. An empty file is that piece alone, so
    // the list ends up empty and the header check must allow for it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("row,stop,arrival,departure"))
        return Error{QStringLiteral("line 1: the header is not row,stop,arrival,departure")};

    Timetable table{route, {}};
    for (int i = 1; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        if (lines[i].trimmed().isEmpty())
            continue;
        const auto fields = splitLine(lines[i]);
        if (!fields || fields->size() != 4)
            return lineError(lineNo, QStringLiteral("not four fields row,stop,arrival,departure"));
        Stop s;
        bool ok = false;
        s.row = (*fields)[0].trimmed().toInt(&ok);
        // Rows must run 1, 2, 3 without a gap or repeat: with two stops stored, only 3 is
        // accepted. Code that finds a stop at row - 1 relies on it.
        if (!ok || s.row != static_cast<int>(table.stops.size()) + 1)
            return lineError(lineNo,
                             QStringLiteral("the row is not %1").arg(table.stops.size() + 1));
        s.name = (*fields)[1];
        for (int f : {2, 3}) {
            const QString t = (*fields)[f].trimmed();
            if (t.isEmpty())
                continue;
            const auto seconds = parseTime(t);
            if (!seconds)
                return lineError(lineNo, QStringLiteral("\"%1\" is not a time H:MM:SS").arg(t));
            (f == 2 ? s.arrival : s.departure) = seconds;
        }
        table.stops.push_back(s);
    }
    if (table.stops.empty())
        return Error{QStringLiteral("the timetable has no stops")};
    return table;
}

std::variant<Timetable, Error> read(const QString& path)
{
    const QFileInfo info(path);
    const auto route = routeOfFileName(info.fileName());
    if (!route)
        return Error{
            QStringLiteral("%1: the name is not NNNtt.csv (NNN the route number)").arg(path)};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(path, f.errorString())};
    // A timetable is a few kilobytes; anything far larger is not one.
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    // One byte past the limit is enough to tell a file that is too large from one that just fits.
    const QByteArray bytes = f.read(kLimit + 1);
    if (bytes.size() > kLimit)
        return Error{QStringLiteral("%1: too large for a timetable").arg(path)};
    auto parsed = parse(bytes, *route);
    if (auto* e = std::get_if<Error>(&parsed))
        e->text = path + QStringLiteral(": ") + e->text;
    return parsed;
}

std::variant<std::vector<Event>, Error> schedule(const Timetable& table)
{
    const size_t n = table.stops.size();
    // Two moments per stop, arrival then departure, each filled from the other
    // of the same stop first, then spread over the unknown run between known ones.
    std::vector<std::optional<double>> moment(2 * n);
    for (size_t k = 0; k < n; ++k) {
        const Stop& s = table.stops[k];
        // A stop with either time gets both moments, so a stop's pair is known or unknown as a
        // whole.
        moment[2 * k] = s.arrival ? s.arrival : s.departure;
        moment[2 * k + 1] = s.departure ? s.departure : s.arrival;
    }
    std::optional<size_t> firstKnown;
    for (size_t i = 0; i < moment.size(); ++i)
        if (moment[i]) {
            firstKnown = i;
            break;
        }
    if (!firstKnown)
        return Error{QStringLiteral("no stop of the timetable has a time")};
    for (size_t i = 0; i < *firstKnown; ++i)
        moment[i] = moment[*firstKnown];
    size_t last = *firstKnown;
    for (size_t i = *firstKnown + 1; i < moment.size(); ++i) {
        if (!moment[i])
            continue;
        // Equal times pass; only a step backwards is refused. This keeps the events in order for a
        // caller that plays them one after another.
        if (*moment[i] < *moment[last])
            return Error{QStringLiteral("stop %1: its time %2 is earlier than the stop before")
                             .arg(i / 2 + 1)
                             .arg(formatTime(static_cast<int>(*moment[i])))};
        // Unknown moments between two known ones, spread by stop, not by moment:
        // a stop without times passes in an instant.
        for (size_t j = last + 1; j < i; ++j) {
            // j / 2 is the stop's index, so both moments of a stop get the same f. If stop 1
            // leaves at 100 and stop 4 arrives at 400, stop 2 gets f = 1/3 and 200, stop 3 gets
            // 2/3 and 300.
            const double f =
                double(j / 2 - last / 2) / double(i / 2 - last / 2 == 0 ? 1 : i / 2 - last / 2);
            moment[j] = *moment[last] + f * (*moment[i] - *moment[last]);
        }
        last = i;
    }
    for (size_t i = last + 1; i < moment.size(); ++i)
        moment[i] = moment[last];

    std::vector<Event> events;
    for (size_t k = 0; k < n; ++k) {
        const int row = static_cast<int>(k) + 1;
        events.push_back({Event::Kind::Arrive, row, static_cast<int>(std::lround(*moment[2 * k]))});
        // The last stop has no Leave, as there is no row after it: three stops give Arrive 1,
        // Leave 2, Arrive 2, Leave 3, Arrive 3.
        if (k + 1 < n)
            events.push_back(
                {Event::Kind::Leave, row + 1, static_cast<int>(std::lround(*moment[2 * k + 1]))});
    }
    return events;
}

} // namespace timetable

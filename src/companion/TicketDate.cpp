/*
 * Reads the host's date and time texts strictly and writes them out through a pattern of percent
 * tokens. The formatter parses both texts first and looks up the era of the date, then walks the
 * pattern once, copying plain characters and replacing tokens. A text that does not parse gives an
 * empty optional, which matters only when a token asks for it. The tables are constant and no call
 * leaves state behind, so calls may come in any order.
 */
#include "companion/TicketDate.h"

#include <QStringList>

#include <array>

namespace ticketdate {

namespace {

struct EraStart
{
    const char16_t* name;
    const char16_t* letter;
    int year, month, day;
};

// Newest first: a date belongs to the first era that began on or before it.
constexpr std::array<EraStart, 5> kEras{{
    {u"令和", u"R", 2019, 5, 1},
    {u"平成", u"H", 1989, 1, 8},
    {u"昭和", u"S", 1926, 12, 25},
    {u"大正", u"T", 1912, 7, 30},
    {u"明治", u"M", 1868, 10, 23},
}};

constexpr char16_t kWeekdays[] = u"月火水木金土日"; // QDate: 1 = Monday

// Reads least to most ASCII digits and nothing else: a sign, a space or a full-width digit gives
// nullopt. Callers ask for four digits at most, so the sum cannot overflow.
std::optional<int> digits(const QString& text, int least, int most)
{
    if (text.size() < least || text.size() > most)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString two(int value, bool pad)
{
    return pad ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

} // namespace

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // The separator decides the field order: with a slash the year is part 0, with a hyphen part
    // 2. So 2026-12-20 fails, as its last part is not four digits long.
    const bool slashes = t.contains(u'/');
    const QStringList parts = t.split(slashes ? u'/' : u'-');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> year = digits(parts[slashes ? 0 : 2], 4, 4);
    const std::optional<int> month = digits(parts[slashes ? 1 : 0], 1, 2);
    const std::optional<int> day = digits(parts[slashes ? 2 : 1], 1, 2);
    if (!year || !month || !day)
        return std::nullopt;
    // Ranges are left to QDate: 02-30-2026 has well-formed parts but is no valid date.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const std::optional<int> h = digits(parts[0], 1, 2);
    const std::optional<int> m = digits(parts[1], 2, 2);
    // Missing seconds count as 0, while seconds that are present but malformed refuse the whole
    // time.
    const std::optional<int> s = parts.size() == 3 ? digits(parts[2], 2, 2) : 0;
    if (!h || !m || !s)
        return std::nullopt;
    const QTime time(*h, *m, *s);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<Era> eraOf(const QDate& date)
{
    // Relies on kEras being newest first. 2019-04-30 misses 令和 and gives 平成 2019 - 1989 + 1 = 31;
    // a day later gives 令和 1.
    for (const EraStart& e : kEras) {
        if (date >= QDate(e.year, e.month, e.day))
            return Era{QString::fromUtf16(e.name), QString::fromUtf16(e.letter),
                       date.year() - e.year + 1};
    }
    return std::nullopt;
}

QString format(const QString& pattern, const QString& value, const QString& date,
               const QString& time)
{
    const std::optional<QDate> d = parseDate(date);
    const std::optional<QTime> t = parseTime(time);
    const std::optional<Era> era = d ? eraOf(*d) : std::nullopt;
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        qsizetype at = i + 1;
        const bool pad = !(at < pattern.size() && pattern.at(at) == u'-');
        if (!pad)
            ++at;
        const char16_t token = at < pattern.size() ? pattern.at(at).unicode() : u'\0';
        // Which tokens take the "-" (no padding) flag.
        const bool padded = QStringView(u"ymdHMS").contains(QChar(token));
        // i stays on the percent sign, so the loop's next step prints the hyphen as an ordinary
        // character.
        if (!pad && !padded) {
            out += value; // "%-" before anything else is the value and a hyphen
            continue;
        }
        const bool needsDate = QStringView(u"YyEeNnmda").contains(QChar(token)) && token;
        const bool needsTime = QStringView(u"HMS").contains(QChar(token)) && token;
        // Returning here drops what was already written to out. Past this point the cases may
        // dereference d, era and t.
        if ((needsDate && (!d || (QStringView(u"EeNn").contains(QChar(token)) && !era))) ||
            (needsTime && !t))
            return value;
        switch (token) {
        case u'%':
            out += u'%';
            break;
        case u'Y':
            out += QString::number(d->year());
            break;
        case u'y':
            out += two(d->year() % 100, pad);
            break;
        case u'E':
            out += era->name;
            break;
        case u'e':
            out += era->letter;
            break;
        case u'N':
            out += era->year == 1 ? QStringLiteral("元") : QString::number(era->year);
            break;
        case u'n':
            out += QString::number(era->year);
            break;
        case u'm':
            out += two(d->month(), pad);
            break;
        case u'd':
            out += two(d->day(), pad);
            break;
        case u'a':
            out += QChar(kWeekdays[d->dayOfWeek() - 1]);
            break;
        case u'H':
            out += two(t->hour(), pad);
            break;
        case u'M':
            out += two(t->minute(), pad);
            break;
        case u'S':
            out += two(t->second(), pad);
            break;
        // i is not moved to the token, so the character after the percent sign is copied next: %x
        // with value 5 gives 5x.
        default:
            out += value; // a lone "%" is the value as the host passes it
            continue;
        }
        i = at;
    }
    return out;
}

} // namespace ticketdate

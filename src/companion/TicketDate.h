// Dates and times on a ticket as Japanese tickets print them. The host passes
// the date as "12-20-2026" (month-day-year, today's) or "2026/12/20" (a fixed
// date) and the time as "14:05:09"; a date or time item's pattern formats
// them with tokens: the Western year, the Japanese era (令和, R; 平成 before
// 2019-05-01, and the eras back to 明治), month, day and weekday, and hours,
// minutes and seconds. The README lists the tokens.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace ticketdate {

struct Era
{
    QString name;   // 令和
    QString letter; // R
    int year = 0;   // 1 in the era's first year
};

// "MM-DD-YYYY" or "YYYY/MM/DD" (one-digit month and day taken too).
std::optional<QDate> parseDate(const QString& text);
// "HH:MM:SS" or "HH:MM", 24-hour.
std::optional<QTime> parseTime(const QString& text);

// The era a date falls in; nullopt before 明治 (1868-10-23).
std::optional<Era> eraOf(const QDate& date);

// pattern with its tokens written from date and time; "%%" is "%" and any
// other "%" stands for value. When a token needs a date or time that does not
// read as one, the item is value as it stands, so that nothing is lost.
QString format(const QString& pattern, const QString& value, const QString& date,
               const QString& time);

} // namespace ticketdate

// Date and time tokens of the ticket items: both date forms the host passes,
// the era change on 2019-05-01, a leap day, padding, and texts that are no date.
#include "companion/TicketDate.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The time stands last and has a default, so a row can leave it out; a row
// about an unpadded or impossible time gives its own.
struct DateCase
{
    const char* name;
    const char* pattern;
    const char* date;
    const char* expected;
    // 05 and 09 have leading zeros, so a padded and an unpadded token give different texts.
    const char* time = "14:05:09";
};

// Where the date or time can't be read, the row expects the plain value back and not a half-filled
// pattern: %H:%M with the time 25:00:00 gives the date text 2026/12/20.
const DateCase kDates[] = {
    {"western_from_todays_form", "%Y年%-m月%-d日", "12-20-2026", "2026年12月20日"},
    {"western_from_the_fixed_form", "%Y年%-m月%-d日", "2026/12/20", "2026年12月20日"},
    {"month_and_day_only", "%-m月%-d日", "05-01-2026", "5月1日"},
    {"padded_month_and_day", "%Y/%m/%d", "05-01-2026", "2026/05/01"},
    {"short_era", "%e%n.%m.%d", "12-20-2026", "R8.12.20"},
    {"era_with_weekday", "%E%N年%-m月%-d日（%a）", "2026/12/20", "令和8年12月20日（日）"},
    {"last_day_of_heisei", "%E%N年%-m月%-d日", "04-30-2019", "平成31年4月30日"},
    {"first_day_of_reiwa_is_its_first_year", "%E%N年%-m月%-d日", "05-01-2019", "令和元年5月1日"},
    {"first_year_as_a_number", "%e%n.%-m.%-d", "2019/05/01", "R1.5.1"},
    {"second_year_of_reiwa", "%E%N年", "01-01-2020", "令和2年"},
    {"first_day_of_heisei", "%E%N年%-m月%-d日 %e", "1989/01/08", "平成元年1月8日 H"},
    {"last_day_of_showa", "%E%N年%-m月%-d日", "1989/01/07", "昭和64年1月7日"},
    {"leap_day", "%Y年%-m月%-d日（%a）", "02-29-2028", "2028年2月29日（火）"},
    {"leap_day_in_era", "%e%n.%m.%d", "2024/02/29", "R6.02.29"},
    {"no_leap_day_in_a_common_year", "%Y年%-m月%-d日", "02-29-2027", "02-29-2027"},
    {"weekdays", "%a%a", "2026/12/21", "月月"},
    {"two_digit_year", "'%y", "2005/03/04", "'05"},
    {"time_tokens", "%H時%M分%S秒", "2026/12/20", "14時05分09秒"},
    {"time_without_padding", "%-H:%M", "2026/12/20", "9:05", "09:05:00"},
    {"literal_percent_and_value", "%% %", "2026/12/20", "% 2026/12/20"},
    {"lone_percent_is_the_value", "日付 %", "12-20-2026", "日付 12-20-2026"},
    {"hyphen_before_no_token", "%-x", "12-20-2026", "12-20-2026-x"},
    {"not_a_date_prints_as_passed", "%Y年%-m月%-d日", "20 Dec 2026", "20 Dec 2026"},
    {"month_thirteen_is_no_date", "%Y", "2026/13/01", "2026/13/01"},
    {"before_meiji_has_no_era", "%E%N年", "1800/01/01", "1800/01/01"},
    {"bad_time_prints_as_passed", "%H:%M", "2026/12/20", "2026/12/20", "25:00:00"},
};

// GoogleTest finds this overload through the argument's type and shows the row's name in place of
// its raw bytes.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

class TicketDates : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(TicketDates, FormatAsJapaneseTicketsPrintThem)
{
    const DateCase& c = GetParam();
    // The value is the date item's: the date as the host passes it.
    EXPECT_EQ(ticketdate::format(QString::fromUtf8(c.pattern), QString::fromUtf8(c.date),
                                 QString::fromUtf8(c.date), QString::fromUtf8(c.time)),
              QString::fromUtf8(c.expected));
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TicketDates, ::testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TicketDate, ReadsBothFormsTheHostPasses)
{
    EXPECT_EQ(ticketdate::parseDate(QStringLiteral("12-20-2026")), QDate(2026, 12, 20));
    EXPECT_EQ(ticketdate::parseDate(QStringLiteral("2026/1/2")), QDate(2026, 1, 2));
    // The separator fixes the order: hyphens go with the month first, slashes with the year first.
    // The two crossed forms here give no date.
    EXPECT_FALSE(ticketdate::parseDate(QStringLiteral("2026-12-20")));
    EXPECT_FALSE(ticketdate::parseDate(QStringLiteral("12/20/2026")));
    EXPECT_FALSE(ticketdate::parseDate(QString()));
    EXPECT_EQ(ticketdate::parseTime(QStringLiteral("14:05:09")), QTime(14, 5, 9));
    // A one-digit minute is refused, although a one-digit month and day are taken after slashes.
    EXPECT_FALSE(ticketdate::parseTime(QStringLiteral("14:5:09")));
}

} // namespace

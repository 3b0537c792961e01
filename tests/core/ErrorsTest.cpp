/*
 * Pins error numbers, their Japanese descriptions, the mapping from std::error_code to those
 * numbers, and the date and time text forms, all as literals, so a changed table entry or format
 * fails here.
 */
#include "core/Errors.h"
#include "core/Clock.h"

#include <gtest/gtest.h>

TEST(Errors, SharedNumbersHaveTheirDescriptions)
{
    EXPECT_EQ(err::description(53), QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(err::description(9), QStringLiteral("インデックスが有効範囲にありません。"));
    EXPECT_EQ(err::description(62), QStringLiteral("ファイルにこれ以上データがありません。"));
    EXPECT_EQ(err::description(380), QStringLiteral("プロパティの値が不正です。"));
    // Ties the named constant to its literal number, 76, and the exception's text to the same
    // table entry.
    const AppError e(err::PathNotFound);
    EXPECT_EQ(e.number(), 76);
    EXPECT_EQ(e.description(), err::description(76));
}

TEST(Errors, OperatingSystemErrorsMapOntoTheTable)
{
    EXPECT_EQ(err::numberFor(std::make_error_code(std::errc::no_such_file_or_directory)), 53);
    EXPECT_EQ(err::numberFor(std::make_error_code(std::errc::permission_denied)), 75);
    EXPECT_EQ(err::numberFor(std::make_error_code(std::errc::not_a_directory)), 76);
    EXPECT_EQ(err::numberFor(std::make_error_code(std::errc::no_space_on_device)), 61);
}

TEST(ClockText, DateAndTimeForms)
{
    // One-digit month and day show the zero padding: March 7 must give 03-07, not 3-7.
    EXPECT_EQ(clocktext::monthDayYear(QDate(2026, 3, 7)), QStringLiteral("03-07-2026"));
    EXPECT_EQ(clocktext::yearMonthDay(QDate(2026, 3, 7)), QStringLiteral("2026/03/07"));
    EXPECT_EQ(clocktext::hhmmss(QTime(14, 5, 9)), QStringLiteral("14:05:09"));
}

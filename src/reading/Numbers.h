// Arabic numbers as a Japanese listener expects them: the number's own sound
// changes (サンビャク, ロッピャク, ハッセン, イチマン) and those it makes with
// the counters of bus announcements and addresses (イッチョウメ, ジュッケイトウ,
// ヨジ, クジ, サンプン).
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace numbers {

// The most digits read as one number (up to 9999兆...); longer runs are read
// digit by digit.
inline constexpr qsizetype kLongestNumber = 16;

struct Counter
{
    QString written;
    QString reading;
};

// The counter written at the start of text (the longest one: 番線 before 番),
// or nothing.
std::optional<Counter> counterAt(QStringView text);

// digits: ASCII digits only, 1..kLongestNumber of them. Leading zeros are
// not read (05 reads as 5).
QString reading(QStringView digits);
// The number with the counter written after it, with their sound changes.
QString withCounter(QStringView digits, const QString& counter);

// Each digit by its name as in a telephone number (ゼロ, イチ, ニー, ...).
QString digitByDigit(QStringView digits);

} // namespace numbers

// Numbers and counters as a listener expects them, and readings compared as
// they are heard.
#include "reading/Numbers.h"
#include "reading/Kana.h"

#include <gtest/gtest.h>

namespace {

// Checks number readings row by row from a table, then how a counter is found at the start of a
// text, how digits are read singly, and which kana spellings count as the same sound. A row with
// an empty counter goes through numbers::reading, the others through numbers::withCounter. The
// strings are kept as UTF-8 bytes and converted to QString for the calls.
struct Case
{
    // Text and not an integer, so that leading zeros can be tested: "007" reads like "7".
    const char* digits;
    const char* counter; // "" for the number alone
    // The full expected reading in katakana, including any change in the number itself: 20 with 歳
    // is ハタチ, but with 歳児 it is ニジュッサイジ.
    const char* reading;
};

// The sound changes a number makes alone and with each counter.
const Case kCases[] = {
    {"0", "", "ゼロ"},
    {"7", "", "ナナ"},
    {"10", "", "ジュウ"},
    {"120", "", "ヒャクニジュウ"},
    {"300", "", "サンビャク"},
    {"600", "", "ロッピャク"},
    {"800", "", "ハッピャク"},
    {"1000", "", "セン"},
    {"3000", "", "サンゼン"},
    {"8000", "", "ハッセン"},
    {"10000", "", "イチマン"},
    {"10001", "", "イチマンイチ"},
    {"20500", "", "ニマンゴヒャク"},
    {"10000000", "", "イッセンマン"},
    {"100000000", "", "イチオク"},
    {"007", "", "ナナ"},
    {"1", "丁目", "イッチョウメ"},
    {"2", "丁目", "ニチョウメ"},
    {"4", "丁目", "ヨンチョウメ"},
    {"8", "丁目", "ハッチョウメ"},
    {"10", "丁目", "ジュッチョウメ"},
    {"11", "丁目", "ジュウイッチョウメ"},
    {"1", "番", "イチバン"},
    {"4", "番線", "ヨンバンセン"},
    {"9", "番地", "キュウバンチ"},
    {"7", "号", "ナナゴウ"},
    {"120", "系統", "ヒャクニジュッケイトウ"},
    {"1", "系統", "イッケイトウ"},
    {"6", "系統", "ロッケイトウ"},
    {"100", "系統", "ヒャッケイトウ"},
    {"4", "円", "ヨエン"},
    {"210", "円", "ニヒャクジュウエン"},
    {"1000", "円", "センエン"},
    {"4", "時", "ヨジ"},
    {"7", "時", "シチジ"},
    {"9", "時", "クジ"},
    {"14", "時", "ジュウヨジ"},
    {"1", "分", "イップン"},
    {"2", "分", "ニフン"},
    {"3", "分", "サンプン"},
    {"4", "分", "ヨンプン"},
    {"6", "分", "ロップン"},
    {"10", "分", "ジュップン"},
    {"30", "分", "サンジュップン"},
    {"45", "分", "ヨンジュウゴフン"},
    {"1", "歳", "イッサイ"},
    {"8", "歳", "ハッサイ"},
    {"20", "歳", "ハタチ"},
    {"4", "条", "ヨジョウ"},
    {"9", "条", "クジョウ"},
    {"1", "線", "イッセン"},
    {"3", "区", "サンク"},
    {"6", "区", "ロック"},
    // a counter with what follows it
    {"3", "時間", "サンジカン"},
    {"4", "時間", "ヨジカン"},
    {"10", "分間", "ジュップンカン"},
    {"3", "番目", "サンバンメ"},
    {"2", "号車", "ニゴウシャ"},
    {"1", "区間", "イックカン"},
    {"5", "円玉", "ゴエンダマ"},
    {"20", "歳児", "ニジュッサイジ"},
};

} // namespace

TEST(Numbers, ReadingsWithTheirSoundChanges)
{
    for (const Case& c : kCases) {
        const QString digits = QString::fromUtf8(c.digits);
        const QString counter = QString::fromUtf8(c.counter);
        const QString got =
            counter.isEmpty() ? numbers::reading(digits) : numbers::withCounter(digits, counter);
        // Compared as UTF-8 so that a failure prints readable kana; the digits and counter
        // appended to the message identify the row.
        EXPECT_EQ(got.toStdString(), c.reading) << c.digits << c.counter;
    }
}

TEST(Numbers, TheLongestCounterIsFound)
{
    // 番 also matches here, so taking the first counter that fits could give the shorter one and
    // leave 線 unread.
    EXPECT_EQ(numbers::counterAt(u"番線のりば")->written, QStringLiteral("番線"));
    EXPECT_EQ(numbers::counterAt(u"番地")->written, QStringLiteral("番地"));
    EXPECT_EQ(numbers::counterAt(u"番です")->written, QStringLiteral("番"));
    EXPECT_EQ(numbers::counterAt(u"時間です")->written, QStringLiteral("時間"));
    // A text that starts with no known counter gives an empty optional, so callers must test the
    // result before using it.
    EXPECT_FALSE(numbers::counterAt(u"です").has_value());
}

TEST(Numbers, DigitByDigitAsInATelephoneNumber)
{
    // Short digit names are lengthened: 5 becomes ゴー and 2 becomes ニー, while ゼロ and ハチ stay as
    // they are.
    EXPECT_EQ(numbers::digitByDigit(u"0582"), QStringLiteral("ゼロゴーハチニー"));
    // 9 ends in a long mark here, unlike the キュウ that it takes before 番地 in the table.
    EXPECT_EQ(numbers::digitByDigit(u"9"), QStringLiteral("キュー"));
}

TEST(Kana, ReadingsComparedAsHeard)
{
    // The pairs a listener does not tell apart.
    EXPECT_EQ(kana::spokenKey(QStringLiteral("とうきょう")),
              kana::spokenKey(QStringLiteral("トーキョー")));
    // えい counts as a long エ, so both sides end in the same key.
    EXPECT_EQ(kana::spokenKey(QStringLiteral("えいが")), kana::spokenKey(QStringLiteral("エーガ")));
    EXPECT_EQ(kana::spokenKey(QStringLiteral("みかづき")),
              kana::spokenKey(QStringLiteral("ミカズキ")));
    // ぢ and ジ share one sound, as づ and ズ do in the pair above.
    EXPECT_EQ(kana::spokenKey(QStringLiteral("はなぢ")), kana::spokenKey(QStringLiteral("ハナジ")));
    // The key is in katakana, and the middle dot and the brackets are dropped from it.
    EXPECT_EQ(kana::spokenKey(QStringLiteral("ぎふ・えき（きた）")),
              QStringLiteral("ギフエキキタ"));
    // And those a listener does.
    EXPECT_NE(kana::spokenKey(QStringLiteral("おばさん")),
              kana::spokenKey(QStringLiteral("オバーサン")));
    // Voicing is kept: ハ and バ are different sounds to a listener.
    EXPECT_NE(kana::spokenKey(QStringLiteral("ハシ")), kana::spokenKey(QStringLiteral("バシ")));
    // オオ and オー only with doubled vowels counted as long.
    EXPECT_NE(kana::spokenKey(QStringLiteral("おおの")), kana::spokenKey(QStringLiteral("オーノ")));
    // The second argument has to be the same on both sides, since it changes how the key is
    // formed.
    EXPECT_EQ(kana::spokenKey(QStringLiteral("おおの"), true),
              kana::spokenKey(QStringLiteral("オーノ"), true));
}

/*
 * Holds the conversions between QString and code page 932 to fixed bytes, then tests their edges:
 * characters the page lacks, broken bytes, and byte positions inside a character. Two
 * parameterised suites run tables of cases, one for encoding and one for MidB_ASCII(). The other
 * tests check that encoding, decoding, isCanonical() and firstUnmappable() agree with one another.
 */
#include "text/Sjis.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct EncodeCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    QString text;
    QByteArray bytes;
};

class SjisEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(SjisEncode, EncodesAsCodePage932)
{
    const EncodeCase& c = GetParam();
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(sjis::fromUnicode(c.text).toHex(' '), c.bytes.toHex(' '));
}

// The emoji is two UTF-16 units but must give a single question mark: 91 4f for 前, 3f, then 8c e3
// for 後. A converter working unit by unit would write 3f twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, SjisEncode,
    ::testing::Values(EncodeCase{"Ascii", QStringLiteral("C:\\fare"), QByteArray("C:\\fare")},
                      EncodeCase{"StationKanji", QStringLiteral("駅"), QByteArray::fromHex("8977")},
                      EncodeCase{"HalfWidthKana", QStringLiteral("ｱ"), QByteArray::fromHex("b1")},
                      EncodeCase{"IbmExtension", QStringLiteral("髙"), QByteArray::fromHex("fbfc")},
                      EncodeCase{"VerticalStroke", QStringLiteral("丨"),
                                 QByteArray::fromHex("fa68")},
                      EncodeCase{"OutsideCodePageIsOneQuestionMark", QStringLiteral("a\u00e9b"),
                                 QByteArray("a?b")},
                      EncodeCase{"EmojiIsOneQuestionMark", QStringLiteral("前\U0001F68C後"),
                                 QByteArray::fromHex("914f3f8ce3")},
                      EncodeCase{"Empty", QString(), QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sjis, JapaneseStopNamesRoundTrip)
{
    // Full-width letters and half-width kana have codes of their own in the page, so folding
    // either into its usual form would break the round trip.
    const QStringList names = {QStringLiteral("系統選別中"), QStringLiteral("市役所前"),
                               QStringLiteral("ＪＲ駅東口（バスターミナル）"),
                               QStringLiteral("ﾊﾞｽ停"), QStringLiteral("一丁目")};
    for (const QString& name : names) {
        const QByteArray bytes = sjis::fromUnicode(name);
        EXPECT_EQ(sjis::toUnicode(bytes), name);
        EXPECT_TRUE(sjis::isCanonical(bytes)) << name.toStdString();
    }
}

// ASCII text takes a shorter way than text with other characters; both give
// the code page's bytes.
TEST(Sjis, AsciiConvertsAsThroughTheCodePage)
{
    QByteArray bytes;
    // All 128 values, with NUL and the control characters. 5c and 7e matter too, as some Shift-JIS
    // tables turn them into a yen sign and an overline.
    for (int c = 0; c < 0x80; ++c)
        bytes.append(static_cast<char>(c));
    const QString text = QString::fromLatin1(bytes);
    const QByteArray kanji = QByteArray::fromHex("8977"); // 駅
    // One kanji at the end is enough to take the whole text off the ASCII way.
    EXPECT_EQ(sjis::fromUnicode(text + QStringLiteral("駅")), bytes + kanji);
    EXPECT_EQ(sjis::fromUnicode(text), bytes);
    EXPECT_EQ(sjis::toUnicode(bytes + kanji), text + QStringLiteral("駅"));
    EXPECT_EQ(sjis::toUnicode(bytes), text);
    EXPECT_TRUE(sjis::isCanonical(bytes));
    EXPECT_TRUE(sjis::firstUnmappable(text).isNull());
}

TEST(Sjis, ReplacedCharacterCountsOneByte)
{
    // é becomes 3f and 駅 is 89 77, three bytes together; decoding cannot bring the é back.
    const QByteArray bytes = sjis::fromUnicode(QStringLiteral("é駅"));
    EXPECT_EQ(LenB_ASCII(bytes), 3);
    EXPECT_EQ(sjis::toUnicode(bytes), QStringLiteral("?駅"));
}

TEST(Sjis, InvalidBytesDecodeVisibly)
{
    // A lone lead byte, an undefined lead byte and a lead byte at the end.
    const QString text = sjis::toUnicode(QByteArray::fromHex("41 81 20 42 a0 43 89"));
    // 20 cannot follow the lead byte 81, a0 is undefined, and 89 has nothing after it: one U+FFFD
    // each. B and C must survive, so a bad byte may not swallow the letter behind it.
    EXPECT_EQ(text.count(QChar(0xFFFD)), 3) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u'A'));
    EXPECT_TRUE(text.contains(u'B'));
    EXPECT_TRUE(text.contains(u'C'));
    EXPECT_FALSE(sjis::isCanonical(QByteArray::fromHex("81")));
}

TEST(Sjis, FirstUnmappableNamesTheCharacter)
{
    EXPECT_TRUE(sjis::firstUnmappable(QStringLiteral("市役所前")).isNull());
    // Two characters here have no code. The first is returned, and whole, with both halves of its
    // surrogate pair.
    EXPECT_EQ(sjis::firstUnmappable(QStringLiteral("駅\U0001F68C前é")),
              QStringLiteral("\U0001F68C"));
}

struct MidCase
{
    const char* name;
    // Counted in bytes from 1, not in characters.
    int start;
    int length;
    QByteArray expected;
};

class MidB : public ::testing::TestWithParam<MidCase>
{
};

TEST_P(MidB, TakesBytesFromOneBasedStart)
{
    // 系 統 A : bytes 8c 6e 93 9d 41
    const QByteArray bytes = QByteArray::fromHex("8c6e939d41");
    const MidCase& c = GetParam();
    EXPECT_EQ(MidB_ASCII(bytes, c.start, c.length).toHex(), c.expected.toHex());
}

// With five bytes, start 2 and length 2 give 6e 93, the end of one character and the beginning of
// the next. Start 5 is cut short at the end and gives 41 alone. Start 6 or more, and start 0, give
// an empty result and no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidB,
    ::testing::Values(MidCase{"FirstUnit", 1, 2, QByteArray::fromHex("8c6e")},
                      MidCase{"OddStartSplitsACharacter", 2, 2, QByteArray::fromHex("6e93")},
                      MidCase{"LastOddByteAlone", 5, 2, QByteArray::fromHex("41")},
                      MidCase{"BeyondTheEnd", 7, 2, QByteArray()},
                      MidCase{"JustPastTheEnd", 6, 2, QByteArray()},
                      MidCase{"ZeroLength", 1, 0, QByteArray()},
                      MidCase{"StartZero", 0, 2, QByteArray()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

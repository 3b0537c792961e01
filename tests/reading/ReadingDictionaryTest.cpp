// The user's reading dictionary: both encodings, bad lines skipped and
// reported with their numbers, longest match, the route's file over the shared one.
#include "reading/ReadingDictionary.h"
#include "text/Sjis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses dictionary files from bytes or from a temporary folder and looks words up by the longest
// written form at the start of a text. Parsing yields both the entries and a list of problems with
// line numbers, so the tests check what was kept as well as what was reported. Lookups go through
// this helper, which turns a null match into an empty string, so a missing entry shows up as a
// failed comparison.
QString readingOf(const ReadingDictionary& d, const QString& text)
{
    const ReadingEntry* e = d.longestMatch(text);
    return e ? e->reading : QString();
}

// Writes the bytes unchanged, without line-end conversion. A failed ASSERT returns from this
// helper only, and the calling test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(ReadingDictionary, ShiftJisAndUtf8WithAMarkReadAlike)
{
    const QString text =
        QStringLiteral("桜橋,サクラバシ\r\n母恋,ぼこい\r\n\"柳津, 東\",ヤナイヅヒガシ\r\n");
    // The same text in both encodings; the three-byte mark at the front tells the parser that the
    // second is UTF-8.
    for (const QByteArray& bytes :
         {sjis::fromUnicode(text), QByteArray("\xEF\xBB\xBF") + text.toUtf8()}) {
        std::vector<ReadingDictionaryProblem> problems;
        const ReadingDictionary d =
            ReadingDictionary::parse(bytes, QStringLiteral("yomi.csv"), &problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(d.size(), 3u);
        // The match starts at the beginning of the text and need not cover it: 桜橋 is found in 桜橋前.
        EXPECT_EQ(readingOf(d, QStringLiteral("桜橋前")), QStringLiteral("サクラバシ"));
        // Hiragana readings come back in katakana.
        EXPECT_EQ(readingOf(d, QStringLiteral("母恋")), QStringLiteral("ボコイ"));
        // Quotes let the written form contain a comma, and the space after the comma is kept.
        EXPECT_EQ(readingOf(d, QStringLiteral("柳津, 東")), QStringLiteral("ヤナイヅヒガシ"));
        // Lines are counted from 1.
        EXPECT_EQ(d.find(QStringLiteral("母恋"))->line, 2);
    }
}

TEST(ReadingDictionary, BadLinesAreSkippedAndReportedTheRestKept)
{
    const QByteArray bytes = sjis::fromUnicode(QStringLiteral("# comment\r\n"
                                                              "桜橋,サクラバシ\r\n"
                                                              "御崎\r\n"
                                                              "灯台下,トウダイモト,余り\r\n"
                                                              ",カラ\r\n"
                                                              "東町,東町\r\n"
                                                              "\r\n"
                                                              "桜橋,オウキョウ\r\n"
                                                              "\"閉じない,ミサキ\r\n")) +
                             QByteArray("\x82\xA0\x81,\xFF\xFF\r\n") +
                             sjis::fromUnicode(QStringLiteral("母恋,ボコイ"));
    std::vector<ReadingDictionaryProblem> problems;
    const ReadingDictionary d = ReadingDictionary::parse(bytes, QString(), &problems);
    std::vector<int> lines;
    for (const auto& p : problems)
        lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(d.size(), 2u);
    EXPECT_EQ(readingOf(d, QStringLiteral("桜橋")), QStringLiteral("サクラバシ"))
        << "the first counts";
    EXPECT_EQ(readingOf(d, QStringLiteral("母恋")), QStringLiteral("ボコイ"))
        << "the last line, without a line break";
}

TEST(ReadingDictionary, LongestWrittenFormFirst)
{
    ReadingDictionary d;
    // The shorter form is added first, so a lookup that simply took the first matching entry would
    // fail below.
    d.add({QStringLiteral("岐阜"), QStringLiteral("ギフ"), {}, 1});
    d.add({QStringLiteral("岐阜大学"), QStringLiteral("ギフダイガク"), {}, 2});
    EXPECT_EQ(readingOf(d, QStringLiteral("岐阜大学前")), QStringLiteral("ギフダイガク"));
    // The longer form does not fit here, so the lookup falls back to the shorter one.
    EXPECT_EQ(readingOf(d, QStringLiteral("岐阜駅")), QStringLiteral("ギフ"));
    EXPECT_EQ(d.longestMatch(QStringLiteral("駅")), nullptr);
    // Full-width and half-width forms are one written form.
    d.add({QStringLiteral("ＪＡ前"), QStringLiteral("ジェイエイマエ"), {}, 3});
    EXPECT_EQ(readingOf(d, QStringLiteral("JA前")), QStringLiteral("ジェイエイマエ"));
}

TEST(ReadingDictionary, TheRoutesFileOverTheSharedOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    write(folder + QStringLiteral("yomi.csv"),
          sjis::fromUnicode(QStringLiteral("東町,ヒガシマチ\r\n御崎,ミサキ\r\n")));
    // The two files use different encodings, and this name is partly in capitals, so finding it
    // must not depend on case.
    write(folder + QStringLiteral("120YOMI.csv"),
          QByteArray("\xEF\xBB\xBF") + QStringLiteral("東町,ヒガシチョウ\n").toUtf8());
    const ReadingDictionary d = ReadingDictionary::forRoute(folder, QStringLiteral("120"));
    EXPECT_EQ(readingOf(d, QStringLiteral("東町")), QStringLiteral("ヒガシチョウ"));
    // The route's file lacks this word, so the shared entry still applies: files are merged word
    // by word, not replaced whole.
    EXPECT_EQ(readingOf(d, QStringLiteral("御崎")), QStringLiteral("ミサキ"));
    EXPECT_EQ(
        readingOf(ReadingDictionary::forRoute(folder, QStringLiteral("7")), QStringLiteral("東町")),
        QStringLiteral("ヒガシマチ"));

    // Neither file: no entries and no problem. A folder in its place: one problem.
    std::vector<ReadingDictionaryProblem> problems;
    EXPECT_TRUE(ReadingDictionary::read(folder + QStringLiteral("none.csv"), &problems).isEmpty());
    EXPECT_TRUE(problems.empty());
    // A folder exists under the name but cannot be read as a file, which is reported, unlike a
    // missing file.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("5yomi.csv")));
    EXPECT_TRUE(ReadingDictionary::read(folder + QStringLiteral("5yomi.csv"), &problems).isEmpty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
}

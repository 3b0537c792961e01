// The reading step on whole texts: the cases a listener hears wrong from
// MeCab alone, and the reasons it gives.
#include "reading/ReadingStep.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* text;
    const char* kana;
};

const std::unique_ptr<ReadingStep>& step()
{
    static const std::unique_ptr<ReadingStep> s = ReadingStep::open();
    return s;
}

} // namespace

TEST(ReadingStep, NumbersCountersSymbolsAndLetters)
{
    ASSERT_TRUE(step()) << "mecab-ipadic-utf8 is installed by scripts/install-deps";
    const Case cases[] = {
        // numbers and counters, Arabic, full-width and in kanji
        {"120系統", "ヒャクニジュッケイトウ"},
        {"１２０系統", "ヒャクニジュッケイトウ"},
        {"1000円", "センエン"},
        {"1,000円", "センエン"},
        {"10000", "イチマン"},
        {"柳津1丁目", "ヤナイズイッチョウメ"},
        {"本町二丁目", "ホンマチニチョウメ"},
        {"中島4丁目", "ナカジマヨンチョウメ"},
        {"一丁目", "イッチョウメ"},
        {"3番線", "サンバンセン"},
        {"12番地", "ジュウニバンチ"},
        {"北4条", "キタヨジョウ"},
        {"20歳", "ハタチ"},
        {"9時30分発", "クジサンジュップンハツ"},
        {"4時", "ヨジ"},
        {"2.5", "ニテンゴー"},
        // telephone numbers digit by digit; an address's numbers joined by ノ
        {"058-262-1234", "ゼロゴーハチ、ニーロクニー、イチニーサンヨン"},
        {"0120", "ゼロイチニーゼロ"},
        {"3-1-5", "サンノイチノゴ"},
        // symbols: a range, separators as pauses or nothing
        {"９時～１７時", "クジカラジュウシチジ"},
        {"9時〜17時", "クジカラジュウシチジ"},
        {"～", ""},
        {"市役所・県庁", "シヤクショ、ケンチョー"},
        {"市役所／県庁", "シヤクショ、ケンチョー"},
        {"（市役所）", "シヤクショ"},
        {"市役所（北口）", "シヤクショ、キタグチ"},
        {"Ａ＆Ｂ", "エーアンドビー"},
        // Latin abbreviations by the letters' Japanese names
        {"NHK前", "エヌエイチケーマエ"},
        {"ＪＲ岐阜駅", "ジェイアールギフエキ"},
        {"ICカード", "アイシーカード"},
        // words the IPA dictionary misreads in announcements
        {"お降りの方は", "オオリノカタワ"},
        {"桜橋", "サクラバシ"},
        {"灯台下", "トーダイシタ"},
        {"月見町", "ツキミチョウ"},
        {"髙田", "タカダ"},
        {"八幡宮", "ハチマングー"},
        {"円光寺前", "エンコージマエ"},
        {"若葉台", "ワカバダイ"},
        {"下六条", "シモロクジョー"},
        // kana, particles and long vowels as MeCab says them
        {"次は、市役所前です。", "ツギワ、シヤクショマエデス。"},
        {"夕日ヶ浦", "ユーヒガウラ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step()->kana(QString::fromUtf8(c.text)).toStdString(), c.kana) << c.text;
}

TEST(ReadingStep, TheDictionaryComesFirstAndEveryPartSaysWhy)
{
    ASSERT_TRUE(step());
    ReadingDictionary d;
    d.add({QStringLiteral("御崎"), QStringLiteral("ミサキ"), QStringLiteral("yomi.csv"), 4});
    d.add({QStringLiteral("御崎公園"), QStringLiteral("ミサキコウエン"),
           QStringLiteral("120yomi.csv"), 1});
    d.add({QStringLiteral("3丁目"), QStringLiteral("サンチョーメ"), QStringLiteral("yomi.csv"), 5});
    EXPECT_EQ(step()->kana(QStringLiteral("御崎"), d), QStringLiteral("ミサキ"));
    const Reading r = step()->read(QStringLiteral("次は御崎公園3丁目、10番です"), d);
    EXPECT_EQ(r.kana, QStringLiteral("ツギワミサキコウエンサンチョーメ、ジュウバンデス"));
    QStringList why;
    for (const ReadingPart& p : r.parts)
        why << p.written + u'=' + sourceText(p);
    EXPECT_EQ(why, (QStringList{QStringLiteral("次=MeCab"), QStringLiteral("は=MeCab"),
                                QStringLiteral("御崎公園=dictionary 120yomi.csv:1"),
                                QStringLiteral("3丁目=dictionary yomi.csv:5"),
                                QStringLiteral("、=as written"),
                                QStringLiteral("10番=rule: number with the counter 番"),
                                QStringLiteral("です=MeCab")}));
    // Without the dictionary MeCab reads the name its own way.
    EXPECT_NE(step()->kana(QStringLiteral("御崎")), QStringLiteral("ミサキ"));
}

TEST(ReadingStep, MecabAloneIsTheBaseline)
{
    ASSERT_TRUE(step());
    EXPECT_EQ(step()->mecabOnly(QStringLiteral("桜橋")), QStringLiteral("サクラキョー"));
    EXPECT_EQ(step()->mecabOnly(QStringLiteral("1丁目")), QStringLiteral("1チョーメ"));
}

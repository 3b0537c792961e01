// vanta-hy3 reading, check of a reading dictionary, and the published readings
// of a GTFS-JP feed written as the route's reading dictionary.
#include "GtfsFixture.h"
#include "reading/Kana.h"
#include "reading/ReadingStep.h"
#include "sound/TapeData.h"
#include "text/Sjis.h"
#include "tools/Hy3Tool.h"

#include "ToolFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hy3;

namespace {

// Adds to the shared file helpers a way to compare the output line by line. The tests work on the
// CommandResult that runCommand returns, without starting a process.
class ReadingTool : public ToolFiles
{
protected:
    static QStringList lines(const CommandResult& r)
    {
        // The output ends with a line break, which would otherwise leave an empty last entry in
        // every list. Blank lines in between are dropped as well.
        return QString::fromUtf8(r.standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
};

// One route over three stops; translations.txt in the form given.
GtfsFiles feedWith(const QByteArray& translations)
{
    // Maps each file name of the feed to its content. Apart from the translations every feed is
    // the same, so differences between results come from the readings.
    GtfsFiles f;
    f["agency.txt"] = "agency_id,agency_name,agency_url,agency_timezone\n"
                      "A,みさきバス,https://example.jp/,Asia/Tokyo\n";
    // All stops lie in zone Z1, so the single fare below covers every pair. The brackets in the
    // third name are there for the reading, which has to turn them into a pause.
    f["stops.txt"] = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n"
                     "S1,御崎,35.1,139.1,Z1\n"
                     "S2,母恋,35.1,139.1,Z1\n"
                     "S3,桜橋（北）,35.1,139.1,Z1\n";
    f["routes.txt"] = "route_id,agency_id,route_short_name,route_long_name,route_type\n"
                      "R1,A,1,岬線,3\n";
    f["trips.txt"] = "route_id,service_id,trip_id\nR1,WD,T1\n";
    f["stop_times.txt"] = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                          "T1,08:00:00,08:00:00,S1,1\n"
                          "T1,08:04:00,08:04:00,S2,2\n"
                          "T1,08:06:00,08:06:00,S3,3\n";
    f["fare_attributes.txt"] = "fare_id,price,currency_type,payment_method,transfers\n"
                               "F1,200,JPY,0,0\n";
    f["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id\nF1,R1,Z1,Z1\n";
    // Empty translations leave the file out altogether, instead of adding an empty one.
    if (!translations.isEmpty())
        f["translations.txt"] = translations;
    return f;
}

} // namespace

TEST_F(ReadingTool, TextKatakanaFirstThenTheReasons)
{
    // The second line has a written form but no reading. It is skipped with a warning, while the
    // line before it stays in use.
    write(QStringLiteral("yomi.csv"), sjis::fromUnicode(QStringLiteral("御崎,ミサキ\r\n母恋\r\n")));
    // The reading is in hiragana on purpose: the output further down has to show it as ボコイ, in
    // katakana.
    write(QStringLiteral("120yomi.csv"), sjis::fromUnicode(QStringLiteral("母恋,ぼこい\r\n")));
    // No route is named here, so only the shared yomi.csv counts. The は after 次 is a particle and
    // is read ワ, and 120 before 系統 contracts to ヒャクニジュッ.
    CommandResult r = runCommand({QStringLiteral("reading"), QStringLiteral("--folder"),
                                  m_dir.path(), QStringLiteral("次は御崎、120系統")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(QString::fromUtf8(r.standardOutput),
              QStringLiteral("ツギワミサキ、ヒャクニジュッケイトウ\n"));
    // The shared file's bad line is named; the rest of it counts.
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].endsWith(QStringLiteral("yomi.csv:2: warning: 1 field(s); a line "
                                                      "holds a written form and its reading: "
                                                      "桜橋,サクラバシ; the line is skipped")))
        << joined(r);

    // With the route given, 120yomi.csv joins the shared dictionary, and the text takes one
    // reading from each of them.
    r = runCommand({QStringLiteral("reading"), QStringLiteral("--why"), QStringLiteral("--folder"),
                    m_dir.path(), QStringLiteral("--route"), QStringLiteral("120"),
                    QStringLiteral("母恋・御崎")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // The reading comes first, then one indented line for each piece: the written form, its
    // reading and the source, separated by tabs. A dictionary source names the file and the line,
    // a rule says what it does.
    EXPECT_EQ(lines(r), (QStringList{QStringLiteral("ボコイ、ミサキ"),
                                     QStringLiteral("  母恋\tボコイ\tdictionary 120yomi.csv:1"),
                                     QStringLiteral("  ・\t、\trule: separator, a pause"),
                                     QStringLiteral("  御崎\tミサキ\tdictionary yomi.csv:1")}));
}

TEST_F(ReadingTool, EveryEntryOfAnAnnouncementFileWithTheDictionariesBesideIt)
{
    // The capital letters in 7TP.csv must not keep the tool from finding route 7's dictionary. The
    // second entry has a comma inside quotes, which has to stay part of the text.
    const QString tape = write(QStringLiteral("7TP.csv"),
                               sjis::fromUnicode(QStringLiteral("次は、御崎です。,1,0\r\n"
                                                                "\"9時～17時, 4番線\",0,0\r\n")));
    // This dictionary is UTF-8 with a byte order mark and plain line feeds, where the other tests
    // use Shift-JIS. Both forms have to be read.
    write(QStringLiteral("7yomi.csv"),
          QByteArray("\xEF\xBB\xBF") + QStringLiteral("御崎,ミサキ\n").toUtf8());
    CommandResult r = runCommand({QStringLiteral("reading"), QStringLiteral("--file"), tape});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // Each line holds the entry's number, the text as written and its reading. The wave between
    // the two times is spoken as カラ.
    EXPECT_EQ(
        lines(r),
        (QStringList{QStringLiteral("1\t次は、御崎です。\tツギワ、ミサキデス。"),
                     QStringLiteral("2\t9時～17時, 4番線\tクジカラジュウシチジ, ヨンバンセン")}));

    // A file the display refuses is named with its line.
    const QString bad = write(QStringLiteral("8tp.csv"), QByteArray("a,1\r\n"));
    // The entry has two fields, one fewer than the entries of the file above, so the whole command
    // fails instead of skipping the line.
    r = runCommand({QStringLiteral("reading"), QStringLiteral("--file"), bad});
    EXPECT_EQ(r.exitCode, ExitBadInput);
    EXPECT_TRUE(joined(r).find("8tp.csv:1:") != std::string::npos) << joined(r);
}

TEST_F(ReadingTool, CheckNamesEveryBadLineOfADictionary)
{
    // The line that starts with # is a note and not a reading, so the count is 1.
    const QString good = write(QStringLiteral("yomi.csv"),
                               sjis::fromUnicode(QStringLiteral("御崎,ミサキ\r\n# note\r\n")));
    CommandResult r = runCommand({QStringLiteral("check"), good});
    EXPECT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(r.standardOutput.toStdString(),
              (good + QStringLiteral(": a reading dictionary: 1 reading(s)\n")).toStdString());

    // The mixed case of the name shows that a file is recognised as a dictionary whatever its
    // capitals.
    const QString bad = write(QStringLiteral("12Yomi.CSV"),
                              sjis::fromUnicode(QStringLiteral("御崎,ミサキ\r\n母恋,母恋\r\n"
                                                               "桜橋,サクラバシ,x\r\n")));
    r = runCommand({QStringLiteral("check"), bad});
    EXPECT_EQ(r.exitCode, ExitBadInput);
    // Both bad lines are named in one run, in file order. What the reading command only warns
    // about and skips is an error here, with exit code ExitBadInput.
    EXPECT_EQ(r.messages,
              (QStringList{bad + QStringLiteral(":2: the reading \"母恋\" is not kana"),
                           bad + QStringLiteral(":3: 3 field(s); a line holds a written form and "
                                                "its reading: 桜橋,サクラバシ")}));
}

TEST_F(ReadingTool, UsageErrors)
{
    // In turn: no text, two texts, --file without a name, a file together with a text, and an
    // unknown option. The test creates no 1tp.csv, so the arguments have to be judged before any
    // file is read.
    for (const QStringList& args :
         {QStringList{QStringLiteral("reading")},
          QStringList{QStringLiteral("reading"), QStringLiteral("a"), QStringLiteral("b")},
          QStringList{QStringLiteral("reading"), QStringLiteral("--file")},
          QStringList{QStringLiteral("reading"), QStringLiteral("--file"),
                      QStringLiteral("1tp.csv"), QStringLiteral("text")},
          QStringList{QStringLiteral("reading"), QStringLiteral("--loud"), QStringLiteral("a")}})
        EXPECT_EQ(runCommand(args).exitCode, ExitUsage) << args.join(u' ').toStdString();
}

TEST_F(ReadingTool, PublishedReadingsBecomeTheRoutesDictionaryInEitherForm)
{
    // Opened once and used in both rounds of the loop. The dictionary is passed with each call, so
    // the readings of one round do not carry over through it.
    const auto step = ReadingStep::open();
    ASSERT_TRUE(step);
    // The older form keys a reading by the text, the newer by record or by value.
    const QByteArray older = "trans_id,lang,translation\n"
                             "御崎,ja,御崎\n"
                             "御崎,ja-Hrkt,みさき\n"
                             "母恋,ja-Hrkt,ぼこい\n"
                             "母恋,en,Bokoi\n"
                             "桜橋（北）,ja-Hrkt,さくらばし（きた）\n";
    // S1 and S3 are keyed by record_id and 母恋 by field_value. The reading of the route's name
    // belongs to no stop and must stay out of the count.
    const QByteArray newer =
        "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
        "stops,stop_name,ja-Hrkt,みさき,S1,,\n"
        "stops,stop_name,ja-Hrkt,ぼこい,,,母恋\n"
        "stops,stop_name,en,Sakurabashi,S3,,\n"
        "routes,route_long_name,ja-Hrkt,みさきせん,R1,,\n"
        "stops,stop_name,ja-Hrkt,さくらばし（きた）,S3,,\n";
    for (const QByteArray& translations : {older, newer}) {
        // A fresh folder for each form, so the dictionary written in the first round cannot supply
        // the readings of the second.
        QTemporaryDir dir;
        ASSERT_TRUE(writeGtfsFolder(dir.filePath(QStringLiteral("feed")), feedWith(translations)));
        const QString out = dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(out));
        // What the user wrote in the route's dictionary before stays.
        QFile kept(QDir(out).filePath(QStringLiteral("5yomi.csv")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        // The feed publishes ぼこい for this stop. The user's different reading shows which of the
        // two wins.
        kept.write(sjis::fromUnicode(QStringLiteral("母恋,ハハコイ\r\n")));
        // Closed before the command runs, so that the import finds the line in the file and not in
        // a buffer.
        kept.close();

        const CommandResult r =
            runCommand({QStringLiteral("gtfs"), dir.filePath(QStringLiteral("feed")),
                        QStringLiteral("--route"), QStringLiteral("R1"), out, QStringLiteral("5")});
        ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
        // Three readings are published: those of 御崎 and 桜橋（北） are new, and 母恋 was already there.
        // That gives 2 added and 1 kept in both forms.
        EXPECT_TRUE(QString::fromUtf8(r.standardOutput)
                        .contains(QStringLiteral("5yomi.csv: 2 published reading(s) of stop "
                                                 "names added, 1 kept as the file had them")))
            << r.standardOutput.toStdString();

        // The announcements keep the written names; spoken, they read as published.
        const TapeData tape = TapeData::read(QDir(out).filePath(QStringLiteral("5tp.csv")));
        ASSERT_TRUE(tape.ok());
        // Three stops give two announcements, one each for the second and the third stop.
        ASSERT_EQ(tape.entries.size(), 2u);
        EXPECT_EQ(tape.entries[1].Text, QStringLiteral("次は、桜橋（北）です。"));
        const ReadingDictionary dict = ReadingDictionary::forRoute(out + u'/', QStringLiteral("5"));
        // Entry 0 announces 母恋, and it is spoken with the user's reading.
        EXPECT_EQ(step->kana(tape.entries[0].Text, dict), QStringLiteral("ツギワ、ハハコイデス。"));
        // The opening bracket becomes a pause and the closing one is not spoken.
        EXPECT_EQ(step->kana(tape.entries[1].Text, dict),
                  QStringLiteral("ツギワ、サクラバシ、キタデス。"));
        // The first stop is not announced, so its reading is looked up directly. The published みさき
        // comes back as katakana.
        EXPECT_EQ(step->kana(QStringLiteral("御崎"), dict), QStringLiteral("ミサキ"));
    }

    // A feed without readings writes no dictionary.
    QTemporaryDir dir;
    // Without translations.txt the import must still succeed, and it may not leave an empty
    // dictionary behind.
    ASSERT_TRUE(writeGtfsFolder(dir.filePath(QStringLiteral("feed")), feedWith({})));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const CommandResult r =
        runCommand({QStringLiteral("gtfs"), dir.filePath(QStringLiteral("feed")),
                    QStringLiteral("--route"), QStringLiteral("R1"), out, QStringLiteral("5")});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("5yomi.csv"))));
}

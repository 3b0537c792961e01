// The commands end to end on files: round trips, every refused input with its
// located message, and outputs that are never left half-written.
#include "FareFixture.h"
#include "text/Sjis.h"
#include "tools/CsvText.h"
#include "tools/Hy3Tool.h"

#include "ToolFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hy3;

namespace {

// Drives the command-line tool through runCommand() on real files in a temporary folder and checks
// the exit code, the messages, the standard output and the bytes left on disk. A test writes an
// input with write(), which gives back its path, names an output with path(), runs a command and
// reads the result with read() or parses it with parseFareFile(). The tests share the fixture's
// folder m_dir, whose listing shows whether a refused or failed run left a stray file. Expected
// messages are spelled out with line, column or byte offset, so a change in wording or counting
// shows up here. Some tests also change process-wide state or create pipes and links, and must
// undo that themselves.
class Hy3Command : public ToolFiles
{
};

// Puts one character between two literals. A NUL cannot simply be written inside them, because
// fromUtf8() on a plain char pointer stops at the first zero byte and would drop the rest of the
// text.
QString withChar(const char* before, char16_t c, const char* after)
{
    return QString::fromUtf8(before) + QChar(c) + QString::fromUtf8(after);
}

QString stopTable(int stops)
{
    QString text = QStringLiteral("StopName,SeiriNum,1\n");
    // The single arg() fills both %1 marks, so the number in the stop's name is also its ticket
    // number: the third line reads 停留所2,2,170.
    for (int i = 1; i <= stops; ++i)
        text += QStringLiteral("停留所%1,%1,170\n").arg(i);
    return text;
}

} // namespace

// The input is already written the way dump writes it, so the output can be compared as text, with
// no normalising of quotes, zeros or columns.
TEST_F(Hy3Command, BuildThenDumpGivesTheCsvBack)
{
    // The dump's own layout: 24 columns named at least, trailing zeros left off.
    QString csv = QStringLiteral("停留所名,整理券番号");
    // Going up to 30 passes the 24 columns that are named in any case, so the header has to grow
    // to the highest column in use.
    for (int k = 1; k <= 30; ++k)
        csv += QStringLiteral(",%1").arg(k);
    // The first stop fills all 30 columns: 170, 0 and -1, then 26 zeros, then 1 in column 30.
    // Those zeros must survive because a value follows them, while the later rows stop at their
    // last value. The other rows cover a name with a comma and doubled quotes, an empty name,
    // which is written as a quoted empty field, and both ends of the 16-bit range.
    csv += QStringLiteral("\n駅前,1,170,0,-1") + QStringLiteral(",0").repeated(26) +
           QStringLiteral(",1\n" // column 30
                          "\"本町, \"\"北\"\"\",2,190,170\n"
                          "\"\",0\n"
                          "市民文化センター前,32767,-32768\n");
    const QString in = write(QStringLiteral("in.csv"), csv.toUtf8());
    const QString out = path(QStringLiteral("1.hy3"));

    const CommandResult built = runCommand({QStringLiteral("build"), in, out});
    ASSERT_EQ(built.exitCode, ExitOk) << joined(built);
    // Checked apart from the dump, so a build that lost a record is told from a dump that did.
    EXPECT_EQ(parseFareFile(read(out), 1).records.size(), 4u);

    const CommandResult dumped = runCommand({QStringLiteral("dump"), out});
    ASSERT_EQ(dumped.exitCode, ExitOk) << joined(dumped);
    EXPECT_TRUE(dumped.messages.isEmpty()) << joined(dumped);
    // With no --encoding given, the dump starts with a UTF-8 byte-order mark, which is the one
    // difference from the text that was built.
    EXPECT_EQ(dumped.standardOutput.toStdString(), "\xEF\xBB\xBF" + csv.toStdString());
}

// What a spreadsheet writes back after an edit: each encoding dump offers builds
// the same fare data file, byte for byte.
TEST_F(Hy3Command, DumpInEachEncodingBuildsTheSameFile)
{
    // The names are picked to strain the encodings: 髙 is a code page 932 extension beyond plain
    // JIS X 0208, the half-width kana take one byte each, and the last name needs quotes for its
    // comma.
    const QString csv = QStringLiteral("停留所名,整理券番号,1,2,3\n髙田橋,1,170\n"
                                       "ﾊﾞｽﾀｰﾐﾅﾙ,2,1200,170\n\"本町, 北\",3,1500,190,170\n");
    const QString original = path(QStringLiteral("1.hy3"));
    ASSERT_EQ(runCommand({QStringLiteral("build"), write(QStringLiteral("in.csv"), csv.toUtf8()),
                          original})
                  .exitCode,
              ExitOk);
    struct Case
    {
        const char* encoding;
        QByteArray start; // what the dump begins with
    };
    // The starts differ from one another, so they prove that the option took effect. The round
    // trip alone would also pass if dump ignored --encoding and wrote one encoding for all three.
    const Case cases[] = {
        {"utf-8-bom", QByteArray("\xEF\xBB\xBF") + "停留所名"},
        {"utf-8", QByteArray("停留所名")},
        {"shift-jis", sjis::fromUnicode(QStringLiteral("停留所名"))},
    };
    for (const Case& c : cases) {
        const CommandResult dumped = runCommand({QStringLiteral("dump"), QStringLiteral("--encoding"),
                                                 QString::fromLatin1(c.encoding), original});
        ASSERT_EQ(dumped.exitCode, ExitOk) << c.encoding << joined(dumped);
        EXPECT_TRUE(dumped.standardOutput.startsWith(c.start)) << c.encoding;
        // Each encoding gets its own file names, so a build that wrote nothing cannot be hidden by
        // the result of the round before.
        const QString again = path(QStringLiteral("again-%1.hy3").arg(c.encoding));
        const QString edited = write(QStringLiteral("dump-%1.csv").arg(c.encoding),
                                     dumped.standardOutput);
        // build is not told the encoding; it has to recognise each of the three from the bytes.
        ASSERT_EQ(runCommand({QStringLiteral("build"), edited, again}).exitCode, ExitOk)
            << c.encoding;
        EXPECT_EQ(read(again), read(original)) << c.encoding;
    }
    // An unknown encoding is a mistake in the command line, not in the file, hence ExitUsage and
    // not ExitBadInput. This call also covers the spelling with an equals sign.
    EXPECT_EQ(runCommand({QStringLiteral("dump"), QStringLiteral("--encoding=latin-1"), original})
                  .exitCode,
              ExitUsage);
}

// Cells as spreadsheets write them: full-width digits, a quoted "1,200", a header
// line above announcements; and the display's own announcement file told by its name.
TEST_F(Hy3Command, SpreadsheetInputs)
{
    // The full-width digits stand in three places: the header's column numbers, a ticket number
    // and the fares. If the header's were not understood, the fares would have no column to go to.
    const QString wide = write(QStringLiteral("wide.csv"),
                               QStringLiteral("停留所名,整理券番号,１,２\n駅前,１,０\n"
                                              "本町,２,\"1,200\",１７０\n")
                                   .toUtf8());
    const QString wideOut = path(QStringLiteral("wide.hy3"));
    ASSERT_EQ(runCommand({QStringLiteral("build"), wide, wideOut}).exitCode, ExitOk);
    const auto records = parseFareFile(read(wideOut), 1).records;
    // An ASSERT, because the next lines index records[1] and must not run on a shorter list.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].SeiriNum, 2);
    // The comma in the quoted "1,200" groups thousands; it neither splits the field nor ends the
    // number at 1.
    EXPECT_EQ(records[1].fare(1), 1200);
    EXPECT_EQ(records[1].fare(2), 170);

    struct TapeCase
    {
        // Also the name the file is written under, and so part of the test: check picks the kind
        // of file and the UTF-8 warning partly by it.
        const char* name;
        QByteArray bytes;
        const char* holds; // what check reports, or nullptr when it refuses
        bool warnsUtf8;
    };
    // Kept as UTF-8 bytes so the same list can be tried as it is, behind a byte-order mark and
    // converted to Shift-JIS. The header line is not counted: the result is 1 announcement, not 2.
    const QByteArray withHeader = "アナウンス,連動,効果音\n\"次は、本町です。\",1,0\n";
    // notes.csv and 120TP.CSV are both UTF-8, but the warning is due just for the second, whose
    // name marks it as the display's own file. The upper-case name shows that letter case does not
    // matter. 7tp.csv holds a stop-like row with four fields and is still read as announcements,
    // so it is refused as well as warned about.
    const TapeCase cases[] = {
        {"notes.csv", withHeader, "an announcement list for tape: 1 announcement(s)", false},
        {"bom.csv", "\xEF\xBB\xBF" + withHeader, "an announcement list for tape: 1 announcement(s)",
         false},
        {"sjis.csv", sjis::fromUnicode(QString::fromUtf8(withHeader)),
         "an announcement list for tape: 1 announcement(s)", false},
        {"english.csv", "text,link,sound\nHello,0,0\n",
         "an announcement list for tape: 1 announcement(s)", false},
        // The display's own file: Shift-JIS is what it reads; UTF-8 is warned of.
        {"120tp.csv", sjis::fromUnicode(QStringLiteral("\"次は、本町です。\",1,0\r\n")),
         "an announcement list for tape: 1 announcement(s)", false},
        {"120TP.CSV", QByteArray("\"次は、本町です。\",1,0\r\n"),
         "an announcement list for tape: 1 announcement(s)", true},
        // By its name a file is an announcement file even when its lines are not.
        {"7tp.csv", "駅前,1,170,190\n", nullptr, true},
    };
    for (const TapeCase& c : cases) {
        const QString in = write(QString::fromLatin1(c.name), c.bytes);
        const CommandResult r = runCommand({QStringLiteral("check"), in});
        // Looks through the messages and not the standard output, since the warning must not mix
        // with the report of what the file holds.
        const bool warned = QString::fromStdString(joined(r)).contains(QStringLiteral("is UTF-8"));
        EXPECT_EQ(warned, c.warnsUtf8) << c.name << joined(r);
        if (c.holds) {
            EXPECT_EQ(r.exitCode, ExitOk) << c.name << joined(r);
            EXPECT_TRUE(QString::fromUtf8(r.standardOutput).contains(QString::fromUtf8(c.holds)))
                << c.name << r.standardOutput.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, ExitBadInput) << c.name;
            // The refusal has to say which kind of file was assumed; otherwise someone who gave a
            // stop table an announcement file's name could not tell why it fails.
            EXPECT_TRUE(QString::fromStdString(joined(r)).contains(QStringLiteral("read as an announcement list")))
                << c.name << joined(r);
        }
    }

    // tape turns the UTF-8 announcement file into the Shift-JIS one the display reads.
    const QString utf8Tape = write(QStringLiteral("55tp.csv"), "\"次は、本町です。\",1,0\r\n");
    // Input and output are the same path, so the command must have read the whole input before the
    // output takes its place.
    ASSERT_EQ(runCommand({QStringLiteral("tape"), utf8Tape, utf8Tape}).exitCode, ExitOk);
    EXPECT_EQ(read(utf8Tape), sjis::fromUnicode(QStringLiteral("\"次は、本町です。\",1,0\r\n")));
}

// The same text goes in under two encodings, with shortened header names, and must give identical
// fare data files.
TEST_F(Hy3Command, ShiftJisAndBomUtf8InputsBuildTheSameFile)
{
    const QString csv = QStringLiteral("停名,整理券,1,2\n髙田橋,1,170\nﾊﾞｽﾀｰﾐﾅﾙ,2,190,170\n");
    const QString utf8In = write(QStringLiteral("bom.csv"), "\xEF\xBB\xBF" + csv.toUtf8());
    const QString sjisIn = write(QStringLiteral("sjis.csv"), sjis::fromUnicode(csv));
    ASSERT_EQ(runCommand({QStringLiteral("build"), utf8In, path(QStringLiteral("a.hy3"))}).exitCode,
              ExitOk);
    ASSERT_EQ(runCommand({QStringLiteral("build"), sjisIn, path(QStringLiteral("b.hy3"))}).exitCode,
              ExitOk);
    const QByteArray a = read(path(QStringLiteral("a.hy3")));
    EXPECT_EQ(a, read(path(QStringLiteral("b.hy3"))));
    // Equal files alone would also result if both inputs were garbled alike, so one name is
    // decoded and compared with what was written.
    EXPECT_EQ(parseFareFile(a, 1).records.at(0).StopName, QStringLiteral("髙田橋"));
}

// Each case holds one mistake and expects one message that points at it, with no output file made.
TEST_F(Hy3Command, RefusedInputNamesFileLineAndColumnAndWritesNothing)
{
    struct Case
    {
        const char* name;
        const char* command;
        QString csv;
        const char* where; // after "FILE:"
        const char* says;
    };
    const QString triangleHead = QStringLiteral("[stops]\nn,t\nA,1\nB,2\nC,3\n[fares]\n");
    // Where something is missing, the position is that of the nearest thing to mend: a short row
    // names the first absent field, a missing [fares] block names the [stops] line, and a table
    // with too few stops names 1:1. Leading blank lines count, so [stops] after one is at 2:1. The
    // twenty-digit value does not fit 64 bits, so the message must quote the text as written and
    // not a converted number.
    const Case cases[] = {
        {"more than 301 stops", "build", stopTable(302), "303:1: ", "more than 301 stops"},
        {"value above 32767", "build", QStringLiteral("n,t,1\nA,1,32768\nB,1\n"),
         "2:3: ", "outside -32768..32767"},
        {"value below -32768", "build", QStringLiteral("n,t,1\nA,1\nB,1,-32769\n"),
         "3:3: ", "outside -32768..32767"},
        {"ticket outside 16 bits", "build", QStringLiteral("n,t\nA,40000\nB,1\n"),
         "2:2: ", "outside"},
        {"huge value named as written", "build",
         QStringLiteral("n,t,1\nA,1,-99999999999999999999\nB,1\n"),
         "2:3: ", "value -99999999999999999999 is outside"},
        {"ticket not a number", "build", QStringLiteral("n,t\nA,1\nB,二\n"),
         "3:2: ", "ticket number \"二\" is not a number"},
        {"ticket missing", "build", QStringLiteral("n,t,1\nA,1\nB,,170\n"),
         "3:2: ", "ticket number is missing"},
        {"fare not a number", "build", QStringLiteral("n,t,1,2\nA,1,170,abc\nB,1\n"),
         "2:4: ", "not a number"},
        {"name code page 932 cannot hold", "build", QStringLiteral("n,t\nA,1\nバス🚌前,2\n"),
         "3:1: ", "'🚌' (U+1F68C)"},
        {"no header line", "build", QStringLiteral("駅前,1,170\n本町,2,190\n"), "1:2: ", "header"},
        {"header column out of range", "build", QStringLiteral("n,t,1,151\nA,1\nB,1\n"),
         "1:4: ", "fare column number"},
        {"header column twice", "build", QStringLiteral("n,t,1,1\nA,1\nB,1\n"),
         "1:4: ", "named twice"},
        {"value without a header column", "build", QStringLiteral("n,t,1\nA,1,170,5\nB,1\n"),
         "2:4: ", "no fare column"},
        {"one stop only", "build", QStringLiteral("n,t\nA,1\n"), "1:1: ", "at least 2"},
        {"unclosed quote", "build", QStringLiteral("n,t\n\"A,1\nB,1\n"), "2:1: ", "never closed"},
        {"triangle row too short", "triangle",
         triangleHead + QStringLiteral("170\n190,170\n210,190\n"), "9:3: ", "not square"},
        {"triangle row too long", "triangle",
         triangleHead + QStringLiteral("170,5\n190,170\n210,190,170\n"), "7:2: ", "not square"},
        {"triangle hole", "triangle", triangleHead + QStringLiteral("170\n,170\n210,190,170\n"),
         "8:1: ", "hole"},
        {"triangle fare out of range", "triangle",
         triangleHead + QStringLiteral("170\n190,170\n210,99999,170\n"), "9:2: ", "outside"},
        {"ticket beyond the triangle", "triangle", triangleHead + QStringLiteral("170\n190,170\n"),
         "5:2: ", "ticket number 3 has no row"},
        {"ticket zero in a triangle route", "triangle",
         QStringLiteral("[stops]\nn,t\nA,0\nB,1\n[fares]\n170\n"), "3:2: ", "ticket number 0"},
        {"extra column inside the triangle", "triangle",
         QStringLiteral("[stops]\nn,t,2\nA,1\nB,2\n[fares]\n170\n190,170\n"),
         "2:3: ", "filled from the fare triangle"},
        {"no stops marker", "triangle", QStringLiteral("n,t\nA,1\n"), "1:1: ", "[stops]"},
        {"no fares marker", "triangle", QStringLiteral("\n[stops]\nn,t\nA,1\nB,1\n"),
         "2:1: ", "[fares]"},
        {"empty fares block", "triangle", QStringLiteral("[stops]\nn,t\nA,1\nB,1\n[fares]\n"),
         "5:1: ", "empty"},
        {"announcement with two fields", "tape", QStringLiteral("次は本町です,1,0\n次は峠です,1\n"),
         "2:3: ", "three fields"},
        {"announcement link not a number", "tape", QStringLiteral("次は本町です,yes,0\n"),
         "1:2: ", "link \"yes\" is not a number"},
        {"announcement with a quote", "tape", QStringLiteral("\"次は\"\"本町\"\"\",1,0\n"),
         "1:1: ", "double quote"},
        {"announcement code page 932 cannot hold", "tape", QStringLiteral("ok,0,0\nバス☕,0,0\n"),
         "2:1: ", "'☕'"},
        {"sound flag below 0", "tape", QStringLiteral("次は本町です,1,-5\n"),
         "1:3: ", "sound flag -5 is outside 0..3"},
        {"sound flag above 3", "tape", QStringLiteral("次は本町です,1,4\n"),
         "1:3: ", "sound flag 4 is outside 0..3"},
        {"link neither 0 nor 1", "tape", QStringLiteral("次は本町です,2,0\n"),
         "1:2: ", "link 2 is neither 1"},
        {"NUL in a stop name", "build", withChar("n,t\nA", 0, "B,1\nC,2\n"),
         "2:1: ", "stop name \"A\\x00B\" holds the control character \\x00"},
        {"escape in a triangle stop name", "triangle",
         withChar("[stops]\nn,t\nA,1\n", 0x1B, "[31mB,1\n[fares]\n170\n"),
         "4:1: ", "holds the control character \\x1b"},
        {"NUL in an announcement", "tape", withChar("次は", 0, "本町です,1,0\n"),
         "1:1: ", "control character \\x00"},
        {"escape sequence quoted escaped", "build", withChar("n,t\nA,", 0x1B, "[2J\nB,1\n"),
         "2:2: ", "ticket number \"\\x1b[2J\" is not a number"},
    };
    for (const Case& c : cases) {
        // The same in.csv is overwritten in each round, so the folder should hold this one file
        // when the loop is done.
        const QString in = write(QStringLiteral("in.csv"), c.csv.toUtf8());
        const QString out = path(QStringLiteral("out.bin"));
        const CommandResult r = runCommand({QString::fromUtf8(c.command), in, out});
        EXPECT_EQ(r.exitCode, ExitBadInput) << c.name;
        // One mistake gives one message, without follow-up errors. An ASSERT, because front() on
        // an empty list is not allowed.
        ASSERT_EQ(r.messages.size(), 1) << c.name << ": " << joined(r);
        const QString message = r.messages.front();
        EXPECT_TRUE(message.startsWith(in + u':' + QString::fromUtf8(c.where)))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says)))
            << c.name << ": " << message.toStdString();
        // Quoted input must come out escaped. Printed raw, the ESC [2J from the last case would
        // clear the user's terminal instead of being shown.
        EXPECT_LT(firstControl(message), 0) << c.name << ": control characters reach the terminal";
        EXPECT_FALSE(QFile::exists(out)) << c.name;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("in.csv")})
        << "a temporary file was left behind";
}

// A refusal must also leave an output from an earlier run as it was, not just avoid making a new
// one.
TEST_F(Hy3Command, RefusedInputKeepsThePreviousOutput)
{
    const QString out = write(QStringLiteral("120.hy3"), "old route");
    const QString in = write(QStringLiteral("bad.csv"), "n,t\nA,x\nB,1\n");
    EXPECT_EQ(runCommand({QStringLiteral("build"), in, out}).exitCode, ExitBadInput);
    EXPECT_EQ(read(out), "old route");
}

// Reading for a dump is more lenient than reading for the display, so a file the display rejects
// can still be looked at and corrected.
TEST_F(Hy3Command, DumpReadsWhatTheDisplayWouldRefuseForItsSection)
{
    // One record: every section is refused by the display, but the dump shows it.
    const QString file =
        write(QStringLiteral("1.hy3"), writeFareFile({stop(QStringLiteral("峠"), 3, {210})}));
    const CommandResult r = runCommand({QStringLiteral("dump"), file});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_TRUE(QString::fromUtf8(r.standardOutput).endsWith(QStringLiteral("\n峠,3,210\n")));
}

TEST_F(Hy3Command, DumpReportsBrokenFilesWithTheirOffset)
{
    // Two records make 618 bytes: the 2-byte count and 308 bytes for each record. The offsets
    // expected below follow from this: record 1 starts at byte 2, and data after the last record
    // starts at byte 618.
    const QByteArray good =
        writeFareFile({stop(QStringLiteral("駅前"), 1), stop(QStringLiteral("本町"), 2)});
    QByteArray badName = good;
    badName[4] = '\x81'; // lead byte followed by 0x4F... 0x81 0x4F is valid; break the trail
    // A trail byte in Shift-JIS is 0x40 or higher, so 0x20 after the lead byte 0x81 makes the name
    // undecodable while the record keeps its length.
    badName[5] = '\x20';
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int exitCode;
        const char* says;
    };
    // The count is a signed little-endian 16-bit number: FF FF reads as -1 and 2E 01 as 302.
    // Cutting 10 bytes leaves 608, inside record 2. Damage to the structure is refused, but a bad
    // name or extra bytes still give a dump, with a warning, and so ExitOk.
    const Case cases[] = {
        {"empty file", QByteArray(), ExitBadInput,
         "0 byte(s): too short for the 2-byte record count"},
        {"one byte", QByteArray("\x01"), ExitBadInput,
         "1 byte(s): too short for the 2-byte record count"},
        {"cut inside record 2", good.left(good.size() - 10), ExitBadInput,
         "truncated at byte offset 608: record 2 of 2"},
        {"negative count", QByteArray("\xFF\xFF", 2), ExitBadInput, "record count -1"},
        {"count over 301", QByteArray("\x2E\x01", 2), ExitBadInput, "302"},
        {"trailing bytes", good + "xyz", ExitOk,
         "3 byte(s) after the last record, from byte offset 618"},
        {"name not Shift-JIS", badName, ExitOk, "record 1 at byte offset 2"},
    };
    for (const Case& c : cases) {
        const QString file = write(QStringLiteral("f.hy3"), c.bytes);
        const CommandResult r = runCommand({QStringLiteral("dump"), file});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        // Warnings and errors share the message list, so one message is expected whether or not
        // the dump succeeds.
        ASSERT_EQ(r.messages.size(), 1) << c.name << ": " << joined(r);
        EXPECT_TRUE(r.messages.front().startsWith(file + QStringLiteral(": ")))
            << c.name << ": " << joined(r);
        EXPECT_TRUE(r.messages.front().contains(QString::fromUtf8(c.says)))
            << c.name << ": " << joined(r);
    }
}

TEST_F(Hy3Command, MissingInputAndUnwritableOutputFail)
{
    const QString in = write(QStringLiteral("in.csv"), stopTable(2).toUtf8());
    const CommandResult missing = runCommand(
        {QStringLiteral("build"), path(QStringLiteral("none.csv")), path(QStringLiteral("o.hy3"))});
    EXPECT_EQ(missing.exitCode, ExitBadInput);
    // value(0) gives an empty string when there is no message, so the check fails plainly instead
    // of reading past the list.
    EXPECT_TRUE(missing.messages.value(0).startsWith(path(QStringLiteral("none.csv")) + u':'));

    const QString noFolder = path(QStringLiteral("no/such/folder/o.hy3"));
    const CommandResult unwritable = runCommand({QStringLiteral("build"), in, noFolder});
    EXPECT_EQ(unwritable.exitCode, ExitBadInput);
    // The message must name the output path: the input is fine here, and blaming it would mislead.
    EXPECT_TRUE(unwritable.messages.value(0).startsWith(noFolder + u':')) << joined(unwritable);
}

// Calls writeFileAtomically() directly, since the failure has to come in the middle of the write
// and not from the input.
TEST_F(Hy3Command, ShortWriteIsCancelledNotCommitted)
{
    // A file-size limit makes write() come up short, as a full disk does.
    const QString out = write(QStringLiteral("big.hy3"), "old route");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets write()
    // fail with EFBIG, which is the "File too large" expected below. It has to be set before the
    // write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays, because a process without privileges
    // may raise its soft limit back up to the hard one but could not raise a lowered hard limit.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 64 KiB against a limit of 4 KiB, so the write is sure to fail however it is split into
    // chunks.
    const auto error = writeFileAtomically(out, QByteArray(64 * 1024, 'x'));
    // Limit and handler are put back before the first assertion on the result. A failing ASSERT
    // leaves the function at once, and later tests in this process would then run with the 4 KiB
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, out + QStringLiteral(": cannot write: File too large"));
    EXPECT_EQ(read(out), "old route");
    // The listing shows that the partly written temporary file was removed too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.hy3")});
}

// Moving a finished file over a pipe, link or folder would replace the object itself, so such
// outputs have to be refused before anything is changed.
TEST_F(Hy3Command, OutputThatIsNotARegularFileIsRefusedAndKept)
{
    const QString in = write(QStringLiteral("in.csv"), stopTable(2).toUtf8());
    const QString out = path(QStringLiteral("out.hy3"));
    // The POSIX calls need the path as bytes in the file system's encoding.
    const QByteArray native = QFile::encodeName(out);
    struct Case
    {
        const char* name;
        // Creates the object at the output path and says whether that worked, so a failed setup is
        // not mistaken for a failed test.
        std::function<bool()> make;
        const char* says;
    };
    const Case cases[] = {
        {"named pipe", [&] { return mkfifo(native.constData(), 0600) == 0; },
         "it is a named pipe, not a regular file"},
        {"link to a device", [&] { return symlink("/dev/null", native.constData()) == 0; },
         "it is a character device, not a regular file"},
        {"link loop", [&] { return symlink(native.constData(), native.constData()) == 0; },
         "it is a symbolic link loop"},
        {"dangling link",
         [&] {
             // The temporary byte array lives until the end of the whole expression, so the
             // pointer stays valid during symlink().
             return symlink(QFile::encodeName(path("gone")).constData(), native.constData()) == 0;
         },
         "it is a symbolic link to a missing file"},
        {"folder", [&] { return mkdir(native.constData(), 0700) == 0; },
         "it is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make()) << c.name;
        struct stat before;
        // lstat() looks at the link itself. stat() would follow it, and so fail for the loop and
        // the dangling link and describe the device for the link to /dev/null.
        ASSERT_EQ(lstat(native.constData(), &before), 0) << c.name;
        const CommandResult r = runCommand({QStringLiteral("build"), in, out});
        EXPECT_EQ(r.exitCode, ExitBadInput) << c.name;
        EXPECT_EQ(r.messages,
                  QStringList{out + QStringLiteral(": cannot write: ") + QString::fromUtf8(c.says)})
            << c.name << ": " << joined(r);
        struct stat after;
        ASSERT_EQ(lstat(native.constData(), &after), 0) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name << ": the output was replaced";
        // The mode alone would miss a pipe replaced by another pipe; an unchanged inode number
        // shows that it is still the same object.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": the output was replaced";
        // QDir leaves out pipes and broken links unless System is asked for, and Hidden also
        // brings up temporary files whose names begin with a dot.
        EXPECT_EQ(
            QDir(m_dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            (QStringList{QStringLiteral("in.csv"), QStringLiteral("out.hy3")}))
            << c.name << ": a temporary file was left behind";
        // The path must be free again, or the next case's mkfifo(), symlink() or mkdir() would
        // fail because it exists. For a link, remove() takes away the link and not what it points
        // to.
        QFileInfo(out).isDir() ? QDir(out).removeRecursively() : QFile::remove(out);
    }
    // A last look at the real device: a run with enough rights that wrote through the link by
    // renaming would have left a regular file in its place.
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
}

// A link to a regular file is accepted, unlike the links above, and the new content has to land in
// the file it points to.
TEST_F(Hy3Command, LinkToARegularFileIsFollowedAndTheFileKeepsItsMode)
{
    const QString in = write(QStringLiteral("in.csv"), stopTable(2).toUtf8());
    const QString target = write(QStringLiteral("route.hy3"), "old route");
    // Sets a known mode, so the check at the end can tell a kept mode from the one a newly created
    // file would happen to get.
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = path(QStringLiteral("120.hy3"));
    ASSERT_TRUE(QFile::link(target, link));

    const CommandResult r = runCommand({QStringLiteral("build"), in, link});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // If the new file had been moved onto the given path, the link would be gone and route.hy3
    // would still hold the old text.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(parseFareFile(read(target), 1).status, FareFileStatus::Ok);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file-type bits from st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Hy3Command, InputThatIsNotARegularFileOrTooLargeIsRefused)
{
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Sparse: the size alone refuses it, nothing is read.
    const QString huge = path(QStringLiteral("huge.csv"));
    ASSERT_TRUE(QFile(huge).open(QIODevice::WriteOnly));
    // One byte over the limit: 64 MiB is 67108864 bytes, so the file has 67108865, the two numbers
    // in the expected message. The open() above has already created and closed it, and resize()
    // extends it by name.
    ASSERT_TRUE(QFile(huge).resize(kLongestSource + 1));
    struct Case
    {
        QString file;
        const char* says;
    };
    // /dev/zero never ends, so a command that read first and judged later would hang or run out of
    // memory here. The messages carry no line or column because no text was read.
    const Case cases[] = {
        {folder, "cannot read: it is a folder, not a regular file"},
        {QStringLiteral("/dev/zero"), "cannot read: it is a character device, not a regular file"},
        {huge, "cannot read: 67108865 bytes, more than the 67108864 such a file may have"},
        {path(QStringLiteral("none.csv")), "cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        // The three commands that take CSV text must refuse alike, with the same words.
        for (const char* command : {"build", "triangle", "tape"}) {
            const CommandResult r =
                runCommand({QString::fromUtf8(command), c.file, path(QStringLiteral("out.bin"))});
            EXPECT_EQ(r.exitCode, ExitBadInput) << command;
            EXPECT_EQ(r.messages,
                      QStringList{c.file + QStringLiteral(": ") + QString::fromUtf8(c.says)})
                << command << ": " << joined(r);
        }
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.bin"))));
    // dump takes binary files and not text, so its refusal of a device is checked separately.
    const CommandResult dumped = runCommand({QStringLiteral("dump"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(dumped.exitCode, ExitBadInput);
}

TEST_F(Hy3Command, DumpReadsOnlyWhatAFareFileCanHold)
{
    // A 3 GB file that starts with a valid route: only its start is read.
    const QByteArray route =
        writeFareFile({stop(QStringLiteral("駅前"), 1), stop(QStringLiteral("本町"), 2)});
    const QString file = write(QStringLiteral("huge.hy3"), route);
    // The shift needs 64 bits: 3 << 30 is 3221225472, more than a 32-bit int holds.
    const qint64 size = qint64{3} << 30;
    ASSERT_TRUE(QFile(file).resize(size));
    const CommandResult r = runCommand({QStringLiteral("dump"), file});
    ASSERT_EQ(r.exitCode, ExitOk) << joined(r);
    // The number of ignored bytes has to come from the file's size, not from the bytes read. With
    // this 618-byte route the message gives 3221224854 bytes, from offset 618.
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("%1: warning: %2 byte(s) after the last "
                                                     "record, from byte offset %3, are ignored")
                                          .arg(file)
                                          .arg(size - route.size())
                                          .arg(route.size())});
    EXPECT_TRUE(r.standardOutput.endsWith("\n本町,2\n"));
}

// check works out the kind of file from its content, then applies the rules of the command that
// would take it.
TEST_F(Hy3Command, CheckReadsEachKindWithoutWriting)
{
    struct Case
    {
        const char* name;
        QString csv;
        int exitCode;
        const char* says; // standard output when it passes, the message otherwise
    };
    const Case cases[] = {
        {"stop table", stopTable(3), ExitOk, "a stop table for build: 3 stops"},
        {"fare-table route", QStringLiteral("\n[stops]\nn,t\nA,1\nB,2\n[fares]\n170\n190,170\n"),
         ExitOk, "a fare-table route for triangle: 2 stops"},
        {"announcements", QStringLiteral("次は、本町です。,1,0\nご乗車ありがとうございます,0,1\n"),
         ExitOk, "an announcement list for tape: 2 announcement(s)"},
        {"bad stop table", QStringLiteral("n,t\nA,1\nB,x\n"), ExitBadInput,
         ":3:2: ticket number \"x\" is not a number (read as a stop table for build)"},
        {"bad fare-table route", QStringLiteral("[stops]\nn,t\nA,1\nB,2\n[fares]\n170\n"),
         ExitBadInput,
         ":4:2: ticket number 2 has no row in the fare triangle (sections 1..1) "
         "(read as a fare-table route for triangle)"},
        {"bad announcement", QStringLiteral("次は、本町です。,1,9\n"), ExitBadInput,
         ":1:3: sound flag 9 is outside 0..3 (read as an announcement list for tape)"},
    };
    for (const Case& c : cases) {
        const QString in = write(QStringLiteral("in.csv"), c.csv.toUtf8());
        const CommandResult r = runCommand({QStringLiteral("check"), in});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        if (c.exitCode == ExitOk) {
            EXPECT_EQ(r.standardOutput,
                      (in + QStringLiteral(": ") + QString::fromUtf8(c.says) + u'\n').toUtf8())
                << c.name;
            EXPECT_TRUE(r.messages.isEmpty()) << c.name << ": " << joined(r);
        } else {
            // The messages carry the failure and the standard output stays empty, so a script can
            // keep the two apart.
            EXPECT_EQ(r.messages, QStringList{in + QString::fromUtf8(c.says)}) << c.name;
            EXPECT_TRUE(r.standardOutput.isEmpty()) << c.name;
        }
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("in.csv")});

    // Several files: each is reported, and one failure fails the whole run.
    const QString good = write(QStringLiteral("good.csv"), stopTable(2).toUtf8());
    const QString bad = write(QStringLiteral("bad.csv"), "n,t\nA,1\n");
    const CommandResult both = runCommand({QStringLiteral("check"), good, bad});
    EXPECT_EQ(both.exitCode, ExitBadInput);
    // The good file is still reported although the run as a whole fails because of the other one.
    EXPECT_TRUE(both.standardOutput.startsWith(good.toUtf8() + ": a stop table"));
    ASSERT_EQ(both.messages.size(), 1);
    EXPECT_TRUE(both.messages.front().startsWith(bad + QStringLiteral(":1:1: 1 stop(s)")));
}

// A ticket plug-in is read as the program reads it, never as a stop table.
TEST_F(Hy3Command, CheckGivesTheLineAndReasonOfABrokenTicketPlugin)
{
    const QString base = QStringLiteral("4SP 1\n"                        // 1
                                        "[info]\n"                       // 2
                                        "width = 200\nheight = 80\n"     // 3, 4
                                        "date = 1\ntime = 0\nroute = 0\n" // 5..7
                                        "stop = 0\nbarcode = 0\n"        // 8, 9
                                        "[layout]\n"                     // 10
                                        "ticket = 0, 0, 100, 40, 30, bold\n" // 11
                                        "date = 100, 0, 100, 20, 12, normal, left, %E%N年\n"); // 12
    struct Broken
    {
        const char* name;
        QString text;
        const char* says; // after the file name
    };
    // Edits a copy, so the cases do not affect one another. replace() changes each match and not
    // just the first, so choose a search text with care.
    const auto replaced = [&base](const char* from, const char* to) {
        return QString(base).replace(QString::fromUtf8(from), QString::fromUtf8(to));
    };
    const Broken cases[] = {
        {"not a plug-in at all", stopTable(2), ":1: the first line must be \"4SP 1\""},
        {"unknown section", base + QStringLiteral("[注意]\n乗車時に取ってください\n"),
         ":13: [注意] is no section of this format (info, companies, remarks, layout)"},
        {"missing key", replaced("height = 80\n", ""), ": [info] lacks height"},
        {"value out of range", replaced("width = 200", "width = 900"),
         ":3: width: 900 is outside 16..480"},
        {"item beyond the ticket", replaced("ticket = 0, 0, 100, 40", "ticket = 0, 0, 100, 90"),
         ":11: height: 90 is outside 1..80"},
        {"info and layout disagree", replaced("date = 1", "date = 0"),
         ":12: [layout] has date but [info] says date = 0"},
        {"barcode box too narrow",
         replaced("barcode = 0", "barcode = 1\nbarcode_count = 1\nbarcode_route = 0\n"
                                 "route_max = 9\nstop_from = 1\nstop_to = 9") +
             QStringLiteral("barcode = 0, 50, 60, 30, itf\n"),
         ":18: barcode: the box is 60 pixels wide, but itf with 6 digits and its quiet zones "
         "needs at least 83"},
        {"frame in a quiet zone",
         replaced("barcode = 0", "barcode = 1\nbarcode_count = 1\nbarcode_route = 0\n"
                                 "route_max = 9\nstop_from = 1\nstop_to = 9") +
             QStringLiteral("barcode = 0, 50, 200, 30, nw7\nbox = 0, 0, 200, 80\n"),
         ":18: barcode: its box and quiet zones must stay clear, but the box on line 19 reaches "
         "into it"},
        {"not Shift-JIS", base + QStringLiteral("[remarks]\n"), ""},
    };
    for (const Broken& c : cases) {
        QByteArray bytes = sjis::fromUnicode(c.text);
        QString says = QString::fromUtf8(c.says);
        // An empty text marks the case whose bytes cannot come from a QString: the encoder writes
        // valid Shift-JIS, so the broken byte has to be added after encoding.
        if (!*c.says) {
            bytes += "\x82\n"; // a lead byte without its trail, on line 14
            says = QStringLiteral(":14: is not Shift-JIS text");
        }
        const QString in = write(QStringLiteral("broken.4SP"), bytes);
        const CommandResult r = runCommand({QStringLiteral("check"), in});
        EXPECT_EQ(r.exitCode, ExitBadInput) << c.name;
        EXPECT_EQ(r.messages, QStringList{in + says}) << c.name;
        EXPECT_TRUE(r.standardOutput.isEmpty()) << c.name;
    }

    // Taken with warnings, each with its line; found by its first line under any name.
    const QString warned = write(QStringLiteral("ticket.txt"),
                                 sjis::fromUnicode(replaced("stop = 0", "stop = 0\nstpo = 1") +
                                                   QStringLiteral("text = 90, 30, 50, 20, 30, "
                                                                  "normal, left, 整理券\n")));
    const CommandResult r = runCommand({QStringLiteral("check"), warned});
    // Warnings alone do not fail the run, so the summary below is still printed.
    EXPECT_EQ(r.exitCode, ExitOk) << joined(r);
    EXPECT_EQ(r.messages,
              (QStringList{warned + QStringLiteral(":9: warning: unknown key 'stpo' in [info] is "
                                                   "ignored (did you mean stop?)"),
                           warned + QStringLiteral(":14: warning: text: size 30 is taller than "
                                                   "its box (20 pixels); it is drawn smaller, "
                                                   "to fit"),
                           warned + QStringLiteral(":14: warning: text: its box overlaps the "
                                                   "ticket on line 12")}));
    EXPECT_EQ(r.standardOutput,
              (warned + QStringLiteral(": a ticket plug-in of 200 x 80 pixels printing date, "
                                       "ticket number, 0 barcode(s) and 0 company name(s)\n"))
                  .toUtf8());
}

TEST_F(Hy3Command, UsageErrors)
{
    // No command at all, an unknown one, too few arguments and too many: these are refused by
    // their form, so the files they name need not exist.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("dump")},
        {QStringLiteral("build"), QStringLiteral("only-one.csv")},
        {QStringLiteral("triangle"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        {QStringLiteral("check")},
    };
    for (const QStringList& args : cases) {
        const CommandResult r = runCommand(args);
        EXPECT_EQ(r.exitCode, ExitUsage) << args.join(u' ').toStdString();
        EXPECT_EQ(r.messages.size(), 1);
    }
    // Help that was asked for is a success and goes to the standard output, unlike the messages
    // for wrong usage.
    const CommandResult help = runCommand({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, ExitOk);
    // "Example" is no command; it checks that the help text also shows how a call looks.
    for (const char* command : {"dump", "build", "triangle", "tape", "check", "gtfs", "Example"})
        EXPECT_TRUE(help.standardOutput.contains(command)) << command;
}

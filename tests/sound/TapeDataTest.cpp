// The announcement file's parser, from a table of files written out as bytes.
#include "sound/TapeData.h"

#include "text/Sjis.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Encodes the UTF-8 literals of the tables as Shift-JIS, the bytes the parser works on. Cases
// written in plain ASCII skip it and give their bytes directly.
QByteArray sj(const char* utf8)
{
    return sjis::fromUnicode(QString::fromUtf8(utf8));
}

// The arguments stand in the order of a line's fields, so "港,1,2" is expected as e("港", 1, 2).
TapeEntry e(const char* text, int16_t link, int16_t flag)
{
    return {QString::fromUtf8(text), link, flag};
}

struct Accepted
{
    const char* name;
    QByteArray bytes;
    std::vector<TapeEntry> entries;
};

struct Refused
{
    const char* name;
    QByteArray bytes;
    // Counted from 1: in "a,1,0\r\nb,1\r\n" the second line lacks its flag, so 2 is expected.
    int line; // where it is refused
};

} // namespace

TEST(TapeData, AcceptedFiles)
{
    // Input without a single byte is accepted and gives no entries, while a blank line is refused
    // in the table further down.
    const Accepted cases[] = {
        {"plain text with CR LF",
         sj("次は、港です。,1,2\r\nご注意ください。,0,0\r\n"),
         {e("次は、港です。", 1, 2), e("ご注意ください。", 0, 0)}},
        {"LF only", sj("港,1,2\n岬,0,3\n"), {e("港", 1, 2), e("岬", 0, 3)}},
        {"mixed CR LF and LF",
         sj("港,1,2\r\n岬,0,3\n森,1,1\r\n"),
         {e("港", 1, 2), e("岬", 0, 3), e("森", 1, 1)}},
        {"last line without a break", sj("港,1,2\r\n岬,0,3"), {e("港", 1, 2), e("岬", 0, 3)}},
        {"quoted text holding a comma",
         sj("\"ICカード, 回数券\",0,0\r\n"),
         {e("ICカード, 回数券", 0, 0)}},
        {"doubled quote inside quotes",
         sj("\"本町 \"\"北\"\"\",1,0\r\n"),
         {e("本町 \"北\"", 1, 0)}},
        {"quoted empty text", QByteArray("\"\",0,0\r\n"), {e("", 0, 0)}},
        {"spaces around fields", sj(" 港 , 1 ,\t2 \r\n"), {e("港", 1, 2)}},
        {"16-bit edges and signs",
         QByteArray("a,-32768,32767\r\nb,+1,-0\r\n"),
         {e("a", -32768, 32767), e("b", 1, 0)}},
        // 表 is 0x95 0x5C: its second byte is the backslash and must stay in the text.
        {"a second byte that is ASCII", sj("表示,0,0\r\n"), {e("表示", 0, 0)}},
        {"no lines at all", QByteArray(), {}},
    };
    for (const Accepted& c : cases) {
        const TapeData data = TapeData::parse(c.bytes);
        // The message reads data.error, which is set when the parse was refused. GoogleTest builds
        // the message only on failure, so an accepted file never reaches it.
        ASSERT_TRUE(data.ok()) << c.name << ": refused at line " << data.error->line << ", "
                               << data.error->what.toStdString();
        EXPECT_EQ(data.entries, c.entries) << c.name;
    }
}

TEST(TapeData, RefusedFiles)
{
    const Refused cases[] = {
        {"two fields", QByteArray("a,1,0\r\nb,1\r\n"), 2},
        {"four fields", QByteArray("a,1,0,0\r\n"), 1},
        {"a trailing comma is a fourth field", QByteArray("a,1,0,\r\n"), 1},
        {"one field", QByteArray("a\r\n"), 1},
        {"blank line between entries", QByteArray("a,1,0\r\n\r\nb,1,0\r\n"), 2},
        {"blank line at the end", QByteArray("a,1,0\r\n\r\n"), 2},
        {"line of spaces", QByteArray("a,1,0\r\n   \r\n"), 2},
        {"link above 16 bits", QByteArray("a,32768,0\r\n"), 1},
        {"flag below 16 bits", QByteArray("a,0,-32769\r\n"), 1},
        {"very long number", QByteArray("a,0,99999999999999999999\r\n"), 1},
        {"non-numeric link", QByteArray("a,yes,0\r\n"), 1},
        {"decimal point", QByteArray("a,1.0,0\r\n"), 1},
        {"empty flag", QByteArray("a,1,\r\n"), 1},
        {"sign alone", QByteArray("a,-,0\r\n"), 1},
        {"quote not closed", QByteArray("\"a,1,0\r\n"), 1},
        {"text after a closing quote", QByteArray("\"a\"b,1,0\r\n"), 1},
    };
    for (const Refused& c : cases) {
        const TapeData data = TapeData::parse(c.bytes);
        // Must be an ASSERT: the next line dereferences data.error, which an accepted file does
        // not have.
        ASSERT_FALSE(data.ok()) << c.name;
        EXPECT_EQ(data.error->line, c.line) << c.name;
        EXPECT_TRUE(data.entries.empty()) << c.name;
    }
}

TEST(TapeData, ReadRefusesWhatIsNotAnAnnouncementFile)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("1tp.csv"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before read() opens
        // it.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sj("港,1,2\r\n"));
    }
    EXPECT_EQ(TapeData::read(good).entries, (std::vector<TapeEntry>{e("港", 1, 2)}));

    EXPECT_FALSE(TapeData::read(dir.filePath(QStringLiteral("missing.csv"))).ok());
    EXPECT_FALSE(TapeData::read(dir.path()).ok()) << "a folder";
    EXPECT_FALSE(TapeData::read(QString()).ok());

    // A pipe with no writer would block an ordinary open.
    const QString fifo = dir.filePath(QStringLiteral("2tp.csv"));
    // The pipe has no writer and never gets one, so read() has to come back by itself; a blocked
    // read would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(TapeData::read(fifo).ok());

    const QString huge = dir.filePath(QStringLiteral("3tp.csv"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte past kLongestFile. resize() sets the length without the test having to build
        // that many bytes.
        ASSERT_TRUE(f.resize(TapeData::kLongestFile + 1));
    }
    EXPECT_FALSE(TapeData::read(huge).ok());
}

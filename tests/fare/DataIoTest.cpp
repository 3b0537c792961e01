/*
 * Checks how a binary route file becomes the in-memory fare table, and that a refused file leaves
 * the table as it was. The tests build file bytes, write them to a temporary folder and load them
 * through one DataIo, whose section number has to be set before the load because it decides both
 * acceptance and the starting stop. Refusals are compared by their message text after a known
 * route has been loaded. The last tests go below that path, to the parser on bytes alone and to
 * single cells of the table.
 */
#include "fare/DataIo.h"
#include "core/Errors.h"

#include "FareFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test gets a new fixture, hence an empty folder and a fresh DataIo; the folder is removed
// with the fixture.
class LoadFareData : public ::testing::Test
{
protected:
    QString file(const QString& name) const { return m_dir.path() + u'/' + name; }

    QString writeRoute(const QString& name, const std::vector<StopRecord>& records)
    {
        const QString path = file(name);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(writeBytes(path, writeFareFile(records)));
        return path;
    }

    QString writeRaw(const QString& name, const QByteArray& bytes)
    {
        const QString path = file(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }

    // Loads a known route first, so that a refusal can be seen to change nothing.
    void loadBaseline()
    {
        io.setSectionNo(1);
        ASSERT_TRUE(loads(writeRoute("base.hy3", numberedRoute(5))));
        // Loading with section 1 leaves the index at 0. Moving it to 3 makes a refused load that
        // still reset the index visible.
        io.setStopIndex(3);
    }

    void expectBaselineUntouched()
    {
        EXPECT_EQ(io.StopCount(), 5);
        EXPECT_EQ(io.StopIndex(), 3);
        EXPECT_EQ(io.FareTable(5).StopName, QStringLiteral("停留所5"));
        EXPECT_EQ(io.FareTable(5).fare(150), 200);
        // Row 6 is the first one beyond the baseline's five stops, so it shows whether a refused
        // load wrote further down.
        EXPECT_EQ(io.FareTable(6), StopRecord{});
    }

    // True when the file loaded; otherwise failure holds what it said.
    bool loads(const QString& path)
    {
        // Overwritten by every load, so failureText() speaks of the latest one only.
        failure = io.LoadFareData(path);
        return !failure;
    }
    QString failureText() const { return failure ? failure->description() : QString(); }

    QTemporaryDir m_dir;
    DataIo io;
    std::optional<AppError> failure;
};

// The record count as the file stores it, a 16-bit number with the low byte first: count(4, 0) is
// 4.
QByteArray count(uint8_t lo, uint8_t hi)
{
    QByteArray b;
    b.append(static_cast<char>(lo));
    b.append(static_cast<char>(hi));
    return b;
}

struct RefusalCase
{
    const char* name;
    int section;
    QByteArray bytes;    // file contents; a null array means no file at all
    const char* message; // the one message shown
};

class FareRefusal : public LoadFareData, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FareRefusal, SaysWhyAndChangesNothing)
{
    // The baseline sets section 1 for its own load, so the case's section must be set after it.
    loadBaseline();
    const RefusalCase& c = GetParam();
    // isNull() tells QByteArray() from QByteArray(""): the first leaves the file missing, the
    // second writes an empty one.
    const QString path = c.bytes.isNull() ? file("missing.hy3") : writeRaw("r.hy3", c.bytes);
    io.setSectionNo(static_cast<int16_t>(c.section));

    EXPECT_FALSE(loads(path));

    EXPECT_EQ(failureText(), QString::fromUtf8(c.message));
    expectBaselineUntouched();
}

const char* kNoRecords = "指定した系統はデータの数が0(未登録)の可能性があります...";
const char* kSection =
    "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.";

// A route needs more records than the section number, so 3 records refuse section 3. The count is
// signed: FF FF reads as -1 and 00 80 as -32768, both below section 1. Zero is tested before the
// section, hence its own message. 302 is stored as 46 and 1 (256 + 46); with no records following,
// the index message shows that the row limit is checked before the data runs out.
INSTANTIATE_TEST_SUITE_P(
    Cases, FareRefusal,
    ::testing::Values(
        RefusalCase{"FileMissing", 1, QByteArray(), "指定した系統のデータがありません..."},
        RefusalCase{"NoRecords", 1, count(0, 0), kNoRecords},
        RefusalCase{"OneRecordAlwaysRefused", 1, writeFareFile(numberedRoute(1)), kSection},
        RefusalCase{"SectionEqualsRecordCount", 3, writeFareFile(numberedRoute(3)), kSection},
        RefusalCase{"NegativeCountFFFF", 1, count(0xFF, 0xFF), kSection},
        RefusalCase{"NegativeCount8000", 1, count(0x00, 0x80), kSection},
        RefusalCase{"TooManyRecords302", 1, count(302 & 0xFF, 302 >> 8),
                    "インデックスが有効範囲にありません。"},
        RefusalCase{"TruncatedInLastRecord", 1, writeFareFile(numberedRoute(4)).chopped(1),
                    "ファイルにこれ以上データがありません。"},
        RefusalCase{"TruncatedBeforeRecords", 1, count(4, 0),
                    "ファイルにこれ以上データがありません。"},
        // Too short to hold the count: it holds no records.
        RefusalCase{"EmptyFile", 1, QByteArray(""), kNoRecords},
        RefusalCase{"OneByteFile", 1, QByteArray("\x05", 1), kNoRecords}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadFareData, MissingFolderShowsPathNotFound)
{
    EXPECT_FALSE(loads(file("no-such-folder/1.hy3")));
    EXPECT_EQ(failureText(), QStringLiteral("パスが見つかりません。"));
}

TEST_F(LoadFareData, AFolderInPlaceOfTheFileIsAnAccessError)
{
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // alone does not prove there is a file.
    QDir(m_dir.path()).mkdir("9.hy3");
    EXPECT_FALSE(loads(file("9.hy3")));
    EXPECT_EQ(failureText(), err::description(err::PathFileAccess));
}

// A named pipe in place of the file must not block the program until someone
// writes to it. The helper's own open ends a reader that waits regardless.
TEST_F(LoadFareData, APipeInPlaceOfTheFileIsAnAccessError)
{
    const QByteArray pipe = QFile::encodeName(file("5.hy3"));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // With O_NONBLOCK this open fails at once when nobody is reading, so the helper cannot
        // hang either. If a reader is waiting, the open succeeds and the close gives it end of
        // file.
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    io.setSectionNo(1);
    // Must not be an ASSERT: returning before join() would destroy a running thread object and
    // terminate the test program.
    EXPECT_FALSE(loads(file("5.hy3")));
    writer.join();
    EXPECT_EQ(failureText(), err::description(err::PathFileAccess));
}

// The result of the load is ignored here; what matters is that opening for reading does not create
// the file.
TEST_F(LoadFareData, AskingForAMissingFileLeavesNoFileBehind)
{
    loads(file("404.hy3"));
    EXPECT_FALSE(QFileInfo::exists(file("404.hy3")));
}

TEST_F(LoadFareData, SectionPlusOneRecordsLoads)
{
    io.setSectionNo(4);
    ASSERT_TRUE(loads(writeRoute("5.hy3", numberedRoute(5))));
    EXPECT_EQ(io.StopCount(), 5);
    // The index counts from 0 and table rows from 1: section 4 gives index 3, and the current row
    // is row 4.
    EXPECT_EQ(io.StopIndex(), 3);
    EXPECT_EQ(io.currentRow().StopName, QStringLiteral("停留所4"));
    EXPECT_EQ(io.FareTable(5).SeiriNum, 5);
    EXPECT_EQ(io.FareTable(5).fare(1), 51);
    EXPECT_EQ(io.FareTable(5).fare(150), 200);
}

// The largest count that loads, with the highest section it allows: 301 records, section 300,
// index 299.
TEST_F(LoadFareData, ThreeHundredOneRecordsLoad)
{
    io.setSectionNo(300);
    ASSERT_TRUE(loads(writeRoute("301.hy3", numberedRoute(301))));
    EXPECT_EQ(io.StopCount(), 301);
    EXPECT_EQ(io.StopIndex(), 299);
    EXPECT_EQ(io.FareTable(301).StopName, QStringLiteral("停留所301"));
}

TEST_F(LoadFareData, EmptyNameAndExtraBytes)
{
    auto records = numberedRoute(2);
    records[0].StopName.clear();
    // Negative numbers and both ends of the 16-bit range must come back unchanged.
    records[1] = stop(QStringLiteral("終点"), -7, {-1, 0, 32767, -32768});
    const QByteArray bytes = writeFareFile(records);
    // A record is a 2-byte name length, the name, a 2-byte number and 150 fares of 2 bytes: 2 + 0
    // + 2 + 300 = 304. The final 4 is the second name, two characters of two bytes each in
    // Shift-JIS.
    EXPECT_EQ(bytes.size(), 2 + 304 + 304 + 4); // an empty name makes a 304-byte record
    io.setSectionNo(1);
    // Reading ends after the counted records, so bytes beyond them are ignored.
    ASSERT_TRUE(loads(writeRaw("x.hy3", bytes + QByteArray("trailing junk"))));
    EXPECT_EQ(io.FareTable(1).StopName, QString());
    EXPECT_EQ(io.FareTable(2), records[1]);
}

TEST_F(LoadFareData, ShorterRouteLeavesLaterRowsEmpty)
{
    io.setSectionNo(1);
    ASSERT_TRUE(loads(writeRoute("long.hy3", numberedRoute(10))));
    ASSERT_TRUE(loads(writeRoute("short.hy3", numberedRoute(3))));
    EXPECT_EQ(io.StopCount(), 3);
    EXPECT_EQ(io.FareTable(3).StopName, QStringLiteral("停留所3"));
    // Rows 4 to 10 held stops of the longer route. ASSERT ends at the first stale row instead of
    // reporting hundreds.
    for (int row = 4; row <= kFareRows; ++row)
        ASSERT_EQ(io.FareTable(row), StopRecord{}) << "row " << row;
}

TEST_F(LoadFareData, InvalidShiftJisNamesLoadWithReplacement)
{
    QByteArray bytes = count(2, 0);
    for (int i = 0; i < 2; ++i) {
        // Here count(2, 0) is the name's length. 81 opens a two-byte Shift-JIS character that FF
        // cannot complete; the 302 zero bytes are the number and the fares.
        bytes += count(2, 0) + QByteArray::fromHex("81ff") + QByteArray(302, '\0');
    }
    io.setSectionNo(1);
    ASSERT_TRUE(loads(writeRaw("bad.hy3", bytes)));
    EXPECT_TRUE(io.FareTable(1).StopName.contains(QChar(0xFFFD)));
}

TEST(FareFile, TruncationIsReportedWithItsPlace)
{
    const QByteArray bytes = writeFareFile(numberedRoute(3));
    // Ten bytes less still leaves the cut inside the third record. Records are numbered from 1 in
    // errorRecord, and the two complete ones are not handed out.
    const FareFileResult r = parseFareFile(QByteArrayView(bytes).first(bytes.size() - 10), 1);
    EXPECT_EQ(r.status, FareFileStatus::Truncated);
    EXPECT_EQ(r.errorRecord, 3);
    EXPECT_TRUE(r.records.empty());
}

// Column 1 is the name, column 2 the number and column n + 2 fare n, so column 152 is fare 150.
TEST(SetFareCell, WritesByColumnAndRefusesOutsideItsRanges)
{
    DataIo io;
    io.SetFareCell(1, 1, QStringLiteral("駅前"));
    io.SetFareCell(1, 2, 12);
    io.SetFareCell(1, 3, -1);
    io.SetFareCell(301, 152, 32767);
    EXPECT_EQ(io.FareTable(1).StopName, QStringLiteral("駅前"));
    EXPECT_EQ(io.FareTable(1).SeiriNum, 12);
    EXPECT_EQ(io.FareTable(1).fare(1), -1);
    EXPECT_EQ(io.FareTable(301).fare(150), 32767);

    const StopRecord before = io.FareTable(1);
    // One step outside each end of rows 1 to 301 and columns 1 to 152. Spelling out the first pair
    // gives the list its element type, so the others can be plain braces.
    for (auto [row, column] : {std::pair{0, 1}, {302, 1}, {1, 0}, {1, 153}}) {
        try {
            io.SetFareCell(row, column, 5);
            ADD_FAILURE() << "no error for " << row << "," << column;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    EXPECT_EQ(io.FareTable(1), before);

    io.ClearFareTable();
    EXPECT_EQ(io.FareTable(1), StopRecord{});
    EXPECT_EQ(io.FareTable(301), StopRecord{});
}

} // namespace

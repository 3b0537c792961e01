// The one reader of users' files: what it refuses and with which number.
#include "core/RegularFile.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using regularfile::Longer;
using regularfile::Status;

// Runs one table of paths through read and then errorNumber, checking status, number and bytes for
// each. The checks in the loop are EXPECTs, so one failing case does not hide the rest.
TEST(RegularFile, ReadsOnlyRegularFilesWithinTheBound)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    {
        // The inner scope destroys f, which closes it and flushes the ten bytes before a case
        // reads them.
        QFile f(path("ten"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
    // and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);

    // The bound is inclusive: the ten-byte file passes with limit 10 and is refused with 9, while
    // ReadStart with limit 4 gives its first four bytes.
    struct Case
    {
        const char* name;
        QString path;
        qint64 limit;
        Longer longer;
        Status status;
        int number; // with 7 for a file over the bound
        QByteArray bytes;
    } cases[] = {
        {"whole file", path("ten"), 10, Longer::Refuse, Status::Ok, 0, "0123456789"},
        {"over the bound", path("ten"), 9, Longer::Refuse, Status::TooLong, err::OutOfMemory, {}},
        {"its start", path("ten"), 4, Longer::ReadStart, Status::Ok, 0, "0123"},
        {"missing", path("none"), 10, Longer::Refuse, Status::OpenFailed, err::FileNotFound, {}},
        {"missing folder",
         path("no/such"),
         10,
         Longer::Refuse,
         Status::OpenFailed,
         err::PathNotFound,
         {}},
        {"a folder",
         path("folder"),
         10,
         Longer::Refuse,
         Status::NotRegular,
         err::PathFileAccess,
         {}},
        {"a pipe, not waited on",
         path("pipe"),
         10,
         Longer::Refuse,
         Status::NotRegular,
         err::DeviceUnavailable,
         {}},
        {"a device",
         QStringLiteral("/dev/zero"),
         10,
         Longer::ReadStart,
         Status::NotRegular,
         err::DeviceUnavailable,
         {}},
        {"no name", QString(), 10, Longer::Refuse, Status::BadName, err::BadFileName, {}},
    };
    for (const Case& c : cases) {
        const regularfile::Read r = regularfile::read(c.path, c.limit, c.longer);
        EXPECT_EQ(r.status, c.status) << c.name;
        // The last argument is the number expected back for TooLong. OpenFailed alone does not
        // settle the number: a missing file must give FileNotFound, a missing folder PathNotFound.
        EXPECT_EQ(regularfile::errorNumber(r, c.path, err::OutOfMemory), c.number) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
    // The "missing" case has already asked for this path, so an open mode that creates files would
    // have left one here.
    EXPECT_FALSE(QFile::exists(path("none"))) << "asking for a file never creates it";
}

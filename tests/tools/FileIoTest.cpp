// The tool's writes of several files: all or none, whatever rename fails, and
// no temporary left behind for good after a run is killed.
#include "tools/FileIo.h"
#include "KillOnSyscall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hy3;

namespace {

// Exercises writeFilesAtomically on a route's two files in a temporary folder, with failures
// brought about in three ways: a rename function passed in, an immutable target, and a child
// process killed at its rename. After the failure each test compares the old contents and lists
// the folder, hidden files included, so that a leftover temporary shows up as an extra name. The
// helpers write, read and entries set up and inspect that folder.
class FileIoTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path(name);
    }
    // The marker text keeps a file that is gone apart from one that is empty.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Hidden is needed because the temporaries' names start with a dot; sorting by name lets the
    // tests compare whole lists.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The order matters: the fares come first and the tape second, so a failure at the tape comes
    // after the fares were dealt with.
    std::vector<std::pair<QString, QByteArray>> route(const QByteArray& content) const
    {
        return {{path(QStringLiteral("5.hy3")), "fares " + content},
                {path(QStringLiteral("5tp.csv")), "tape " + content}};
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileIoTest, ARenameThatFailsPutsBackTheOnesBeforeIt)
{
    const struct
    {
        const char* name;
        bool oldRoute; // both files exist before
    } cases[] = {{"replacing a route", true}, {"writing a new route", false}};
    for (const auto& c : cases) {
        // Both cases share one folder, and the second expects to find it empty at the end.
        for (const QString& f : entries())
            QFile::remove(path(f));
        if (c.oldRoute) {
            write(QStringLiteral("5.hy3"), "fares old");
            write(QStringLiteral("5tp.csv"), "tape old");
        }
        int calls = 0;
        // Returns 0 or an errno value. Just the second call is refused; the calls before and after
        // it reach the kernel with their flags unchanged, so undoing the first rename is not
        // blocked here.
        const auto secondFails = [&](const char* from, const char* to, unsigned flags) {
            if (++calls == 2)
                return EPERM;
            return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) == 0 ? 0 : errno;
        };
        const auto error = writeFilesAtomically(route("new"), secondFails);
        ASSERT_TRUE(error.has_value()) << c.name;
        // The message names the target the caller asked for, not a temporary, with the system's
        // text for EPERM.
        EXPECT_EQ(*error, path(QStringLiteral("5tp.csv")) +
                              QStringLiteral(": cannot write: Operation not permitted"))
            << c.name;
        // With an old route both old contents must be back. Without one there is nothing to go
        // back to, so the 5.hy3 already put in place must be gone too.
        if (c.oldRoute) {
            EXPECT_EQ(read(path(QStringLiteral("5.hy3"))), "fares old") << c.name;
            EXPECT_EQ(read(path(QStringLiteral("5tp.csv"))), "tape old") << c.name;
            EXPECT_EQ(entries(), (QStringList{QStringLiteral("5.hy3"), QStringLiteral("5tp.csv")}))
                << c.name;
        } else {
            EXPECT_TRUE(entries().isEmpty())
                << c.name << ": " << entries().join(u' ').toStdString();
        }
    }
}

TEST_F(FileIoTest, AnImmutableTargetIsFoundBeforeAnythingIsReplaced)
{
    write(QStringLiteral("5.hy3"), "fares old");
    const QString tape = write(QStringLiteral("5tp.csv"), "tape old");
    // Stays open until the end, as the same descriptor is used to set the attribute and to take it
    // off again.
    const int fd = ::open(QFile::encodeName(tape).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        ::close(fd);
        GTEST_SKIP() << "this file system keeps no file attributes";
    }
    // A copy with one bit added; flags keeps the original value for restoring.
    int immutable = flags | FS_IMMUTABLE_FL;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &immutable) != 0) {
        ::close(fd);
        GTEST_SKIP() << "marking a file immutable needs CAP_LINUX_IMMUTABLE";
    }
    // The attribute is taken off straight after this call, ahead of the assertions: one that
    // returned early would leave a file that the temporary folder cannot delete.
    const auto error = writeFilesAtomically(route("new"));
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, tape + QStringLiteral(": cannot write: it is marked immutable (chattr +i)"));
    // The immutable file is second in the list, yet the first one is untouched as well.
    EXPECT_EQ(read(path(QStringLiteral("5.hy3"))), "fares old");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("5.hy3"), QStringLiteral("5tp.csv")}));
}

TEST_F(FileIoTest, TemporariesOfAKilledRunGoWithTheNextWrite)
{
    write(QStringLiteral("5.hy3"), "fares old");
    write(QStringLiteral("5tp.csv"), "tape old");
    // Neither a user's file of a similar name nor a live write's temporary is touched.
    write(QStringLiteral(".5.hy3.backup"), "mine");
    const QString live = write(QStringLiteral(".5tp.csv.vanta-hy3-LIVE00"), "live");
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    // The lock, not the name, marks this temporary as in use. It belongs to the open file
    // description, which the forked child shares, so the child's death does not release it while
    // liveFd is open here.
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 3 says that the filter could not be set up, and 4 that the write returned
        // without being killed. _exit skips destructors and exit handlers, so the child does not
        // delete the folder the parent still needs.
        if (!killAtRename())
            ::_exit(3);
        (void)writeFilesAtomically(route("new"));
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        ::close(liveFd);
        GTEST_SKIP() << "no seccomp filter here";
    }
    // SIGSYS is the signal of a seccomp kill; an exit with 4 fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << status;
    EXPECT_EQ(read(path(QStringLiteral("5.hy3"))), "fares old");
    EXPECT_EQ(read(path(QStringLiteral("5tp.csv"))), "tape old");
    // Two route files, the backup, the live temporary, and two temporaries left by the child, one
    // for each target.
    EXPECT_EQ(entries().size(), 6) << entries().join(u' ').toStdString();

    // This write clears away the child's two leftovers, which brings the six entries down to the
    // four listed below.
    ASSERT_FALSE(writeFilesAtomically(route("new")).has_value());
    EXPECT_EQ(read(path(QStringLiteral("5.hy3"))), "fares new");
    EXPECT_EQ(read(path(QStringLiteral("5tp.csv"))), "tape new");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral(".5.hy3.backup"),
                                      QStringLiteral(".5tp.csv.vanta-hy3-LIVE00"),
                                      QStringLiteral("5.hy3"), QStringLiteral("5tp.csv")}));
    ::close(liveFd);
}

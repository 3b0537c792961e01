// The settings file on disk: a replace either completes or leaves the previous
// file byte for byte, with nothing else left in the folder, also when the
// process hits a size limit or is killed halfway; reads that refuse.
#include "settings/SettingsFile.h"

#include "KillOnSyscall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <vector>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using settingsfile::readWhole;
using settingsfile::replaceWhole;

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The path in the bytes that system calls take. Where constData() is called on the result
// directly, the pointer is good only until the end of that statement.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link is described itself and not what it points to. When the call
// fails, the test is marked failed and the zeroed structure is returned.
struct stat statOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::lstat(native(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// An unprivileged user for the cases that root's rights would hide.
constexpr uid_t kOtherUser = 65534;

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with the previous content already on disk; without a usable folder
        // none of the later checks would mean anything.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(put(path, previous));
    }

    // Everything in the folder, sorted and joined by "|".
    std::string entries() const
    {
        // Hidden entries are included because unfinished saves have names that start with a dot,
        // and System adds pipes, sockets and broken links. Without these flags leftovers would go
        // unnoticed.
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names.join(u'|').toStdString();
    }

    // Must stay above path, which is built from it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vanta_000.in4"));
    // The two contents differ in letter and in length, 392 against 400 bytes, so a partly
    // overwritten file equals neither.
    const QByteArray previous = QByteArray(392, 'p');
    const QByteArray next = QByteArray(400, 'n');
};

TEST_F(SettingsFileTest, ReplaceLeavesTheNewBytesAndNothingElse)
{
    // Set by hand so that the permission check below does not depend on the mode the file happened
    // to be created with.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // replaceWhole returns an error on failure and nothing on success, hence ASSERT_FALSE for a
    // save that must work.
    ASSERT_FALSE(replaceWhole(path, next));
    EXPECT_EQ(contents(path), next);
    EXPECT_EQ(entries(), "Vanta_000.in4");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions of the previous file";

    // Here there is no previous file, and no content either: the save must still create the file,
    // with size 0.
    const QString fresh = dir.filePath(QStringLiteral("new.in4"));
    ASSERT_FALSE(replaceWhole(fresh, QByteArray()));
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

TEST_F(SettingsFileTest, ASymbolicLinkIsFollowed)
{
    const QString link = dir.filePath(QStringLiteral("link.in4"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_FALSE(replaceWhole(link, next));
    // Had the link's own name been replaced, it would now be a regular file and the target would
    // still hold the old bytes.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), next);
}

// Neither the thing itself nor a link to it is replaced or written: a save
// once turned a link to /dev/zero into a regular file there.
TEST_F(SettingsFileTest, OnlyARegularFileIsEverReplaced)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because strcpy also writes the terminating zero.
    ASSERT_LT(size_t(native(socketPath).size()), sizeof address.sun_path);
    std::strcpy(address.sun_path, native(socketPath).constData());
    // Binding is what creates the socket's entry in the folder; the entry stays after the
    // descriptor is closed.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    // Each link points to the other, so following them never reaches a file. The first can be made
    // while its target does not exist yet.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop-b")),
                            dir.filePath(QStringLiteral("loop-a"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop-a")),
                            dir.filePath(QStringLiteral("loop-b"))));

    struct Case
    {
        const char* name;
        QString target;
    };
    std::vector<Case> cases = {
        {"a named pipe", fifo},
        {"a socket", socketPath},
        {"a link loop", dir.filePath(QStringLiteral("loop-a"))},
    };
    // The same numbers as the null device, made here rather than pointing at the real one.
    const QString device = dir.filePath(QStringLiteral("device"));
    // Making a device node needs rights that the test may lack; the case is then left out with a
    // printed note and the others still run.
    if (::mknod(native(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"a device node", device});
    else
        std::printf("[ SKIPPED  ] device node case: mknod not permitted here (%s)\n",
                    std::strerror(errno));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const struct stat before = statOf(c.target);
        const QString link = dir.filePath(QStringLiteral("Link.in4"));
        // The same link name serves every case, so the link of the case before must go first. This
        // removes the link, not its target.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        // Each object is tried under its own name and through a link, since following the link
        // must not get round the check.
        for (const QString& at : {c.target, link}) {
            SCOPED_TRACE(at.toStdString());
            const auto failure = replaceWhole(at, next);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->number(), 75);
            const struct stat after = statOf(c.target);
            // The mode includes the file type, the inode tells whether another object took the
            // place, and st_rdev holds a device node's numbers.
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        }
    }
    EXPECT_EQ(contents(path), previous);
    // A refused save must not leave its temporary file behind; those names contain ".saving-".
    EXPECT_EQ(entries().find(".saving-"), std::string::npos) << entries();
}

// Another name of the same file sees the new bytes: a new file in its place
// would have left the other name on the old ones.
TEST_F(SettingsFileTest, AFileWithOtherHardLinksIsWrittenInPlace)
{
    const QString other = dir.filePath(QStringLiteral("other-name.in4"));
    ASSERT_EQ(::link(native(path).constData(), native(other).constData()), 0);
    // Writing in place keeps the inode, while a new file renamed over the path would have another.
    const ino_t inode = statOf(path).st_ino;
    // First longer and then much shorter than what is there. After the short one, bytes of the old
    // content would remain if the file were not cut to its new length.
    for (const QByteArray& bytes : {next, QByteArray("short")}) {
        ASSERT_FALSE(replaceWhole(path, bytes));
        EXPECT_EQ(contents(path), bytes);
        EXPECT_EQ(contents(other), bytes);
        EXPECT_EQ(statOf(path).st_ino, inode);
        EXPECT_EQ(statOf(path).st_nlink, 2u);
    }
    EXPECT_EQ(entries(), "Vanta_000.in4|other-name.in4");
}

// A writable file in a folder its user cannot write is written in place,
// shorter or longer than before.
TEST_F(SettingsFileTest, AWritableFileInAFolderThatCannotBeWrittenIsWrittenInPlace)
{
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QString file = folder + QStringLiteral("/Vanta_000.in4");
    ASSERT_TRUE(put(file, previous));
    // Root may write regardless of the folder's permission bits, so under root the saves have to
    // run as another user for the case to mean anything.
    const bool root = ::geteuid() == 0;
    // The other user must be able to pass through the temporary folder to reach the one inside it.
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    // Takes away the right to create entries in the folder while the file itself stays writable.
    // It is given back at the end of the test.
    ASSERT_EQ(::chmod(native(folder).constData(), 0555), 0);
    if (root) {
        // The file must belong to the user the saves will run as, or it would not be writable for
        // them.
        ASSERT_EQ(::chown(native(file).constData(), kOtherUser, kOtherUser), 0);
    }
    // Ends the process, so it may run only inside EXPECT_EXIT, which also keeps the change of user
    // out of the other tests. The group is changed first, because after setuid the right to do so
    // is gone. Exit code 90 means that the change of user failed, and any other non-zero code is
    // the error number of the save.
    const auto saveAsUser = [&](const QByteArray& bytes) {
        if (root && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
            _exit(90);
        const auto failure = replaceWhole(file, bytes);
        _exit(failure ? failure->number() : 0);
    };
    for (const QByteArray& bytes : {next, QByteArray("short")}) {
        // The save runs in a child process; the file is then checked from the parent, which sees
        // only what reached the folder.
        EXPECT_EXIT(saveAsUser(bytes), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(contents(file), bytes);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vanta_000.in4")});
    // A new file still cannot be made there.
    EXPECT_EXIT(
        {
            if (root && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
                _exit(90);
            const auto failure = replaceWhole(folder + QStringLiteral("/new.in4"), next);
            _exit(failure ? failure->number() : 0);
        },
        ::testing::ExitedWithCode(75), "");
    ::chmod(native(folder).constData(), 0755);
}

TEST_F(SettingsFileTest, RootSavingAnotherUsersFileKeepsItsOwnerAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    ASSERT_EQ(::chown(native(path).constData(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(native(path).constData(), 0604), 0);
    ASSERT_FALSE(replaceWhole(path, next));
    // A file newly created by root would belong to root, so the owner and group must have been
    // carried over along with the mode.
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_gid, kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(contents(path), next);
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(SettingsFileTest, RefusedReplacesChangeNothing)
{
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("plain")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.in4")));
    // The number depends on what is wrong: 76 when the folder part of the path cannot be used, 75
    // when something other than a file has the name, 52 for an empty name.
    const struct
    {
        const char* name;
        QString path;
        int number;
    } cases[] = {
        {"a folder path that is a file", dir.filePath(QStringLiteral("plain/Vanta_000.in4")), 76},
        {"a folder that does not exist", dir.filePath(QStringLiteral("none/Vanta_000.in4")), 76},
        {"a folder in the file's place", dir.filePath(QStringLiteral("folder.in4")), 75},
        {"an empty name", QString(), 52},
    };
    // Taken after the extra file and folder were made, so any difference later comes from a
    // refused save.
    const std::string before = entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = replaceWhole(c.path, next);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), c.number);
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(contents(path), previous);
    }
}

TEST_F(SettingsFileTest, WhatAKilledSaveLeftIsRemovedByTheNext)
{
    // Only the first name counts as a leftover of this file's save. The second has the same
    // beginning but four characters after "saving-" where the first has six, so matching the
    // beginning alone would delete too much.
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".Vanta_000.in4.saving-Ab12Cd")), "half"));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".Vanta_000.in4.saving-keep")), "other"));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".hidden")), "other"));
    ASSERT_FALSE(replaceWhole(path, next));
    EXPECT_EQ(entries(), ".Vanta_000.in4.saving-keep|.hidden|Vanta_000.in4");
}

TEST_F(SettingsFileTest, ASizeLimitFailsTheSaveAndKeepsThePreviousFile)
{
    const auto saveUnderLimit = [this] {
        // The limit of 100 bytes is below the 400 to be written, so the write fails partway. It is
        // set in the child process and ends with it.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default this signal would end the process at the limit. Ignored, it lets the write
        // return an error, which the save must report as 61.
        std::signal(SIGXFSZ, SIG_IGN);
        const auto failure = replaceWhole(path, next);
        _exit(failure ? failure->number() : 0);
    };
    EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(61), "");
    EXPECT_EQ(contents(path), previous);
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(SettingsFileTest, KilledBeforeTheRenameLeavesThePreviousFileAndNothingElse)
{
    EXPECT_EXIT(
        {
            if (!killAtFlush())
                _exit(3);
            (void)replaceWhole(path, next);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGSYS), "");
    EXPECT_EQ(contents(path), previous);
    // At this point the unfinished bytes have no name in the folder, so the kill leaves nothing to
    // clean up.
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(SettingsFileTest, KilledAtTheRenameLeavesThePreviousFileUntilTheNextSave)
{
    EXPECT_EXIT(
        {
            if (!killAtRename())
                _exit(3);
            (void)replaceWhole(path, next);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGSYS), "");
    // The folder's entries are not compared here, since a kill at this moment may leave a
    // temporary file; the next save has to clear it away.
    EXPECT_EQ(contents(path), previous);

    ASSERT_FALSE(replaceWhole(path, next));
    EXPECT_EQ(contents(path), next);
    EXPECT_EQ(entries(), "Vanta_000.in4");
}

TEST_F(SettingsFileTest, ReadsTheWholeFileUpToItsLimit)
{
    const auto whole = readWhole(path, 1000);
    ASSERT_FALSE(whole.error);
    EXPECT_EQ(whole.bytes, previous);
    // A file longer than the limit is not refused: the first ten of its 392 bytes come back.
    EXPECT_EQ(readWhole(path, 10).bytes, previous.left(10));
}

TEST_F(SettingsFileTest, ReadsThatRefuse)
{
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
              0);
    // A missing folder gives 53 like a missing file, whereas replaceWhole reports 76 for it. The
    // name of 300 characters is longer than the 255 bytes that Linux file systems usually allow.
    const struct
    {
        const char* name;
        QString path;
        int number;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.in4")), 53},
        {"missing folder", dir.filePath(QStringLiteral("none/x.in4")), 53},
        {"empty name", QString(), 52},
        {"name too long", dir.filePath(QString(300, u'n')), 52},
        {"a folder", dir.path(), 75},
        {"a pipe, without waiting for a writer", dir.filePath(QStringLiteral("pipe")), 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readWhole(c.path, 1000);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->number(), c.number);
        EXPECT_TRUE(r.bytes.isEmpty());
    }
    // Trying to read a missing file must not create it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.in4"))));
}

} // namespace

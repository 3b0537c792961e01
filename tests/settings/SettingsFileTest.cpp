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
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settingsfile::readWhole;
using settingsfile::replaceWhole;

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

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(put(path, previous));
    }

    // Everything in the folder, sorted and joined by "|".
    std::string entries() const
    {
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names.join(u'|').toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vanta_000.in4"));
    const QByteArray previous = QByteArray(392, 'p');
    const QByteArray next = QByteArray(400, 'n');
};

TEST_F(SettingsFileTest, ReplaceLeavesTheNewBytesAndNothingElse)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_FALSE(replaceWhole(path, next));
    EXPECT_EQ(contents(path), next);
    EXPECT_EQ(entries(), "Vanta_000.in4");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "permissions of the previous file";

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
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), next);
}

TEST_F(SettingsFileTest, RefusedReplacesChangeNothing)
{
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("plain")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.in4")));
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
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".Vanta_000.in4.saving-Ab12Cd")), "half"));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".Vanta_000.in4.saving-keep")), "other"));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".hidden")), "other"));
    ASSERT_FALSE(replaceWhole(path, next));
    EXPECT_EQ(entries(), ".Vanta_000.in4.saving-keep|.hidden|Vanta_000.in4");
}

TEST_F(SettingsFileTest, ASizeLimitFailsTheSaveAndKeepsThePreviousFile)
{
    const auto saveUnderLimit = [this] {
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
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
    EXPECT_EQ(readWhole(path, 10).bytes, previous.left(10));
}

TEST_F(SettingsFileTest, ReadsThatRefuse)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
              0);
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
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.in4"))));
}

} // namespace

/*
 * Checks withSeparator() on plain strings and resolveIgnoringCase() against real files in a
 * temporary folder.
 */
#include "text/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, SeparatorAddedOnlyWhenMissing)
{
    // An empty folder stays empty; a slash added to it would name the root folder.
    EXPECT_EQ(paths::withSeparator(QString()), QString());
    EXPECT_EQ(paths::withSeparator(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(paths::withSeparator(QStringLiteral("/data/")), QStringLiteral("/data/"));
    // A closing backslash counts as a separator as well.
    EXPECT_EQ(paths::withSeparator(QStringLiteral("C:\\fare\\")), QStringLiteral("C:\\fare\\"));
}

TEST(Paths, ResolvesNamesIgnoringAsciiCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = paths::withSeparator(dir.path());
    // The temporary QFile closes at the end of the statement and leaves an empty file.
    QFile(folder + QStringLiteral("120.HY3")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("7.hy3")).open(QIODevice::WriteOnly);

    EXPECT_EQ(paths::resolveIgnoringCase(folder, QStringLiteral("120.hy3")),
              folder + QStringLiteral("120.HY3"));
    EXPECT_EQ(paths::resolveIgnoringCase(folder, QStringLiteral("7.hy3")),
              folder + QStringLiteral("7.hy3"));
    // Without a match the name comes back as asked, joined to the folder.
    EXPECT_EQ(paths::resolveIgnoringCase(folder, QStringLiteral("8.hy3")),
              folder + QStringLiteral("8.hy3"));
}

/*
 * Checks the layout versionText gives a model number and a year: five CRLF-ended lines, the third
 * blank.
 */
#include "shell/VersionText.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(VersionText, FiveCrLfLinesWithVersionAndYear)
{
    const QString text = versionText(QStringLiteral("Vanta_000"), 2031);
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Without dropping the final CRLF, split would return a sixth, empty entry.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("型番：Vanta_000"));
    EXPECT_EQ(lines[1], QStringLiteral("バージョン：4.0.0"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2031")));
}

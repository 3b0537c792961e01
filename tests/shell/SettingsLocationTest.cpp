// Where the settings file lives: beside the executable, except for the
// installed program, which uses the user's configuration folder.
#include "shell/SettingsLocation.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SettingsLocation, InstalledProgramUsesTheConfigurationFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("portable")));
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString config = QStringLiteral("/home/someone/.config");
    struct Case
    {
        const char* name;
        QString executableFolder;
        QString expected;
    } cases[] = {
        {"installed", bin, config + QStringLiteral("/Vanta_000")},
        {"installed, spelt with a trailing slash", bin + QStringLiteral("/"),
         config + QStringLiteral("/Vanta_000")},
        {"installed, reached through ..", root.filePath(QStringLiteral("usr/bin/../bin")),
         config + QStringLiteral("/Vanta_000")},
        {"a portable folder", root.filePath(QStringLiteral("portable")),
         root.filePath(QStringLiteral("portable"))},
        {"the build folder", root.path(), root.path()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFolderFor(c.executableFolder, bin, config, QStringLiteral("Vanta_000")),
                  c.expected)
            << c.name;
}

TEST(SettingsLocation, TheFileNameHasOneSeparatorBeforeTheBaseName)
{
    struct Case
    {
        const char* name;
        QString folder;
        QString expected;
    } cases[] = {
        {"a folder", QStringLiteral("/opt/bus"), QStringLiteral("/opt/bus/abc.in4")},
        {"the root folder", QStringLiteral("/"), QStringLiteral("/abc.in4")},
        {"a folder spelt with its separator", QStringLiteral("/opt/bus/"),
         QStringLiteral("/opt/bus/abc.in4")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsFileIn(c.folder, QStringLiteral("abc")).toStdString(),
                  c.expected.toStdString())
            << c.name;
}

// Where the settings file lives: beside the executable, except for the
// installed program, which uses the user's configuration folder.
#include "shell/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Install trees put anywhere (cmake --install --prefix, a package) are told by
// their layout, and a settings file beside the executable always wins.
TEST(SettingsLocation, InstalledProgramUsesTheConfigurationFolder)
{
    // A real tree is needed because the choice depends on which folders and files exist. "bare"
    // has a bin folder but no share/Vanta_000, and "kept" has both and also a settings file.
    QTemporaryDir root;
    const QDir r(root.path());
    for (const char* folder : {"usr/bin", "usr/share/Vanta_000", "opt/elsewhere/bin",
                               "opt/elsewhere/share/Vanta_000", "kept/bin", "kept/share/Vanta_000",
                               "portable", "bare/bin"})
        ASSERT_TRUE(r.mkpath(QLatin1String(folder)));
    // Opened and closed without writing: an empty file is enough, as only its presence counts.
    QFile beside(root.filePath(QStringLiteral("kept/bin/Vanta_000.in4")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();

    // Relative to the executable's folder: from usr/bin it leads to usr/share/Vanta_000, which
    // exists, and from bare/bin to bare/share/Vanta_000, which does not.
    const QString data = QStringLiteral("../share/Vanta_000");
    // Need not exist. The function is only asked for a path, and the base name is added to it as a
    // subfolder.
    const QString config = QStringLiteral("/home/someone/.config");
    const QString inConfig = config + QStringLiteral("/Vanta_000");
    struct Case
    {
        const char* name;
        QString executableFolder;
        QString expected;
    } cases[] = {
        {"installed", root.filePath(QStringLiteral("usr/bin")), inConfig},
        {"installed, spelt with a trailing slash", root.filePath(QStringLiteral("usr/bin/")),
         inConfig},
        {"installed under another prefix", root.filePath(QStringLiteral("opt/elsewhere/bin")),
         inConfig},
        {"installed, with a settings file beside the executable",
         root.filePath(QStringLiteral("kept/bin")), root.filePath(QStringLiteral("kept/bin"))},
        {"a bin folder without the program's data beside it",
         root.filePath(QStringLiteral("bare/bin")), root.filePath(QStringLiteral("bare/bin"))},
        {"a portable folder", root.filePath(QStringLiteral("portable")),
         root.filePath(QStringLiteral("portable"))},
        {"the build folder", root.path(), root.path()},
    };
    // Both sides become std::string so that a failure prints readable paths, followed by the
    // case's name.
    for (const Case& c : cases)
        EXPECT_EQ(settingsFolderFor(c.executableFolder, data, config, QStringLiteral("Vanta_000"))
                      .toStdString(),
                  c.expected.toStdString())
            << c.name;
}

// Always adding a separator would give "//abc.in4" for the root and "/opt/bus//abc.in4" for a
// folder that already ends in one, so one is added only where it is missing.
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

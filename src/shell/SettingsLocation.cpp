// The settings file lies beside the executable, as it always has, and one
// found there is always used. The one exception is the installed program
// without one (decided by the install tree it lies in, wherever that was put,
// not by a folder fixed at build time nor by whether its folder can be
// written): it keeps its settings in the user's configuration folder, so that
// no system folder is ever written.
#include "shell/SettingsLocation.h"

#include "shell/VersionText.h"
#include "text/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

QString settingsFolderFor(const QString& executableFolder, const QString& dataFromBin,
                          const QString& configFolder, const QString& modelName)
{
    if (QFileInfo::exists(settingsFileIn(executableFolder, modelName)))
        return executableFolder;
    if (QFileInfo(paths::withSeparator(executableFolder) + dataFromBin).isDir())
        return configFolder + QLatin1Char('/') + modelName;
    return executableFolder;
}

QString settingsFolder()
{
    // $XDG_CONFIG_HOME, by default ~/.config.
    return settingsFolderFor(
        QCoreApplication::applicationDirPath(), QStringLiteral(VANTA_INSTALLED_DATA_RELDIR),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), modelName());
}

QString settingsFileIn(const QString& folder, const QString& modelName)
{
    // An executable in the root folder: "/" + name, one separator.
    return paths::withSeparator(folder) + modelName + QStringLiteral(".in4");
}

QString settingsFilePath()
{
    return settingsFileIn(settingsFolder(), modelName());
}

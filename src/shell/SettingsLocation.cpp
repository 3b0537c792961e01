// The settings file lies beside the executable, as it always has. The one
// exception is the installed program (its executable in the install's bin
// folder, decided by where it lies, not by whether that folder can be
// written): it keeps its settings in the user's configuration folder, so that
// no system folder is ever written.
#include "shell/SettingsLocation.h"

#include "shell/VersionText.h"
#include "text/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool sameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath()) ||
           QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

QString settingsFolderFor(const QString& executableFolder, const QString& installedBinFolder,
                          const QString& configFolder, const QString& modelName)
{
    if (sameFolder(executableFolder, installedBinFolder))
        return configFolder + QLatin1Char('/') + modelName;
    return executableFolder;
}

QString settingsFolder()
{
    // $XDG_CONFIG_HOME, by default ~/.config.
    return settingsFolderFor(
        QCoreApplication::applicationDirPath(), QStringLiteral(VANTA_INSTALLED_BINDIR),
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

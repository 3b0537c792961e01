// The settings file lies beside the executable, as it always has. The one
// exception is the installed program (its executable in the install's bin
// folder, decided by where it lies, not by whether that folder can be
// written): it keeps its settings in the user's configuration folder, so that
// no system folder is ever written.
#include "shell/SettingsLocation.h"

#include "shell/VersionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool runsFromInstalledPlace()
{
    const QString installed = QStringLiteral(VANTA_INSTALLED_BINDIR);
    const QString here = QCoreApplication::applicationDirPath();
    return QFileInfo(here).canonicalFilePath() == QFileInfo(installed).canonicalFilePath() ||
           QDir::cleanPath(here) == QDir::cleanPath(installed);
}

} // namespace

QString settingsFolder()
{
    if (runsFromInstalledPlace()) {
        // $XDG_CONFIG_HOME, by default ~/.config.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QLatin1Char('/') + modelName();
    }
    return QCoreApplication::applicationDirPath();
}

QString settingsFilePath()
{
    return settingsFolder() + QLatin1Char('/') + modelName() + QStringLiteral(".in4");
}

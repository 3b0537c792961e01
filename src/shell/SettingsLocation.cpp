#include "shell/SettingsLocation.h"

#include "shell/VersionText.h"

#include <QCoreApplication>

QString settingsFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString settingsFilePath()
{
    return settingsFolder() + QLatin1Char('/') + modelName() + QStringLiteral(".in4");
}

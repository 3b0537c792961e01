// Where the program keeps its files of its own: the settings file, named
// after the executable's base name with ".in4", and the folder that holds it
// (which other small files of the program share). Beside the executable,
// except for the installed program without a settings file there, which uses
// $XDG_CONFIG_HOME/<base name>/.
// The folder may not exist yet: whoever writes there creates it.
#pragma once

#include <QString>

// The folder of the settings file; only a root folder ends with a separator.
QString settingsFolder();
// The rule behind it: the executable's own folder when the settings file is
// there; configFolder/modelName when the executable lies in an install tree,
// told by the program's data folder at dataFromBin relative to it (as
// "../share/Vanta_000" from "<prefix>/bin"); its own folder otherwise.
QString settingsFolderFor(const QString& executableFolder, const QString& dataFromBin,
                          const QString& configFolder, const QString& modelName);
// folder + "/" (unless folder already ends with one) + modelName + ".in4".
QString settingsFileIn(const QString& folder, const QString& modelName);
// settingsFileIn(settingsFolder(), base name).
QString settingsFilePath();

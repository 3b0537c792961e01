// Where the program keeps its files of its own: the settings file, named
// after the executable's base name with ".in4", and the folder that holds it
// (which other small files of the program share). Beside the executable,
// except for the installed program, which uses $XDG_CONFIG_HOME/<base name>/.
// The folder may not exist yet: whoever writes there creates it.
#pragma once

#include <QString>

// The folder of the settings file, ending without a separator.
QString settingsFolder();
// The rule behind it: configFolder/modelName when the executable lies in the
// installed bin folder, its own folder otherwise.
QString settingsFolderFor(const QString& executableFolder, const QString& installedBinFolder,
                          const QString& configFolder, const QString& modelName);
// settingsFolder() + "/" + base name + ".in4".
QString settingsFilePath();

// Where the program keeps its files of its own: the settings file beside the
// executable, named after the executable's base name with ".in4", and the
// folder that holds it (which other small files of the program share).
#pragma once

#include <QString>

// The folder of the settings file, ending without a separator.
QString settingsFolder();
// settingsFolder() + "/" + base name + ".in4".
QString settingsFilePath();

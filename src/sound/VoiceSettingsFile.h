// The speech engine's voice kept for the next start in a small text file of
// its own beside the settings file (the settings file's layout is fixed):
// "rate=175" lines, one per value.
#pragma once

#include "sound/SpeechEngine.h"

namespace voicefile {

// The file's name inside the settings folder.
QString fileName();
// The settings in path; a missing or damaged file, or a missing or bad line,
// gives the default of that value. Values are moved into their ranges.
VoiceSettings read(const QString& path);
// Saved as the settings file is (settingsfile::replaceWhole); false when it
// could not be written whole.
bool write(const QString& path, const VoiceSettings& voice);

} // namespace voicefile

// The text of the version box: model name, version, and the credit lines.
#pragma once

#include <QString>

inline constexpr int kVersionMajor = VANTA_VERSION_MAJOR;
inline constexpr int kVersionMinor = VANTA_VERSION_MINOR;
inline constexpr int kVersionRevision = VANTA_VERSION_PATCH;

// Five CR LF-ended lines; the last credit line ends with year.
QString versionText(const QString& modelName, int year);

// The executable's base name (file name without folder and extension): the model name.
QString modelName();
